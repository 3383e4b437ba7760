// Floating mines: they surface near the top of the screen, rock on the swell
// and drift with the land until something sets them off or the kill line takes
// them. Most endings lay a new row in their place.
#include "engine/graphics/image_list_item.h"
#include "game/effects.h"
#include "game/field_sink.h"
#include "game/play.h"
#include "game/player.h"

namespace {
constexpr int32_t kBombXRange = 750;
constexpr int32_t kSurfaceYRange = 50;
// Surfacing: the mine shows at this alpha as it crosses SurfaceY, gains
// kAlphaStep every kAlphaTicks and a pattern every kPatternTicks, and is fully
// up, at full alpha, on the last pattern.
constexpr int32_t kSurfacingAlpha = 100;
constexpr int32_t kAlphaStep = 2;
constexpr int32_t kAlphaTicks = 4;
constexpr int32_t kPatternTicks = 30;
constexpr int32_t kSurfacedPattern = 7;
// Rocking: a step either way each tick; more draws tip it back than forward.
constexpr int32_t kRockRange = 10;
constexpr int32_t kRockForwardAbove = 5;
constexpr double kRockStep = 0.1;
constexpr int32_t kRamDamage = 10;
// A dropped prize's top-left, from the mine's centre.
constexpr double kPrizeOffsetX = -15;
constexpr double kPrizeOffsetY = -10;
}  // namespace

TBomb::TBomb(TTideSprite* engine, TPlay& play, double Y) : TGameSprite(engine, play) {
  SetImageSized("bomb");
  Collisioned = PixelCheck = true;
  StartY = Y;
  SetX(float(play.Random(kBombXRange)));
  SetY(float(Y));
  SetZ(90);
  SetAlpha(0);
  RotCenterX = RotCenterY = 0.5f;
  SetPatternIndex(0);
  SurfaceY = play.Random(kSurfaceYRange);
}

void TBomb::DumpFields(TFieldSink& out) const {
  out.Field("Ticks", Ticks);
  out.Field("StartY", StartY);
  out.Field("SurfaceY", SurfaceY);
  out.Field("Surfacing", Surfacing);
}

void TBomb::DoMove(float) {
  // True on the one tick the mine drifts past SurfaceY.
  if (SurfaceY < Y && Y < SurfaceY + 0.1 + Play.Speed() / 1.5) {
    Surfacing = true;
    SetAlpha(kSurfacingAlpha);
  }
  if (Surfacing) {
    if (PatternIndex == kSurfacedPattern) {
      Surfacing = false;
      SetAlpha(255);
    } else {
      if (Ticks % kPatternTicks == 0) SetPatternIndex(PatternIndex + 1);
      if (Ticks % kAlphaTicks == 0) SetAlpha(Alpha + kAlphaStep);
    }
    ++Ticks;
  }
  Angle = float(Angle + (Play.Random(kRockRange) > kRockForwardAbove ? kRockStep : -kRockStep));
  LandDrift();
}

double TBomb::CentreX() const { return double(X) + (Image ? Image->TileWidth / 2 : 0); }
double TBomb::CentreY() const { return double(Y) + (Image ? Image->TileHeight / 2 : 0); }

void TBomb::Recycle() { Play.SpawnRow(RecycledRowY(Play, StartY, Y)); }

void TBomb::DoCollision(TSprite* Other, int32_t, int32_t) {
  const double cx = CentreX();
  const double cy = CentreY();
  switch (const TSpriteKind other = KindOf(Other)) {
    case TSpriteKind::LastWall:
    case TSpriteKind::PlayerPula:
    case TSpriteKind::FortPula:
    case TSpriteKind::FortBack:
    case TSpriteKind::IslandBack:
      if (other != TSpriteKind::LastWall) Play.Explode(false, cx, cy);
      Recycle();
      Dead();
      // Only a shot mine leaves a prize.
      if (other == TSpriteKind::PlayerPula || other == TSpriteKind::FortPula)
        Play.DropPrize(cx + kPrizeOffsetX, cy + kPrizeOffsetY);
      break;
    case TSpriteKind::Ostrov:
      Recycle();
      Dead();
      break;
    case TSpriteKind::Player:
      // A rammed mine is not replaced: its row is gone for the level.
      if (Play.Invulnerable) break;
      Play.Explode(false, cx, cy);
      Play.DropPrize(cx + kPrizeOffsetX, cy + kPrizeOffsetY);
      Play.Player->TakeDamage(kRamDamage);
      Dead();
      break;
    case TSpriteKind::EnemyShip:
      Recycle();
      Play.Explode(false, cx, cy);
      Dead();
      break;
    case TSpriteKind::Arc:
    case TSpriteKind::Gates:
    case TSpriteKind::MegaFortLeftSide:
    case TSpriteKind::MegaFortRightSide:
      Dead();
      break;
    default:
      break;
  }
}
