#pragma once
// Where the pieces of each level's mega-fort stand, how strong they are and
// how the fortress fires: one row per level that ends at a fortress.
#include <array>
#include <cstdint>

struct TMegaFortLayout {
  int32_t Level = 0;
  // The wall images "megafortleftside<n>" and "megafortrightside<n>".
  int32_t SideImage = 0;
  // X of the pieces relative to the second sea tile; the wall halves stand
  // at the fortress top.
  double LeftSideX = 0, RightSideX = 0;
  // Big guns at the gun row; kind 1 on the left half, 2 on the right.
  int32_t GunCount = 0;
  std::array<double, 6> GunX{};
  std::array<int32_t, 6> GunKind{};
  int32_t GunHealth = 0;
  // Small guns, all in one row.
  int32_t MiniGunCount = 0;
  double MiniGunDrop = 0;
  std::array<double, 6> MiniGunX{};
  double MiniMapX = 0;
  int32_t MapIndex = 0;
  // The arrow stands this far left of the right half.
  double ArrowLeftOfRightSide = 0;
  int32_t SideStrength = 0;
  int32_t FireInterval = 0;
  // The build starts the gun turns from slot 0.
  bool ResetGunTurns = false;
  // The volley: the walls fire too; the big gun (small gun) that fires is
  // drawn at random instead of taken in turn.
  bool WallShots = false;
  bool RandomGunTurn = false;
  bool RandomMiniGunTurn = false;
  // A stage of wall damage hurts this many small guns on that half (slots
  // 0 … n - 1 on the left, n … 2n - 1 on the right).
  int32_t MiniGunsHurtPerSide = 0;
};

// Shared by every fortress, relative to the second sea tile and the top.
constexpr double kGatesX = 447;
constexpr double kArcX = 462;
constexpr double kArcUpX = 467;
constexpr double kGunDrop = 170;
constexpr int32_t kMiniGunHealth = 50;

// The row of `level`, or null when the level has no fortress.
const TMegaFortLayout* MegaFortLayoutOf(int32_t level);
