// Explosions, and the routine every collision handler makes them with.
#include "game/effects.h"

#include "engine/sprite/tide_sprite.h"
#include "game/field_sink.h"
#include "game/play.h"

namespace {
// An explosion turns a pattern every kExplosionTicks and ends on kLastPattern.
constexpr int32_t kExplosionTicks = 8;
constexpr int32_t kLastPattern = 5;
}  // namespace

void TPlay::Explode(bool Small, double X, double Y) {
  // Off the screen it is silent, but still there.
  if (X > 0 && X < 800 && Y > 0 && Y < 600) Sound(Small ? "miniexp" : "bombexp");
  Devices.Sprites.Make<TExplosion>(*this, X, Y, Small ? 1 : 2);
}

TExplosion::TExplosion(TTideSprite* engine, TPlay& play, double X, double Y, int32_t Size)
    : TGameSprite(engine, play) {
  SetImageSized(Size == 1 ? "exploidsmall" : "exploid");
  SetName("exploid");
  SetX(float(X - Width / 2));
  SetY(float(Y - Height / 2));
  SetZ(130);
  SetPatternIndex(0);
}

void TExplosion::DumpFields(TFieldSink& out) const { out.Field("Ticks", Ticks); }

void TExplosion::DoMove(float) {
  if (Ticks % kExplosionTicks == 0) SetPatternIndex(PatternIndex + 1);
  if (PatternIndex == kLastPattern) Dead();
  ++Ticks;
  // It hangs in the air: sideways with the world, but not down with it.
  ScrollSideways();
}
