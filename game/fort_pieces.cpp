// The shore fort: its ground, hit area, house, the fire of a ruined house, the
// four palisades and the four corner cannons, and how BuildFort lays them out.
#include "engine/sprite/tide_sprite.h"
#include "game/field_sink.h"
#include "game/forts.h"
#include "game/play.h"
#include "game/player.h"

namespace {

// Where each piece stands, from the fort's (X, Y) = the ground's top-left.
struct TOffset {
  double X, Y;
};
struct TFortPlan {
  TOffset Back, House, UpCannon, DownCannon, LeftCannon, RightCannon, UpWall, DownWall, LeftWall, RightWall, Core;
};
constexpr TFortPlan kFortPlan{
    .Back = {0, 0},
    .House = {120, 140},
    .UpCannon = {130, 105},
    .DownCannon = {160, 240},
    .LeftCannon = {75, 185},
    .RightCannon = {220, 160},
    .UpWall = {160, 105},
    .DownWall = {85, 205},
    .LeftWall = {75, 110},
    .RightWall = {185, 175},
    .Core = {80, 115},
};

// Once the fort's ground is this far down the screen the ship may speed up.
constexpr float kFortPassedY = 350;
constexpr int32_t kFortRamDamage = 30;

// The house: patterns 0..4 stand, 5 is the burnt-out ruin.
constexpr int32_t kHouseLastStanding = 4;
constexpr int32_t kHouseRuin = 5;
constexpr int32_t kHouseScore = 200;
constexpr int32_t kHouseRamDamage = 10;
// The ruin's flames stand at (20, -10) from the house, its last blast at (20, 20).
constexpr TOffset kHouseFireAt{20, -10};
constexpr TOffset kHouseBlastAt{20, 20};

// A palisade at pattern 4 breaks at the next hit.
constexpr int32_t kWallLastPattern = 4;
constexpr int32_t kWallScore = 50;
constexpr int32_t kWallRamDamage = 10;

constexpr double kCannonRange = 30;
constexpr int32_t kCannonScore = 20;
constexpr int32_t kCannonRamDamage = 10;
// Cannon steps: Random(4) / 10 + 0.2, so 0.2 .. 0.5 degrees a tick.
constexpr int32_t kCannonStepChoices = 4;
constexpr double kCannonMinStep = 0.2;

// The heavy shot (prize weapon 3) does double damage.
constexpr int32_t kHeavyWeapon = 2;

template <class T>
void Forget(T*& ref, const TSprite* piece) {
  if (ref == piece) ref = nullptr;
}

// Takes `piece` out of the fort record wherever the record holds it.
void ForgetFortPiece(TFortGroup& fort, const TSprite* piece) {
  Forget(fort.Back, piece);
  Forget(fort.House, piece);
  Forget(fort.Core, piece);
  Forget(fort.LeftWall, piece);
  Forget(fort.RightWall, piece);
  Forget(fort.UpWall, piece);
  Forget(fort.DownWall, piece);
  if (fort.RightCannon == piece) fort.RightCannon = nullptr, fort.GunAlive[kFortRightGun] = false;
  if (fort.LeftCannon == piece) fort.LeftCannon = nullptr, fort.GunAlive[kFortLeftGun] = false;
  if (fort.UpCannon == piece) fort.UpCannon = nullptr, fort.GunAlive[kFortUpGun] = false;
  if (fort.DownCannon == piece) fort.DownCannon = nullptr, fort.GunAlive[kFortDownGun] = false;
}

// The ship moves on at full speed once the fort is passing.
void FortPassing(TPlay& play, float y) {
  if (y > kFortPassedY && play.Player) {
    play.Player->Braking = false;
    play.Player->Accelerating = true;
  }
}

int32_t ShotStrength(const TPlay& play) { return play.Weapon == kHeavyWeapon ? 2 : 1; }

template <class T>
T* Place(TPlay& play, double x, double y, TOffset at) {
  return play.Devices.Sprites.Make<T>(play, float(x + at.X), float(y + at.Y));
}

}  // namespace

// ---------------------------------------------------------------------------

TFortBack::TFortBack(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("fortback");
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(51);
}

void TFortBack::DumpFields(TFieldSink& out) const { out.Field("Hit", Hit); }

void TFortBack::DoMove(float) {
  LandDrift();
  FortPassing(Play, Y);
}

// ---------------------------------------------------------------------------

TFortRound::TFortRound(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("islandround");
  Collisioned = PixelCheck = true;
  Visible = false;
  SetX(X);
  SetY(Y);
  SetZ(50);
}

void TFortRound::DoMove(float) {
  LandDrift();
  FortPassing(Play, Y);
}

void TFortRound::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  TFortGroup& fort = Play.Fort;
  if (Is(Other, TSpriteKind::Player) && !Play.Invulnerable) {
    // The fort rams the ship once.
    TFortBack* back = fort.Core == this ? fort.Back : nullptr;
    if (!back || back->Hit) return;
    back->Hit = true;
    Play.Explode(false, double(X) + HitX, double(Y) + HitY);
    if (!Play.Player) return;
    Play.Player->TakeDamage(kFortRamDamage);
    Play.Invulnerable = true;
    if (Play.Player) Play.Player->BlinkTicks = 1;
  } else if (Is(Other, TSpriteKind::LastWall)) {
    EndFort();
  }
}

// The fort has drifted off the bottom: its pieces go (the palisades go by
// themselves at the kill line, the fire burns on) and its guns fall silent.
void TFortRound::EndFort() {
  TFortGroup& fort = Play.Fort;
  Dead();
  if (fort.Core != this) return;  // an older fort; the record is another's
  if (fort.Back) fort.Back->Dead();
  if (fort.GunAlive[kFortLeftGun] && fort.LeftCannon) fort.LeftCannon->Dead();
  if (fort.GunAlive[kFortUpGun] && fort.UpCannon) fort.UpCannon->Dead();
  if (fort.GunAlive[kFortDownGun] && fort.DownCannon) fort.DownCannon->Dead();
  if (fort.GunAlive[kFortRightGun] && fort.RightCannon) fort.RightCannon->Dead();
  if (fort.House) fort.House->Dead();
  fort.Back = nullptr;
  fort.LeftCannon = nullptr;
  fort.UpCannon = nullptr;
  fort.DownCannon = nullptr;
  fort.RightCannon = nullptr;
  fort.House = nullptr;
  fort.Core = nullptr;
  fort.GunAlive.fill(false);
  fort.Active = false;
  if (Play.Player) ++Play.Player->FortCount;
}

// ---------------------------------------------------------------------------

TFortHouse::TFortHouse(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("forthouse");
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(52);
}

void TFortHouse::DumpFields(TFieldSink& out) const { out.Field("HitCount", HitCount); }

void TFortHouse::DoMove(float) { LandDrift(); }

void TFortHouse::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  if (PatternIndex >= kHouseRuin) return;  // a ruin ignores everything
  if (Is(Other, TSpriteKind::Player) && !Play.Invulnerable) {
    SetPatternIndex(PatternIndex + 1);
    Play.Explode(true, double(X) + HitX, double(Y) + HitY);
    if (Play.Player) Play.Player->TakeDamage(kHouseRamDamage);
  } else if (Is(Other, TSpriteKind::PlayerPula)) {
    if (PatternIndex == kHouseLastStanding) {
      Play.Vars.Score += kHouseScore;
      SetPatternIndex(kHouseRuin);
      Play.Explode(true, X + kHouseBlastAt.X, Y + kHouseBlastAt.Y);
      Play.Devices.Sprites.Make<TFire>(Play, float(X + kHouseFireAt.X), float(Y + kHouseFireAt.Y), false);
    } else {
      // Two plain hits or one heavy hit per stage.
      Play.Explode(true, Other->X, Other->Y);
      if (HitCount % 2 == 0) SetPatternIndex(PatternIndex + 1);
      HitCount += ShotStrength(Play);
    }
  }
}

// ---------------------------------------------------------------------------

TFire::TFire(TTideSprite* engine, TPlay& play, float X, float Y, bool Small) : TGameSprite(engine, play) {
  SetImageSized("fire");
  SetX(X);
  SetY(Y);
  SetZ(190);
  if (Small) ScaleX = ScaleY = 0.8f;
  FrameDelay = Play.Random(20) + 15;
}

void TFire::DumpFields(TFieldSink& out) const {
  out.Field("Ticks", Ticks);
  out.Field("FrameDelay", FrameDelay);
}

void TFire::DoMove(float) {
  LandDrift();
  // Flicker between the two flame shapes.
  if (FrameDelay > 0 && Ticks % FrameDelay == 0) {
    SetPatternIndex(PatternIndex >= 1 ? 0 : PatternIndex + 1);
    Ticks = 0;
  }
  ++Ticks;
}

// ---------------------------------------------------------------------------

TFortWall::TFortWall(TTideSprite* engine, TPlay& play, float X, float Y, const char* image)
    : TGameSprite(engine, play) {
  SetImageSized(image);
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(52);
}

void TFortWall::DoMove(float) { LandDrift(); }

void TFortWall::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  if (Is(Other, TSpriteKind::Player) && !Play.Invulnerable) {
    Play.Explode(true, double(X) + HitX, double(Y) + HitY);
    if (Play.Player) Play.Player->TakeDamage(kWallRamDamage);
    if (PatternIndex == kWallLastPattern) {
      Break();
      Play.Sound("woodbreak");
    } else {
      SetPatternIndex(PatternIndex + 1);
    }
  } else if (Is(Other, TSpriteKind::PlayerPula)) {
    Play.Explode(true, double(X) + HitX, double(Y) + HitY);
    if (PatternIndex >= kWallLastPattern) {
      Play.Sound("woodbreak");
      Break();
      Play.Vars.Score += kWallScore;
    } else {
      SetPatternIndex(PatternIndex + ShotStrength(Play));
    }
  } else if (Is(Other, TSpriteKind::LastWall)) {
    Break();
  }
}

void TFortWall::Break() {
  Dead();
  ForgetFortPiece(Play.Fort, this);
}

// ---------------------------------------------------------------------------

TFortCannon::TFortCannon(TTideSprite* engine, TPlay& play, float X, float Y, double centre)
    : TSweepingGun(engine, play, X, Y, centre, kCannonRange, kCannonStepChoices, kCannonMinStep) {}

void TFortCannon::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  if (Is(Other, TSpriteKind::PlayerPula)) {
    Play.Explode(true, double(X) + HitX, double(Y) + HitY);
    Play.Vars.Score += kCannonScore;
    Fall();
  } else if (Is(Other, TSpriteKind::Player) && !Play.Invulnerable) {
    // Ramming a cannon wrecks it, at a price and with no score.
    Fall();
    if (Play.Player) Play.Player->TakeDamage(kCannonRamDamage);
  }
}

void TFortCannon::Fall() {
  Dead();
  ForgetFortPiece(Play.Fort, this);
}

// Each cannon points out of its corner of the courtyard.
TLeftPushka::TLeftPushka(TTideSprite* engine, TPlay& play, float X, float Y) : TFortCannon(engine, play, X, Y, 180) {}
TRightPushka::TRightPushka(TTideSprite* engine, TPlay& play, float X, float Y) : TFortCannon(engine, play, X, Y, 0) {}
TUpPushka::TUpPushka(TTideSprite* engine, TPlay& play, float X, float Y) : TFortCannon(engine, play, X, Y, -90) {}
TDownPushka::TDownPushka(TTideSprite* engine, TPlay& play, float X, float Y) : TFortCannon(engine, play, X, Y, 90) {}

// ---------------------------------------------------------------------------

void TPlay::BuildFort(double X, double Y) {
  const TFortPlan& p = kFortPlan;
  Fort.Back = Place<TFortBack>(*this, X, Y, p.Back);
  Fort.House = Place<TFortHouse>(*this, X, Y, p.House);
  Fort.UpCannon = Place<TUpPushka>(*this, X, Y, p.UpCannon);
  Fort.DownCannon = Place<TDownPushka>(*this, X, Y, p.DownCannon);
  Fort.LeftCannon = Place<TLeftPushka>(*this, X, Y, p.LeftCannon);
  Fort.RightCannon = Place<TRightPushka>(*this, X, Y, p.RightCannon);
  Fort.UpWall = Place<TUpWall>(*this, X, Y, p.UpWall);
  Fort.DownWall = Place<TDownWall>(*this, X, Y, p.DownWall);
  Fort.LeftWall = Place<TLeftWall>(*this, X, Y, p.LeftWall);
  Fort.RightWall = Place<TRightWall>(*this, X, Y, p.RightWall);
  Fort.Core = Place<TFortRound>(*this, X, Y, p.Core);

  const int32_t gunLevel = Player ? Player->FortGunLevel : 0;
  FortGunTurn = 1;
  const bool sweeping = gunLevel > 2;
  Fort.UpCannon->Sweeping = Fort.DownCannon->Sweeping = sweeping;
  Fort.LeftCannon->Sweeping = Fort.RightCannon->Sweeping = sweeping;
  Fort.FireTicks = 0;
  Fort.Active = true;
  Fort.GunLevel = gunLevel;
  Fort.GunAlive.fill(true);
}
