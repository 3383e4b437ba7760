#pragma once
// The records of the play: the enemy-ship slots, the prize indicators of the
// panel, and the current shore fort, gun island and mega-fort. The records
// hold plain pointers to sprites the engine owns; a piece that dies clears its
// alive flag, and nothing reads a pointer whose flag is clear.
#include <array>
#include <cstdint>

class TEnemyShip;
class TPlayerPriz;
class TFortBack;
class TFortRound;
class TFortHouse;
class TLeftPushka;
class TRightPushka;
class TUpPushka;
class TDownPushka;
class TLeftWall;
class TRightWall;
class TUpWall;
class TDownWall;
class TIslandPushka;
class TIslandBack;
class TIslandRound;
class TMegaFortLeftSide;
class TMegaFortRightSide;
class TArc;
class TGates;
class TMegaFortGun;
class TMegaFortMiniGun;
class TMegaFortMiniMap;
class TMegaFortArrow;

struct TEnemyShipSlot {
  TEnemyShip* Ship = nullptr;
  bool Alive = false;
};

struct TIndicator {
  bool Used = false;
  TPlayerPriz* Sprite = nullptr;
  int32_t Amount = 0;
  int32_t Kind = 0;   // 1 = weapon
  int32_t Index = 0;  // weapon 1..3
};

struct TFortGroup {
  int32_t GunLevel = 0;
  bool Active = false;
  TFortBack* Back = nullptr;
  TLeftPushka* LeftCannon = nullptr;
  TRightPushka* RightCannon = nullptr;
  TUpPushka* UpCannon = nullptr;
  TDownPushka* DownCannon = nullptr;
  TLeftWall* LeftWall = nullptr;
  TRightWall* RightWall = nullptr;
  TUpWall* UpWall = nullptr;
  TDownWall* DownWall = nullptr;
  TFortHouse* House = nullptr;
  TFortRound* Core = nullptr;
  int32_t FireTicks = 0;
  // Right, left, up, down cannon still standing.
  std::array<bool, 4> GunAlive{};
};

struct TIslandGroup {
  std::array<TIslandPushka*, 3> Guns{};
  std::array<bool, 3> GunAlive{};
  TIslandBack* Back = nullptr;
  TIslandRound* Core = nullptr;
  bool Active = false;
  int32_t FireTicks = 0;
};

struct TMegaFortGroup {
  int32_t FireTicks = 0;
  bool Active = false;
  double StopY = 0;
  TMegaFortRightSide* RightSide = nullptr;
  TMegaFortLeftSide* LeftSide = nullptr;
  TArc* Arc = nullptr;
  TGates* Gates = nullptr;
  int32_t LeftMaxHealth = 0, RightMaxHealth = 0, LeftHealth = 0, RightHealth = 0;
  std::array<TMegaFortGun*, 6> Guns{};
  std::array<bool, 6> GunAlive{};
  std::array<TMegaFortMiniGun*, 6> MiniGuns{};
  std::array<bool, 6> MiniGunAlive{};
  TMegaFortMiniMap* MiniMap = nullptr;
  TMegaFortArrow* Arrow = nullptr;
  bool GatesOpen = false;
};
