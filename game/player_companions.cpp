// What sails with the ship: its bullets, muzzle flashes and wake, and the
// side panel with the health bar and the prize indicators.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics/image_list_item.h"
#include "engine/sprite/tide_sprite.h"
#include "game/field_sink.h"
#include "game/play.h"
#include "game/player.h"

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;

// A bullet flies 2 pixels a tick along the ship's current heel.
constexpr double kBulletStep = 2;
constexpr float kBulletGoneY = -10;

// A flash sits on its gun: (23, 18) or (Width - 41, 18) of the ship, thrown
// sideways by the heel like the shot, and a little lower the more it heels.
constexpr double kLeftGunX = 23;
constexpr double kRightGunFromRight = 41;
constexpr double kGunY = 18;
constexpr double kGunLean = 150;
constexpr double kFlashDrop = 20;
// The flash shows each of its patterns for 10 ticks and goes after the last.
constexpr int32_t kFlashPatternTicks = 10;
constexpr int32_t kFlashLastPattern = 4;

// The wake shows its three foam shapes in turn, 20 ticks each, under the stern.
constexpr int32_t kWakePatternTicks = 20;
constexpr int32_t kWakePatterns = 3;
constexpr float kWakeBelowShip = 100;

// The health bar: 1.38 pixels a hit point, 138 at full health.
constexpr double kBarPixelsPerHealth = 1.38;
constexpr int32_t kFullHealth = 100;
}  // namespace

// ---- TPlayerPula ----------------------------------------------------------

TPlayerPula::TPlayerPula(TTideSprite* engine, TPlay& play, float X, float Y, int32_t BulletKind)
    : TGameSprite(engine, play) {
  SetImageSized(BulletKind == 2 ? "playerpula2" : "playerpula");
  SetName("playerpula");
  SetPatternIndex(0);
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(120);
}

void TPlayerPula::DoMove(float) {
  // The ship's heel now, not at firing: the shot turns with the ship.
  const double tilt = Play.Player ? Play.Player->Tilt * kDegToRad : 0.0;
  SetY(float(Y - kBulletStep * std::cos(tilt)));
  SetX(float(X + kBulletStep * std::sin(tilt)));
  ScrollSideways();
  if (Y < kBulletGoneY) Dead();
}

void TPlayerPula::DoCollision(TSprite* Other, int32_t, int32_t) {
  switch (KindOf(Other)) {
    case TSpriteKind::Bomb:
    case TSpriteKind::DownWall:
    case TSpriteKind::UpWall:
    case TSpriteKind::LeftWall:
    case TSpriteKind::RightWall:
    case TSpriteKind::DownPushka:
    case TSpriteKind::UpPushka:
    case TSpriteKind::LeftPushka:
    case TSpriteKind::RightPushka:
    case TSpriteKind::FortHouse:
    case TSpriteKind::EnemyShip:
    case TSpriteKind::IslandPushka:
    case TSpriteKind::MegaFortGun:
    case TSpriteKind::MegaFortMiniGun:
      Dead();
      break;
    // The fortress stops a shot only at its lower part.
    case TSpriteKind::Gates:
      if (Other->Y + 50 > Y) Dead();
      break;
    case TSpriteKind::MegaFortLeftSide:
    case TSpriteKind::MegaFortRightSide:
      if (Other->Y + 200 > Y) Dead();
      break;
    default:
      // Islands, fort grounds, fish, birds, chests and prizes let it pass.
      break;
  }
}

// ---- TShootFire -----------------------------------------------------------

TShootFire::TShootFire(TTideSprite* engine, TPlay& play, float X, float Y, float angle, bool leftSide)
    : TGameSprite(engine, play), LeftSide(leftSide) {
  SetImageSized("shootfire");
  SetPatternIndex(0);
  RotCenterX = RotCenterY = 0.5f;
  Angle = angle;
  SetX(X);
  SetY(Y);
  SetZ(130);
}

void TShootFire::DumpFields(TFieldSink& out) const {
  out.Field("Ticks", Ticks);
  out.Field("LeftSide", LeftSide);
}

void TShootFire::DoMove(float) {
  ++Ticks;
  const TPlayer* ship = Play.Player;
  if (ship) {
    const double lean = kGunLean * std::sin(ship->Angle * kDegToRad);
    SetY(float(ship->Y + kGunY + kFlashDrop * std::sin(std::fabs(ship->Angle) * kDegToRad)));
    SetX(float(LeftSide ? ship->X + kLeftGunX + lean
                        : ship->X + ship->Width - kRightGunFromRight + lean));
  }
  if (Ticks % kFlashPatternTicks == 0) {
    Ticks = 0;
    if (PatternIndex == kFlashLastPattern) {
      Dead();
    } else {
      SetPatternIndex(PatternIndex + 1);
    }
  }
  ScrollSideways();
}

// ---- TShleif -------------------------------------------------------------

TShleif::TShleif(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("shleif");
  SetName("playershleif");
  SetPatternIndex(0);
  SetX(X);
  SetY(Y);
  SetZ(50);
  SetAlpha(50);
}

void TShleif::DumpFields(TFieldSink& out) const { out.Field("Ticks", Ticks); }

void TShleif::DoMove(float) {
  if (Ticks % kWakePatternTicks == 0) {
    Ticks = 0;
    SetPatternIndex((PatternIndex + 1) % kWakePatterns);
  }
  ++Ticks;
  if (const TPlayer* ship = Play.Player) {
    SetX(ship->X);
    SetY(ship->Y + kWakeBelowShip);
  }
}

// ---- TPanel and TBlood ---------------------------------------------------

TPanel::TPanel(TTideSprite* engine, TPlay& play) : TGameSprite(engine, play) {
  SetImageSized("panel");
  SetPatternIndex(0);
  SetX(565);
  SetY(0);
  SetZ(500);
  Visible = true;
}

TBlood::TBlood(TTideSprite* engine, TPlay& play) : TGameSprite(engine, play) {
  // The picture is shared and keeps whatever width the last level's bar
  // left it at; a new bar belongs to a new ship at full health.
  if (TImageListItem* item = play.Picture("blood")) item->SetTileWidth(BarWidthFor(kFullHealth));
  SetImageSized("blood");
  SetPatternIndex(0);
  Collisioned = PixelCheck = true;
  SetX(647);
  SetY(224);
  SetZ(510);
}

int32_t TBlood::BarWidthFor(int32_t health) {
  return int32_t(std::nearbyint(health * kBarPixelsPerHealth));
}

void TBlood::SetBarWidth(int32_t pixels) {
  // A tile width of 0 would mean the whole picture: an empty bar shows one
  // pixel instead.
  if (Image) Image->SetTileWidth(std::max(pixels, 1));
}

void TBlood::ShowHealth(int32_t health) { SetBarWidth(BarWidthFor(health)); }

// ---- TPlayerPriz ---------------------------------------------------------

TPlayerPriz::TPlayerPriz(TTideSprite* engine, TPlay& play, float X, float Y, int32_t PrizKind, int32_t Index)
    : TGameSprite(engine, play) {
  static constexpr const char* kWeaponPictures[3] = {"priz1", "priz2", "priz3"};
  if (PrizKind == 1 && Index >= 1 && Index <= 3) SetImageSized(kWeaponPictures[Index - 1]);
  SetName("priz1");
  SetX(X);
  SetY(Y);
  SetZ(400);
  Visible = true;
}
