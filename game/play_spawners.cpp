// Level set-up, the spawners of birds, enemy ships and fish, and the volley
// schedule of the play tick.
#include <cmath>

#include "engine/sprite/tide_sprite.h"
#include "game/enemies.h"
#include "game/level_table.h"
#include "game/play.h"
#include "game/player.h"

// Copies row `level - 1` of the level table into the ship's spawn and fort settings and into the
// fort and island fire intervals; level 1 reads row 0. A level outside the table, or no ship,
// leaves everything unchanged.
void TPlay::SetupLevel(int32_t level) {
  if (level < 1 || level > int32_t(kLevelTable.size()) || !Player) return;
  const TLevelParams& p = kLevelTable[size_t(level - 1)];
  TPlayer& ship = *Player;
  ship.MaxBirds = p.MaxBirds;
  ship.MaxShips = p.MaxShips;
  ship.ShipMix = p.ShipMix;
  ship.ShipDelay = p.ShipDelay;
  ship.RowCount = p.RowCount;
  ship.IslandMix = p.IslandMix;
  ship.FortGunLevel = p.FortGunLevel;
  ship.IslandGunLevel = p.IslandGunLevel;
  ship.FortSpacing = p.FortSpacing;
  ship.FortMax = p.FortMax;
  ship.NextFortAt = p.NextFortAt;
  ship.IslandGunType = p.IslandGunType;
  ship.LevelLength = p.LevelLength;
  ship.HasMegaFort = p.HasMegaFort;
  ship.MegaFortAt = p.MegaFortAt;
  FortFireInterval = p.FortFireInterval;
  IslandFireInterval = p.IslandFireInterval;
  // The per-level counters restart, so a new level waits a full ShipDelay before its first enemy
  // ship.
  ship.ShipTimer = 0;
  ship.ShipCount = 0;
  ship.FortCount = 0;
}

namespace {
// The ship kind that a draw gives for each ShipMix, 0 for none.
int32_t ShipKindOfDraw(TPlay& play, int32_t mix) {
  struct Band {
    int32_t From, To, Kind;
  };
  struct Mix {
    int32_t Range;  // 0: no draw, always kind 4
    Band Bands[4];
  };
  // Indexed by ShipMix; row 0 is never read because mixes below 1 return 0 first. Bands are
  // inclusive ranges of the draw. With mix 3, Random(10) giving 8 yields kind 2.
  static constexpr Mix kMixes[8] = {
      {0, {}},
      {0, {{0, 0, 4}}},
      {10, {{1, 7, 4}, {8, 9, 1}}},
      {10, {{1, 7, 1}, {8, 9, 2}}},
      {20, {{1, 7, 1}, {8, 16, 2}, {17, 19, 4}}},
      {20, {{1, 7, 1}, {8, 16, 2}, {17, 19, 3}}},
      {30, {{1, 5, 4}, {6, 12, 1}, {13, 23, 2}, {24, 29, 3}}},
      {30, {{1, 15, 2}, {16, 29, 3}}},
  };
  if (mix < 1 || mix > 7) return 0;
  const Mix& m = kMixes[mix];
  // Mix 1 skips the draw, so it uses no random number.
  if (m.Range == 0) return 4;
  const int32_t r = play.Random(m.Range);
  // Unused band entries have Kind 0 and are skipped, so their zeroed range never matches. A draw
  // outside every band gives 0, and no ship sails.
  for (const Band& b : m.Bands)
    if (b.Kind != 0 && r >= b.From && r <= b.To) return b.Kind;
  return 0;
}
}  // namespace

void TPlay::SpawnEnemyShip() {
  TPlayer& ship = *Player;
  // Ships come only below the count limit, away from the mega-fort, while not braking at a fort,
  // after the delay, and before LevelLength + 5.
  if (ship.ShipCount < ship.MaxShips && !ship.AtMegaFort && !ship.Braking && ship.ShipTimer >= ship.ShipDelay &&
      ship.Distance < ship.LevelLength + 5) {
    // The timer restarts even when no ship sails this time.
    ship.ShipTimer = 0;
    int32_t slot = -1;
    // Takes the highest free slot at or below MaxShips - 1; indices past the four slots are
    // skipped.
    for (int32_t i = ship.MaxShips - 1; i >= 0 && slot < 0; --i)
      if (i < int32_t(EnemyShips.size()) && !EnemyShips[size_t(i)].Alive) slot = i;
    // The kind is drawn before the slot is checked, and X is drawn after it, so the random draws
    // keep the same order whether or not a ship appears.
    const int32_t kind = ShipKindOfDraw(*this, ship.ShipMix);
    // With every slot taken (which the count should prevent) nothing sails.
    if (kind != 0 && slot >= 0) {
      TEnemyShipSlot& entry = EnemyShips[size_t(slot)];
      entry.Ship = Devices.Sprites.Make<TEnemyShip>(*this, float(Random(750)), -200.0f, kind, slot);
      entry.Alive = true;
      ++ship.ShipCount;
    }
  }
  // The timer stops at ShipDelay; after the reset above, this same tick already brings it to 1.
  if (ship.ShipTimer < ship.ShipDelay) ++ship.ShipTimer;
}

void TPlay::SpawnBirds() {
  const TPlayer& ship = *Player;
  if (ship.MaxBirds <= 0 || BirdCount >= ship.MaxBirds) return;
  // With MaxBirds 10 the range is 100, so a bird comes on a tick only when Random(100) gives 1.
  const auto range = int32_t(std::nearbyint(1000.0 / ship.MaxBirds));
  if (Random(range) != 1) return;
  Devices.Sprites.Make<TPtitsa>(*this, float(Random(650)), 800.0f);
  ++BirdCount;
}

void TPlay::SpawnFish() {
  TPlayer& ship = *Player;
  // A new school starts only when none is active and Random(700) gives 1; it has Random(5) + 1
  // fish, for example three fish when the draw is 2.
  if (ship.FishActive || Random(700) != 1) return;
  const int32_t n = Random(5);
  for (int32_t i = 0; i <= n; ++i) {
    Devices.Sprites.Make<TFish>(*this);
    ++ship.FishCount;
    ship.FishActive = true;
  }
}

// While a group is active it counts ticks, and a volley fires when the count hits a multiple of
// its interval; the count then restarts. An interval of 60 fires every 60th tick, and an interval
// of 0 never fires.
void TPlay::FireVolleys() {
  if (Fort.Active) {
    ++Fort.FireTicks;
    if (FortFireInterval > 0 && Fort.FireTicks % FortFireInterval == 0) {
      FireFortVolley();
      Fort.FireTicks = 0;
    }
  }
  if (MegaFort.Active) {
    ++MegaFort.FireTicks;
    if (MegaFortFireInterval > 0 && MegaFort.FireTicks % MegaFortFireInterval == 0) {
      FireMegaFortVolley();
      MegaFort.FireTicks = 0;
    }
  }
  if (Island.Active) {
    ++Island.FireTicks;
    if (IslandFireInterval > 0 && Island.FireTicks % IslandFireInterval == 0) {
      FireIslandVolley();
      Island.FireTicks = 0;
    }
  }
}
