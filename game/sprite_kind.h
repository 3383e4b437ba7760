#pragma once
// Every class of the play's sprites, so that a collision handler can tell the
// other sprite's class in one comparison ("when Other is a TBomb").
#include <cstdint>

enum class TSpriteKind : uint8_t {
  None,  // not a play sprite (menu pictures, map parts)
  // The ship and its companions.
  Player,
  PlayerPula,
  ShootFire,
  Shleif,
  Panel,
  Blood,
  PlayerPriz,
  // The layout.
  More,
  LastWall,
  // Row objects, prizes and effects.
  Bomb,
  Ostrov,
  Priz,
  Explosion,
  // Enemy ships and sea life.
  EnemyShip,
  EnemyShleif,
  EnemyShipFire,
  Sunduk,
  Fish,
  Ptitsa,
  // Forts and gun islands.
  FortBack,
  FortRound,
  FortHouse,
  Fire,
  LeftWall,
  RightWall,
  UpWall,
  DownWall,
  LeftPushka,
  RightPushka,
  UpPushka,
  DownPushka,
  IslandBack,
  IslandRound,
  IslandPushka,
  FortPula,
  CannonFire,
  // The mega-fort.
  MegaFortLeftSide,
  MegaFortRightSide,
  Gates,
  Arc,
  ArcUp,
  MegaFortArrow,
  MegaFortMiniMap,
  MegaFortGun,
  MegaFortMiniGun,
  MegaFortFire,
};
