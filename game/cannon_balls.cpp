// The balls that fort, island, ship and mega-fort guns fire, and the smoke at
// a fort or island gun's mouth.
#include <cmath>
#include <numbers>

#include "game/field_sink.h"
#include "game/forts.h"
#include "game/play.h"
#include "game/player.h"

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
// A ball leaves play once it is outside this box.
constexpr float kBallLeft = -10, kBallRight = 800, kBallTop = -10, kBallBottom = 600;
constexpr int32_t kBallDamage = 12;
// Smoke: each pattern shows this many ticks; it is gone after the last.
constexpr int32_t kSmokeTicksPerPattern = 8;
constexpr int32_t kSmokeLastPattern = 4;
}  // namespace

TFortPula::TFortPula(TTideSprite* engine, TPlay& play, float X, float Y, double Speed, double Direction)
    : TGameSprite(engine, play), Speed(Speed), Direction(Direction) {
  // Enemy fire has a hot picture of its own; its solid texels are the
  // player's ball's, so it hits exactly as that one did.
  SetImageSized("enemypula");
  SetName("fortpula");
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(120);
}

void TFortPula::DumpFields(TFieldSink& out) const {
  out.Field("Speed", Speed);
  out.Field("Direction", Direction);
}

void TFortPula::DoMove(float) {
  // Up the screen is minus Y, and the sea carries the ball at the ship's full
  // speed, not at the land drift.
  const double rad = Direction * kDegToRad;
  SetY(float(Y - std::sin(rad) * Speed + Play.Speed()));
  SetX(float(X + std::cos(rad) * Speed));
  ScrollSideways();
  if (X < kBallLeft || X > kBallRight || Y < kBallTop || Y > kBallBottom) Dead();
}

void TFortPula::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  // A mine goes off by its own rule; the ball is spent either way.
  if (Is(Other, TSpriteKind::Bomb)) {
    Dead();
  } else if (Is(Other, TSpriteKind::Player) && !Play.Invulnerable) {
    Play.Explode(true, double(X) + HitX, double(Y) + HitY);
    if (Play.Player) Play.Player->TakeDamage(kBallDamage);
    Dead();
  }
}

TCannonFire::TCannonFire(TTideSprite* engine, TPlay& play, float X, float Y, float Angle)
    : TGameSprite(engine, play) {
  SetImageSized("shootfire");
  SetX(X);
  SetY(Y);
  SetZ(130);
  this->Angle = Angle;
}

void TCannonFire::DumpFields(TFieldSink& out) const { out.Field("Ticks", Ticks); }

void TCannonFire::DoMove(float) {
  LandDrift();
  ++Ticks;
  if (Ticks % kSmokeTicksPerPattern != 0) return;
  Ticks = 0;
  if (PatternIndex == kSmokeLastPattern)
    Dead();
  else
    SetPatternIndex(PatternIndex + 1);
}
