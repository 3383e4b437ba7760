#pragma once
// Enemy ships and sea life.
//
// Enemy ships sail down towards the player in four kinds, fire cannon balls
// and leave a treasure chest when the player sinks them. Each drags a wake and
// shows a muzzle flash at every shot. Fish and birds are scenery: they take no
// part in collisions.
//
// enemy_ship.cpp  the ships, their wakes, flashes and chests
// sea_life.cpp    fish and birds
#include <cstdint>

#include "game/game_sprite.h"

class TEnemyShleif;

class TEnemyShip : public TGameSprite {
 public:
  // ShipKind 1..4; Slot is its entry in the play's EnemyShips.
  TEnemyShip(TTideSprite* engine, TPlay& play, float X, float Y, int32_t ShipKind, int32_t Slot);
  const char* ClassName() const override { return "TEnemyShip"; }
  TSpriteKind Kind() const override { return TSpriteKind::EnemyShip; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;

  // Takes damage; at no hit points left the ship sinks and frees its slot.
  void Hurt(int32_t Amount);
  // One shot of this kind's guns.
  void Fire();

  int32_t Reward = 0;
  // Which of the two guns fires next (kinds 1 and 3).
  bool AltGun = false;
  int32_t Health = 0;
  // 1 brig, 2 frigate with a fan of four guns, 3 man-of-war, 4 boat.
  int32_t ShipKind = 0;
  // Ticks since the last shot.
  int32_t Ticks = 0;
  // The fan's next barrel, 1..4, and the way it runs (kind 2).
  int32_t FanIndex = 1;
  int32_t FanStep = 1;
  // The frigate's weave while it is lined up with the player (kind 2).
  double SideStep = 0.1;
  double SideTotal = 0;
  double SideRange = 15.0;
  // Pixels down per tick.
  double Speed = 0;
  int32_t Slot = 0;
  TEnemyShleif* Wake = nullptr;

 private:
  // Close enough to the player's column to weave and fire.
  bool LinedUp() const;
  // A chest with the reward, centred on the ship.
  void DropChest();
  // The wake's place behind the stern.
  float WakeX() const;
  float WakeY() const { return Y - 40; }
};

class TEnemyShleif : public TGameSprite {
 public:
  TEnemyShleif(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TEnemyShleif"; }
  TSpriteKind Kind() const override { return TSpriteKind::EnemyShleif; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
};

// The muzzle flash of an enemy gun; it drifts down with the ship that fired.
class TEnemyShipFire : public TGameSprite {
 public:
  TEnemyShipFire(TTideSprite* engine, TPlay& play, float X, float Y, float Angle, double DriftY, bool Side,
                 int32_t Index);
  const char* ClassName() const override { return "TEnemyShipFire"; }
  TSpriteKind Kind() const override { return TSpriteKind::EnemyShipFire; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
  // The barrel of the fan (kind 2), else 0.
  int32_t Index = 0;
  // A gun on the ship's left (the lower X).
  bool Side = false;
  double DriftY = 0;
};

// A treasure chest left by a sunk ship; the player takes it for its Value.
class TSunduk : public TGameSprite {
 public:
  TSunduk(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Value);
  const char* ClassName() const override { return "TSunduk"; }
  TSpriteKind Kind() const override { return TSpriteKind::Sunduk; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  int32_t Value = 0;
};

// One fish of a school: it rises slowly and fades, then leaves.
class TFish : public TGameSprite {
 public:
  TFish(TTideSprite* engine, TPlay& play);
  const char* ClassName() const override { return "TFish"; }
  TSpriteKind Kind() const override { return TSpriteKind::Fish; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Lifetime = 0;
  int32_t Ticks = 0;
  double Rise = 0;
};

// A seagull flying up the screen, above everything but the panel.
class TPtitsa : public TGameSprite {
 public:
  TPtitsa(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TPtitsa"; }
  TSpriteKind Kind() const override { return TSpriteKind::Ptitsa; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
};
