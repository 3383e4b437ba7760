#pragma once
// The parameters of the twelve levels, one row each.
#include <array>
#include <cstdint>

struct TLevelParams {
  int32_t MaxBirds, MaxShips, ShipMix, ShipDelay, RowCount, IslandMix, FortGunLevel, IslandGunLevel,
      FortSpacing, FortMax, NextFortAt, FortFireInterval, IslandGunType, IslandFireInterval;
  double LevelLength;
  bool HasMegaFort;
  double MegaFortAt;
};

// Row i is level i + 1.
extern const std::array<TLevelParams, 12> kLevelTable;
