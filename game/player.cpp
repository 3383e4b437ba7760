// The player ship: speed, drift, blinking, steering, the guns, damage and the
// level script that raises forts, the mega-fort and the level end.
#include "game/player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sprite/tide_sprite.h"
#include "game/field_sink.h"
#include "game/play.h"

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;

// Speed: braking at a fort stops just below this...
constexpr double kBrakeFloor = 0.3;
constexpr double kBrakeStep = 0.001;
// ...and speeding up after it stops at this.
constexpr double kCruiseSpeed = 0.7;
constexpr double kAccelerateStep = 0.001;
// At the mega-fort the ship coasts to a stop.
constexpr double kCoastStep = 0.0001;

// Blinking after a lost life: the picture toggles every 15 ticks for 300.
constexpr int32_t kBlinkPeriod = 15;
constexpr int32_t kBlinkEnd = 300;

// A hit glows red over the ship for this many ticks, in pulses of a few
// ticks on and off.
constexpr int32_t kHitFlashTicks = 36;
constexpr int32_t kHitFlashPulse = 6;
// The glow: the ship's own picture added over it in red, by its alpha.
constexpr int32_t kAddByAlpha = 2;
constexpr uint32_t kHitFlashColor = 0xD0FF5030;

// The ship sinks slowly towards the bottom of the playfield.
constexpr double kDrift = 0.07;
constexpr float kLowestBottom = 570;

constexpr double kSoberTurnStep = 0.5;
constexpr double kTiltStep = 0.1;
constexpr double kTiltRecover = 0.05;
constexpr double kRumPerTick = 0.1;

// The bow guns: left at (23, 18), right at (Width - 41, 18); the heel throws
// the shot sideways by 150 times the sine of the angle.
constexpr double kLeftGunX = 23;
constexpr double kRightGunFromRight = 41;
constexpr double kGunY = 18;
constexpr double kGunLean = 150;

// Reload in ticks, per weapon (-1 the plain guns, 0..2 the prize weapons).
constexpr int32_t kPlainReload = 60;
constexpr int32_t kPrizeReload[3] = {60, 15, 60};

// A lost life puts the ship back here with this much of the bar showing.
constexpr float kRespawnX = 250;
constexpr float kRespawnY = 380;
constexpr int32_t kRespawnBarWidth = 127;
constexpr int32_t kFullHealth = 100;

// Where a fort is raised: X from -150 to 449, above the screen.
constexpr int32_t kFortXRange = 600;
constexpr int32_t kFortXShift = 150;
constexpr double kFortY = -500;
constexpr double kMegaFortY = -500;
// The level ends this far past LevelLength.
constexpr double kLevelEndMargin = 20;

// The first fort comes later on later stages.
int32_t FirstFortAt(int32_t level) {
  if (level <= 3) return 30;
  if (level <= 6) return 40;
  return 50;
}
}  // namespace

TPlayer::TPlayer(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  Wake = engine->Make<TShleif>(play, 900.0f, 990.0f);
  SetImageSized("player");
  SetPatternIndex(0);
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(100);
  RotCenterX = 0.5f;
  RotCenterY = 1.0f;
  play.Weapon = -1;
  play.Invulnerable = false;
  play.Drunk = false;
  play.DrunkTime = 0;
  NextFortAt = FirstFortAt(play.Vars.Level);
  // The bar is shared with every earlier level's ship: show this one's health.
  if (play.Blood) play.Blood->ShowHealth(Health);
}

void TPlayer::DumpFields(TFieldSink& out) const {
  out.Field("X", double(X));
  out.Field("Y", double(Y));
  out.Field("Health", Health);
  out.Field("Speed", Speed);
  out.Field("Distance", Distance);
  out.Field("BlinkTicks", BlinkTicks);
  out.Field("Braking", Braking);
  out.Field("Accelerating", Accelerating);
  out.Field("AtMegaFort", AtMegaFort);
  out.Field("FishActive", FishActive);
  out.Field("FishCount", FishCount);
  out.Field("ShipTimer", ShipTimer);
  out.Field("ShipCount", ShipCount);
  out.Field("MaxShips", MaxShips);
  out.Field("Tilt", Tilt);
  out.Field("MaxTilt", MaxTilt);
  out.Field("Offset", Offset);
  out.Field("ScrollX", ScrollX);
  out.Field("MaxOffset", MaxOffset);
  out.Field("MaxBirds", MaxBirds);
  out.Field("ShipMix", ShipMix);
  out.Field("IslandMix", IslandMix);
  out.Field("ShipDelay", ShipDelay);
  out.Field("RowCount", RowCount);
  out.Field("IslandGunLevel", IslandGunLevel);
  out.Field("FortGunLevel", FortGunLevel);
  out.Field("FortSpacing", FortSpacing);
  out.Field("FortMax", FortMax);
  out.Field("NextFortAt", NextFortAt);
  out.Field("IslandGunType", IslandGunType);
  out.Field("LevelLength", LevelLength);
  out.Field("FortCount", FortCount);
  out.Field("HasMegaFort", HasMegaFort);
  out.Field("MegaFortAt", MegaFortAt);
  out.Field("HitFlashTicks", HitFlashTicks);
}

void TPlayer::DoMove(float) {
  if (Braking && Speed > kBrakeFloor) Speed -= kBrakeStep;
  if (Accelerating) {
    if (Speed < kCruiseSpeed)
      Speed += kAccelerateStep;
    else
      Accelerating = false;
  }
  if (AtMegaFort && Speed > 0) Speed -= kCoastStep;
  if (HitFlashTicks > 0) --HitFlashTicks;

  if (Play.Invulnerable) {
    if (BlinkTicks % kBlinkPeriod == 0) Visible = !Visible;
    ++BlinkTicks;
    if (BlinkTicks == kBlinkEnd) {
      Play.Invulnerable = false;
      Visible = true;
    }
  }

  if (Y + float(Height) < kLowestBottom) SetY(float(Y + kDrift));
  Distance += Speed / 100;
  RunLevelScript();

  if (Play.Drunk) {
    Play.DrunkTime -= kRumPerTick;
    if (Play.DrunkTime <= 0) {
      Play.Drunk = false;
      Play.DrunkTime = 0;
    }
  }

  // The heel eases off by itself; it settles within one step of upright.
  if (Tilt > 0)
    Tilt -= kTiltRecover;
  else if (Tilt < 0)
    Tilt += kTiltRecover;
  Angle = float(Tilt);
}

void TPlayer::RunLevelScript() {
  // Each mark is tested against a window one tick's advance wide, so it
  // fires once as Distance crosses it.
  const double step = Speed / 100;
  if (NextFortAt <= Distance && Distance <= NextFortAt + step) {
    ++FortCount;
    if (FortCount < FortMax && !Braking) NextFortAt += FortSpacing;
    const double fortX = Play.Random(kFortXRange) - kFortXShift;
    Play.BuildFort(fortX, kFortY);
    Braking = true;
  }
  if (HasMegaFort && MegaFortAt <= Distance && Distance <= MegaFortAt + step) {
    if (!AtMegaFort) Play.BuildMegaFort(kMegaFortY);
    AtMegaFort = true;
  }
  const double end = LevelLength + kLevelEndMargin;
  // Ten ticks wide. The level ends only from the play screen: not again from
  // the level complete screen, and not over a question or the game over that
  // the same tick opened (the exit question's own move step, a last life lost
  // in this tick's collisions), which would otherwise be overwritten. Play
  // resumed from the question still meets the window.
  if (end <= Distance && Distance <= end + Speed / 10 && Play.Vars.CurrentScreen == TScreenId::Play)
    Play.Shell.EnterScreen(TScreenId::LevelComplete);
}

double TPlayer::TurnStep() { return Play.Drunk ? Play.Random(10) / 10.0 : kSoberTurnStep; }

// Up to MaxOffset either way the world slides under a still ship; past that
// the ship itself moves. The bounds are not symmetric (> on one side, <= on
// the other), so each side gets one extra scrolling step.
void TPlayer::TurnRight() {
  const double step = TurnStep();
  if (Offset <= -MaxOffset || Offset > MaxOffset) {
    ScrollX = 0;
    SetX(float(X + step));
  } else {
    ScrollX = -step;
  }
  Offset += step;
  if (Tilt < MaxTilt) Tilt += kTiltStep;
}

void TPlayer::TurnLeft() {
  const double step = TurnStep();
  if (Offset > MaxOffset || Offset <= -MaxOffset) {
    ScrollX = 0;
    SetX(float(X - step));
  } else {
    ScrollX = step;
  }
  Offset -= step;
  if (Tilt > -MaxTilt) Tilt -= kTiltStep;
}

void TPlayer::FireGun(bool leftGun, int32_t bulletKind) {
  const double lean = kGunLean * std::sin(Angle * kDegToRad);
  const double gunX = leftGun ? X + kLeftGunX + lean : X + Width - kRightGunFromRight + lean;
  const double gunY = Y + kGunY;
  TTideSprite& sprites = *Engine;
  sprites.Make<TPlayerPula>(Play, float(gunX), float(gunY), bulletKind);
  sprites.Make<TShootFire>(Play, float(gunX), float(gunY), Angle, leftGun);
  Play.Sound("shot");
}

void TPlayer::Fire() {
  const int32_t weapon = Play.Weapon;
  const bool prize = weapon >= 0 && weapon <= 2;
  const int32_t reload = prize ? kPrizeReload[weapon] : kPlainReload;
  if (Play.ShotTicks < reload) return;

  if (weapon == 0) {
    // Double shot: both guns, the right one first.
    FireGun(false, 1);
    FireGun(true, 1);
  } else {
    FireGun(Play.LeftGun, weapon == 2 ? 2 : 1);
    Play.LeftGun = !Play.LeftGun;
  }
  Play.ShotTicks = 0;

  if (!prize) return;
  int32_t& ammo = Play.Ammo[size_t(weapon)];
  --ammo;
  if (ammo == 0) {
    // Out of prize shots: back to the plain guns, and the old weapon's
    // indicator goes.
    Play.Weapon = -1;
    Play.FindIndicator(1, weapon + 1);
    Play.RemoveIndicator();
  }
}

void TPlayer::Draw() {
  TGameSprite::Draw();
  // The pulses count down with the play, so a tick drawn or not leaves the
  // same state behind; Draw only reads the counter.
  if (HitFlashTicks <= 0 || (HitFlashTicks / kHitFlashPulse) % 2 == 0) return;
  const int32_t mode = DrawMode;
  const uint32_t c1 = Color1, c2 = Color2, c3 = Color3, c4 = Color4;
  DrawMode = kAddByAlpha;
  Color1 = Color2 = Color3 = Color4 = kHitFlashColor;
  TGameSprite::Draw();
  DrawMode = mode;
  Color1 = c1, Color2 = c2, Color3 = c3, Color4 = c4;
}

void TPlayer::TakeDamage(int32_t Amount) {
  HitFlashTicks = kHitFlashTicks;
  // A hit and a lost life each sound their own way.
  Play.Sound(Health - Amount > 0 ? "hit" : "lifelost");
  if (Health - Amount > 0) {
    Health -= Amount;
    if (Play.Blood) Play.Blood->ShowHealth(Health);
  } else {
    Health = kFullHealth;
    --Play.Vars.Lives;
    // Back to the start column; the world keeps its place.
    Offset -= X - kRespawnX;
    SetX(kRespawnX);
    SetY(kRespawnY);
    if (Play.Blood) Play.Blood->SetBarWidth(kRespawnBarWidth);
    Play.Invulnerable = true;
    BlinkTicks = 1;
  }
  // No lives left ends the game, once. Lives at or below zero: a count that
  // ever slipped below zero must still end it.
  if (Play.Vars.Lives <= 0 && Play.Vars.CurrentScreen != TScreenId::GameOver) {
    Play.Vars.NameEntryActive = true;
    Play.Vars.ScreenTicks = 0;
    Play.Shell.EnterScreen(TScreenId::GameOver);
  }
}

void TPlayer::Heal(int32_t Amount) {
  Health = std::min(kFullHealth, Health + Amount);
  if (Play.Blood) Play.Blood->ShowHealth(Health);
}
