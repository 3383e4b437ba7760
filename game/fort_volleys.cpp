// The volleys of the fort and of the gun island: which guns fire, and where a
// shot's ball and smoke leave a gun.
#include <cmath>
#include <numbers>

#include "engine/sprite/tide_sprite.h"
#include "game/forts.h"
#include "game/play.h"
#include "game/player.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Ball and smoke appear this far out along the barrel from the gun's muzzle
// base, which is the gun's (X, Y) plus an offset of its own.
constexpr double kMouthReach = 30;
constexpr double kBallSpeed = 2;
// The smoke picture bursts towards its top; a barrel at 0 degrees points right.
constexpr double kSmokeTurn = 90;

struct TGunMouth {
  double BallX, BallY;    // ball's muzzle base
  double SmokeX, SmokeY;  // smoke's muzzle base
  double BallTurn;        // degrees the ball's path is turned off the barrel
};

constexpr TGunMouth kDownCannonMouth{11, -5, 11, -5, 0};
constexpr TGunMouth kLeftCannonMouth{13, -1, 15, 2, 0};
constexpr TGunMouth kUpCannonMouth{13, 4, 13, 4, 0};
constexpr TGunMouth kRightCannonMouth{4, 2, 4, 2, 0};
// In a broadside the right cannon's ball leaves 10 degrees off its barrel.
constexpr TGunMouth kRightCannonBroadsideMouth{4, 2, 0, -2, -10};
constexpr TGunMouth kIslandGunMouth{11, -5, 11, -5, 0};

// Volley modes by the group's gun level: 1 and 3 fire one gun in turn, 2 and
// 4 every standing gun at once (3 and 4 also sweep).
enum class TVolley { None, OneInTurn, All };
TVolley VolleyOf(int32_t gunLevel) {
  switch (gunLevel) {
    case 1:
    case 3:
      return TVolley::OneInTurn;
    case 2:
    case 4:
      return TVolley::All;
    default:
      return TVolley::None;
  }
}

// A ball and its smoke from `gun`; the sound is the caller's.
void Shoot(TPlay& play, const TSprite& gun, const TGunMouth& mouth) {
  TTideSprite& sprites = play.Devices.Sprites;
  const double barrel = gun.Angle;
  const double path = barrel + mouth.BallTurn;
  const double pathRad = path * kDegToRad;
  const double barrelRad = barrel * kDegToRad;
  sprites.Make<TFortPula>(play, float(gun.X + mouth.BallX + kMouthReach * std::cos(pathRad)),
                          float(gun.Y + mouth.BallY + kMouthReach * std::sin(pathRad)), kBallSpeed, -path);
  sprites.Make<TCannonFire>(play, float(gun.X + mouth.SmokeX + kMouthReach * std::cos(barrelRad)),
                            float(gun.Y + mouth.SmokeY + kMouthReach * std::sin(barrelRad)),
                            float(barrel + kSmokeTurn));
}

}  // namespace

void TPlay::FireFortVolley() {
  const TVolley volley = VolleyOf(Fort.GunLevel);
  if (volley == TVolley::OneInTurn) {
    // Turns 1..4: down, left, up, right. A fallen gun's turn passes in silence.
    const TSprite* gun = nullptr;
    const TGunMouth* mouth = nullptr;
    switch (FortGunTurn) {
      case 1:
        if (Fort.GunAlive[kFortDownGun]) gun = Fort.DownCannon, mouth = &kDownCannonMouth;
        break;
      case 2:
        if (Fort.GunAlive[kFortLeftGun]) gun = Fort.LeftCannon, mouth = &kLeftCannonMouth;
        break;
      case 3:
        if (Fort.GunAlive[kFortUpGun]) gun = Fort.UpCannon, mouth = &kUpCannonMouth;
        break;
      case 4:
        if (Fort.GunAlive[kFortRightGun]) gun = Fort.RightCannon, mouth = &kRightCannonMouth;
        break;
      default:
        break;
    }
    if (gun) {
      Sound("enemyshot");
      Shoot(*this, *gun, *mouth);
    }
    FortGunTurn = FortGunTurn >= 4 ? 1 : FortGunTurn + 1;
  } else if (volley == TVolley::All) {
    const bool down = Fort.GunAlive[kFortDownGun] && Fort.DownCannon;
    const bool left = Fort.GunAlive[kFortLeftGun] && Fort.LeftCannon;
    const bool up = Fort.GunAlive[kFortUpGun] && Fort.UpCannon;
    const bool right = Fort.GunAlive[kFortRightGun] && Fort.RightCannon;
    if (down || left || up || right) Sound("enemyshot");
    if (down) Shoot(*this, *Fort.DownCannon, kDownCannonMouth);
    if (left) Shoot(*this, *Fort.LeftCannon, kLeftCannonMouth);
    if (up) Shoot(*this, *Fort.UpCannon, kUpCannonMouth);
    if (right) Shoot(*this, *Fort.RightCannon, kRightCannonBroadsideMouth);
  }
}

void TPlay::FireIslandVolley() {
  if (!Player) return;
  auto standing = [this](int32_t i) { return Island.GunAlive[size_t(i)] && Island.Guns[size_t(i)]; };
  const TVolley volley = VolleyOf(Player->IslandGunLevel);
  if (volley == TVolley::OneInTurn) {
    const int32_t i = IslandGunTurn - 1;
    if (i >= 0 && i < 3 && standing(i)) {
      Sound("enemyshot");
      Shoot(*this, *Island.Guns[size_t(i)], kIslandGunMouth);
    }
    ++IslandGunTurn;
    if (IslandGunTurn > Player->IslandGunType) IslandGunTurn = 1;
  } else if (volley == TVolley::All) {
    if (standing(0) || standing(1) || standing(2)) Sound("enemyshot");
    for (int32_t i = 0; i < 3; ++i)
      if (standing(i)) Shoot(*this, *Island.Guns[size_t(i)], kIslandGunMouth);
  }
}
