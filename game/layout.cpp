// The sea, the kill line and the rows of mines, small islands and gun islands
// that keep the sea busy between forts.
#include "game/layout.h"

#include <cmath>
#include <iterator>

#include "engine/sprite/tide_sprite.h"
#include "game/effects.h"
#include "game/play.h"
#include "game/player.h"

namespace {
// Three sea tiles of this height make one endless band.
constexpr double kSeaTileHeight = 599;
constexpr double kSeaBandHeight = 3 * kSeaTileHeight;
constexpr double kSeaWrapY = 600;
// The initial rows fill the 600 pixels above this line.
constexpr double kRowsHeight = 600;
constexpr double kRowsTop = -100;
// Rows stop this far before the level's end, leaving open sea to sail out on.
constexpr double kRowsStopBeforeEnd = 5;
// A gun island ignores the row's Y and is laid here.
constexpr double kGunIslandY = -300;
constexpr int32_t kGunIslandXRange = 500;

// What a row draw lays, by IslandMix: draws up to MaxBomb lay a mine, up to
// MaxOstrov a small island, the rest a gun island.
struct TIslandMixRow {
  int32_t Range;
  int32_t MaxBomb;
  int32_t MaxOstrov;
};
constexpr TIslandMixRow kIslandMixes[] = {
    {110, 90, 109},  // 1: mines and small islands
    {120, 90, 110},  // 2: and now and then a gun island
};
}  // namespace

TMore::TMore(TTideSprite* engine, TPlay& play, float X, int32_t Slot)
    : TGameSprite(engine, play), slot_(Slot) {
  SetImageSized("more");
  SetX(X);
  SetY(float(BandY()));
  SetZ(0);
}

double TMore::BandY() const {
  // Whole pixels, as the tiles are drawn; whole numbers keep them exactly one
  // tile height apart. Each tile wraps to the top once it is below Y 600.
  double y = std::floor(Play.SeaOffset + 0.5) - double(kSeaTileHeight) * slot_;
  if (y > kSeaWrapY) y -= kSeaBandHeight;
  if (y <= kSeaWrapY - kSeaBandHeight) y += kSeaBandHeight;
  return y;
}

void TMore::DoMove(float) {
  // The first tile to move in a pass moves the band by the ship's speed.
  if (++moves_ > Play.SeaMoves) {
    Play.SeaMoves = moves_;
    const double offset = Play.SeaOffset + Play.Speed();
    Play.SeaOffset = offset - kSeaBandHeight * std::floor(offset / kSeaBandHeight);
  }
  SetY(float(BandY()));
  SetX(float(X + Play.ScrollX()));
}

TLastWall::TLastWall(TTideSprite* engine, TPlay& play, float Y) : TGameSprite(engine, play) {
  SetImageSized("lastwall");
  Collisioned = PixelCheck = true;
  Visible = false;
  SetX(-300);
  SetY(Y);
  SetZ(10);
}

void TPlay::LayInitialRows() {
  const int32_t rows = Player ? Player->RowCount : 0;
  if (rows <= 0) return;
  const double step = std::nearbyint(kRowsHeight / rows);
  for (int32_t i = 1; i <= rows; ++i) SpawnRow(-(step * i) + kRowsTop);
}

void TPlay::SpawnRow(double Y) {
  if (!Player) return;
  const TPlayer& ship = *Player;
  if (ship.Distance >= ship.LevelLength + kRowsStopBeforeEnd) return;
  if (ship.IslandMix < 1 || ship.IslandMix > int32_t(std::size(kIslandMixes))) return;
  const TIslandMixRow& mix = kIslandMixes[ship.IslandMix - 1];
  const int32_t r = Random(mix.Range);
  if (r <= mix.MaxBomb) {
    Devices.Sprites.Make<TBomb>(*this, Y);
  } else if (r <= mix.MaxOstrov) {
    Devices.Sprites.Make<TOstrov>(*this, Y);
  } else if (!Island.Active && !ship.Braking) {
    // One gun island at a time, and none while the ship brakes for a fort;
    // otherwise the row is lost for the rest of the level.
    const double x = Random(kGunIslandXRange);
    BuildIsland(ship.IslandGunType, x, kGunIslandY);
  }
}

double RecycledRowY(const TPlay& play, double startY, double y) {
  constexpr double kKillLineY = 850;
  const double wallY = play.LastWall ? play.LastWall->Y : kKillLineY;
  return startY - (wallY - y);
}
