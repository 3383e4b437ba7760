// The fortress's volleys: one big gun and (from level 6) one small gun each
// time, and at level 3 the wall halves' own gun ports.
#include <cmath>
#include <numbers>

#include "engine/sprite/tide_sprite.h"
#include "game/forts.h"
#include "game/megafort.h"
#include "game/megafort_layout.h"
#include "game/play.h"

namespace {
constexpr double kBallSpeed = 2;
// Flash kinds of TMegaFortFire.
constexpr int32_t kMuzzleFlash = 1;
constexpr int32_t kGunSmoke = 2;
// Turns taken in order run through slots 0 … 3; random ones through 0 … 5.
constexpr int32_t kLastTurn = 3;
constexpr int32_t kRandomTurns = 6;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// One gun port of a wall half: a ball and its flash, offsets from the half's
// top-left.
struct TPortShot {
  double BallDX, BallDY, Direction;
  double FlashDX, FlashDY, FlashAngle;
};
using TWallShots = std::array<TPortShot, 2>;
// Set A fires while the half is above half strength, set B until it shows
// damage stage 4.
constexpr TWallShots kLeftSetA = {{{70, 70, -160, 61, 63, 250}, {160, 70, -30, 154, 66, 120}}};
constexpr TWallShots kRightSetA = {{{190, 70, -160, 178, 63, 250}, {270, 70, -30, 264, 66, 120}}};
constexpr TWallShots kRightSetB = {{{87, 50, -160, 81, 40, 250}, {150, 50, -30, 147, 40, 110}}};
constexpr TWallShots kLeftSetB = {{{193, 50, -160, 190, 40, 250}, {250, 50, -30, 247, 40, 110}}};
constexpr int32_t kSetBLastStage = 3;

void FireWallShots(TPlay& play, const TSprite& side, const TWallShots& shots) {
  TTideSprite& sprites = play.Devices.Sprites;
  for (const TPortShot& shot : shots) {
    sprites.Make<TFortPula>(play, float(side.X + shot.BallDX), float(side.Y + shot.BallDY), kBallSpeed,
                            shot.Direction);
    sprites.Make<TMegaFortFire>(play, float(side.X + shot.FlashDX), float(side.Y + shot.FlashDY),
                                float(shot.FlashAngle), kMuzzleFlash);
  }
}

void FireWalls(TPlay& play) {
  TMegaFortGroup& fort = play.MegaFort;
  if (!fort.LeftSide || !fort.RightSide) return;
  const TSprite& left = *fort.LeftSide;
  const TSprite& right = *fort.RightSide;
  if (fort.LeftHealth > fort.LeftMaxHealth / 2) FireWallShots(play, left, kLeftSetA);
  if (fort.RightHealth > fort.RightMaxHealth / 2) FireWallShots(play, right, kRightSetA);
  if (right.PatternIndex <= kSetBLastStage) FireWallShots(play, right, kRightSetB);
  if (left.PatternIndex <= kSetBLastStage) FireWallShots(play, left, kLeftSetB);
}

// The ball leaves 30 pixels along the aim from under the barrel; the smoke
// wraps the gun.
void FireBigGun(TPlay& play, int32_t slot) {
  TMegaFortGroup& fort = play.MegaFort;
  if (slot < 0 || slot >= int32_t(fort.Guns.size()) || !fort.GunAlive[size_t(slot)]) return;
  const TMegaFortGun* gun = fort.Guns[size_t(slot)];
  if (!gun) return;
  play.Sound("megafortshot");
  const double c = 30 * std::cos(Radians(-gun->AimAngle));
  const double s = 30 * std::sin(Radians(-gun->AimAngle));
  TTideSprite& sprites = play.Devices.Sprites;
  sprites.Make<TFortPula>(play, float(gun->X + 11 + c), float(gun->Y + 45 - s), kBallSpeed, gun->AimAngle);
  sprites.Make<TMegaFortFire>(play, float(gun->X - 18 + c), float(gun->Y + 22 - s), float(gun->AimAngle + 270),
                              kGunSmoke);
}

// The ball leaves along the swinging barrel, with a flash at the muzzle.
void FireMiniGun(TPlay& play, int32_t slot) {
  TMegaFortGroup& fort = play.MegaFort;
  if (slot < 0 || slot >= int32_t(fort.MiniGuns.size()) || !fort.MiniGunAlive[size_t(slot)]) return;
  const TMegaFortMiniGun* gun = fort.MiniGuns[size_t(slot)];
  if (!gun) return;
  play.Sound("enemyshot");
  const double a = gun->Angle;
  const float x = float(gun->X - 20 * std::sin(Radians(a)));
  const float y = float(gun->Y + 30);
  TTideSprite& sprites = play.Devices.Sprites;
  sprites.Make<TFortPula>(play, x, y, kBallSpeed, -a - 90);
  sprites.Make<TMegaFortFire>(play, x, y, float(a + 180), kMuzzleFlash);
}

void NextTurn(int32_t& turn) {
  ++turn;
  if (turn > kLastTurn) turn = 0;
}
}  // namespace

void TPlay::FireMegaFortVolley() {
  const TMegaFortLayout* layout = MegaFortLayoutOf(Vars.Level);
  if (!layout) return;
  const TMegaFortLayout& row = *layout;
  if (row.WallShots) {
    Sound("enemyshot");
    FireWalls(*this);
  }
  if (row.RandomGunTurn) MegaFortGunTurn = Random(kRandomTurns);
  if (row.RandomMiniGunTurn) MegaFortMiniGunTurn = Random(kRandomTurns);
  FireBigGun(*this, MegaFortGunTurn);
  if (!row.RandomGunTurn) NextTurn(MegaFortGunTurn);
  if (row.MiniGunCount > 0) {
    FireMiniGun(*this, MegaFortMiniGunTurn);
    if (!row.RandomMiniGunTurn) NextTurn(MegaFortMiniGunTurn);
  }
}
