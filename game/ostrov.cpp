// Small islands: rows that drift with the land. The rocky top hurts the ship
// once; the beach below may be grazed.
#include "game/effects.h"
#include "game/field_sink.h"
#include "game/play.h"
#include "game/player.h"

namespace {
constexpr int32_t kOstrovXRange = 750;
// The ship is hurt only while its top is less than this below the island's.
constexpr double kRockyTopHeight = 60;
constexpr int32_t kRamDamage = 15;
}  // namespace

TOstrov::TOstrov(TTideSprite* engine, TPlay& play, double Y) : TGameSprite(engine, play) {
  SetImageSized("ostrov");
  Collisioned = PixelCheck = true;
  SetX(float(play.Random(kOstrovXRange)));
  SetY(float(Y));
  SetZ(90);
  SetPatternIndex(0);
  StartY = Y;
}

void TOstrov::DumpFields(TFieldSink& out) const {
  out.Field("StartY", StartY);
  out.Field("Hit", Hit);
}

void TOstrov::DoMove(float) { LandDrift(); }

void TOstrov::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  switch (KindOf(Other)) {
    case TSpriteKind::LastWall:
    case TSpriteKind::FortBack:
    case TSpriteKind::IslandBack:
      Play.SpawnRow(RecycledRowY(Play, StartY, Y));
      Dead();
      break;
    case TSpriteKind::Player:
      // The island stays; the ship blinks its way off the rocks.
      if (Other->Y - Y < kRockyTopHeight && !Play.Invulnerable && !Hit) {
        Hit = true;
        Play.Explode(false, double(X) + HitX, double(Y) + HitY);
        Play.Player->TakeDamage(kRamDamage);
        Play.Invulnerable = true;
        Play.Player->BlinkTicks = 1;
      }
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
