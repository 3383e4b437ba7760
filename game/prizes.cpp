// Prizes: what a shot mine leaves afloat, and what each does for the ship.
#include "engine/sprite/tide_sprite.h"
#include "game/effects.h"
#include "game/field_sink.h"
#include "game/play.h"
#include "game/player.h"

namespace {
// The picture of each prize kind, 1..7.
constexpr const char* kPrizImages[] = {nullptr, "priz1", "priz2", "rom", "priz3", "heart", "prizlife", "money"};

// DropPrize's bands: a draw up to Last gives Kind.
struct TPrizBand {
  int32_t Last;
  int32_t Kind;
};
constexpr TPrizBand kPrizBands[] = {
    {50, kPrizDoubleShot}, {100, kPrizRapidFire}, {150, kPrizRum}, {200, kPrizHeavyShot},
    {250, kPrizHeart},     {251, kPrizLife},      {799, kPrizMoney},
};
constexpr int32_t kPrizDrawRange = 800;

// A prize sinks this much a tick, whatever the world's speed.
constexpr double kSinkStep = 0.4;
// The coin turns a pattern every kCoinTicks, through kCoinPatterns.
constexpr int32_t kCoinTicks = 10;
constexpr int32_t kCoinPatterns = 6;

constexpr double kRumTime = 80;
constexpr int32_t kHeartHealth = 20;
constexpr int32_t kMoneyScore = 10;
// Ammunition of the three weapon prizes, and the amount their indicator adds.
constexpr int32_t kDoubleShotAmmo = 10;
constexpr int32_t kRapidFireAmmo = 20;
constexpr int32_t kHeavyShotAmmo = 10;
constexpr int32_t kIndicatorAmount = 10;
constexpr int32_t kWeaponIndicator = 1;
}  // namespace

int32_t PrizKindOfDraw(int32_t r) {
  for (const TPrizBand& band : kPrizBands)
    if (r <= band.Last) return band.Kind;
  return kPrizMoney;
}

void TPlay::DropPrize(double X, double Y) {
  const int32_t kind = PrizKindOfDraw(Random(kPrizDrawRange));
  Devices.Sprites.Make<TPriz>(*this, float(X), float(Y), kind);
}

TPriz::TPriz(TTideSprite* engine, TPlay& play, float X, float Y, int32_t kind)
    : TGameSprite(engine, play), PrizKind(kind) {
  const bool known = kind >= kPrizDoubleShot && kind <= kPrizMoney;
  if (known) SetImageSized(kPrizImages[kind]);
  Collisioned = PixelCheck = known;
  SetX(X);
  SetY(Y);
  SetZ(120);
  SetPatternIndex(0);
}

void TPriz::DumpFields(TFieldSink& out) const {
  out.Field("Kind", PrizKind);
  out.Field("Ticks", Ticks);
}

void TPriz::DoMove(float) {
  SetY(float(Y + kSinkStep));
  if (PrizKind == kPrizMoney) {
    ++Ticks;
    if (Ticks % kCoinTicks == 0) SetPatternIndex((PatternIndex + 1) % kCoinPatterns);
  }
  ScrollSideways();
}

void TPriz::DoCollision(TSprite* Other, int32_t, int32_t) {
  switch (KindOf(Other)) {
    case TSpriteKind::IslandRound:
    case TSpriteKind::FortRound:
      // Landed on an island or a fort: lost.
      Dead();
      break;
    case TSpriteKind::Player:
      // Taken even while the ship blinks.
      Play.Sound("takeit");
      Apply();
      Dead();
      break;
    default:
      break;
  }
}

void TPriz::Apply() {
  TPlay& p = Play;
  const auto arm = [&p](int32_t weapon, int32_t ammo) {
    p.Weapon = weapon;
    p.Ammo[size_t(weapon)] += ammo;
    p.ClearOtherAmmo(weapon);
    p.AddIndicator(kWeaponIndicator, weapon + 1, kIndicatorAmount);
  };
  switch (PrizKind) {
    case kPrizDoubleShot: arm(0, kDoubleShotAmmo); break;
    case kPrizRapidFire: arm(1, kRapidFireAmmo); break;
    case kPrizHeavyShot: arm(2, kHeavyShotAmmo); break;
    case kPrizRum:
      p.Drunk = true;
      p.DrunkTime += kRumTime;
      break;
    case kPrizHeart: p.Player->Heal(kHeartHealth); break;
    case kPrizLife: ++p.Vars.Lives; break;
    case kPrizMoney: p.Vars.Score += kMoneyScore; break;
    default: break;
  }
}
