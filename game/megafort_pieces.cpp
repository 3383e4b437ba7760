// The pieces of the mega-fort: how they scroll in and stop, what a hit does
// to them, and what they write for the dump.
#include <cmath>
#include <string>

#include "game/field_sink.h"
#include "game/megafort.h"
#include "game/play.h"
#include "game/player.h"

namespace {
// Sideways with the ship always; down with the land drift until the piece is
// `drop` below the fortress's resting line.
void DriftUntil(TGameSprite& piece, double drop) {
  piece.ScrollSideways();
  if (piece.Y < piece.Play.MegaFort.StopY + drop) piece.SetY(float(piece.Y + piece.Play.Speed() / 1.5));
}

void CollidesByPixel(TSprite& piece) {
  piece.Collisioned = true;
  piece.PixelCheck = true;
}

// Drops the record's entry for a piece that dies, and its alive flag.
template <class T, size_t N>
void ForgetSlot(std::array<T*, N>& slots, std::array<bool, N>& alive, int32_t index, const T* piece) {
  if (index < 0 || size_t(index) >= N || slots[size_t(index)] != piece) return;
  slots[size_t(index)] = nullptr;
  alive[size_t(index)] = false;
}

template <class T>
void Forget(T*& entry, const T* piece) {
  if (entry == piece) entry = nullptr;
}

// A muzzle flash or smoke: five patterns of this many ticks.
constexpr int32_t kFireFrameTicks = 10;
constexpr int32_t kFireLastPattern = 4;
// The gates step through their patterns at this interval and count as open
// once past this one.
constexpr int32_t kGatesStepTicks = 20;
constexpr int32_t kGatesLastClosedPattern = 2;
// The arrow blinks at this interval while the ship is below this line.
constexpr int32_t kArrowBlinkTicks = 30;
constexpr float kArrowShipBelowY = 200;
// Shots count on the wall body and on the gates' top rows only.
constexpr float kSideBodyRows = 200;
constexpr float kGatesTopRows = 50;
// The map piece is taken by a ship this close to it vertically.
constexpr float kMiniMapReach = 20;
}  // namespace

int32_t BulletPoints(const TPlay& play) { return play.Weapon == 2 ? 20 : 10; }

// Wall halves.

TMegaFortSide::TMegaFortSide(TTideSprite* engine, TPlay& play, float X, float Y, const char* image, const char* name)
    : TGameSprite(engine, play) {
  SetImageSized(image);
  SetName(name);
  SetX(X);
  SetY(Y);
  SetZ(80);
  CollidesByPixel(*this);
}

void TMegaFortSide::DoMove(float) { DriftUntil(*this, 0); }

void TMegaFortSide::DoCollision(TSprite* Other, int32_t, int32_t) {
  if (!Is(Other, TSpriteKind::PlayerPula) || !(Other->Y < Y + kSideBodyRows)) return;
  // Read the bullet before the damage: fires and explosions may follow.
  const double bx = Other->X, by = Other->Y;
  Damage(BulletPoints(Play));
  Play.Explode(true, bx, by);
}

TMegaFortLeftSide::TMegaFortLeftSide(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Image)
    : TMegaFortSide(engine, play, X, Y, ("megafortleftside" + std::to_string(Image)).c_str(), "megafortleftside") {}

void TMegaFortLeftSide::Damage(int32_t Points) { DamageLeftSide(Play, Points); }

void TMegaFortLeftSide::Dead() {
  Forget(Play.MegaFort.LeftSide, this);
  TGameSprite::Dead();
}

TMegaFortRightSide::TMegaFortRightSide(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Image)
    : TMegaFortSide(engine, play, X, Y, ("megafortrightside" + std::to_string(Image)).c_str(), "megafortrightside") {}

void TMegaFortRightSide::Damage(int32_t Points) { DamageRightSide(Play, Points); }

void TMegaFortRightSide::Dead() {
  Forget(Play.MegaFort.RightSide, this);
  TGameSprite::Dead();
}

// Gates.

TGates::TGates(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("gates1");
  SetName("megafortgates");
  SetX(X);
  SetY(Y);
  SetZ(100);
  CollidesByPixel(*this);
}

void TGates::DumpFields(TFieldSink& out) const {
  out.Field("Opening", Opening);
  out.Field("Ticks", Ticks);
}

void TGates::DoMove(float) {
  ScrollSideways();
  if (Y < Play.MegaFort.StopY + kGatesDrop)
    SetY(float(Y + Play.Speed() / 1.5));
  else if (Play.Player)
    Play.Player->Speed = 0;  // the ship stops in front of the fortress
  if (!Opening) return;
  if (PatternIndex > kGatesLastClosedPattern) {
    Opening = false;
    Play.MegaFort.GatesOpen = true;
  } else if (Ticks % kGatesStepTicks == 0) {
    SetPatternIndex(PatternIndex + 1);
    Ticks = 0;
  }
  ++Ticks;
}

void TGates::DoCollision(TSprite* Other, int32_t, int32_t) {
  if (Is(Other, TSpriteKind::PlayerPula) && Other->Y < Y + kGatesTopRows) Play.Explode(true, Other->X, Other->Y);
}

void TGates::Dead() {
  Forget(Play.MegaFort.Gates, this);
  TGameSprite::Dead();
}

// The arch and its top.

TArcUp::TArcUp(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("arcup");
  SetName("megafortarcup");
  SetX(X);
  SetY(Y);
  SetZ(150);
}

void TArcUp::DoMove(float) { DriftUntil(*this, kArcUpDrop); }

TArc::TArc(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("arc1");
  SetName("megafortarc");
  SetX(X);
  SetY(Y);
  SetZ(90);
  CollidesByPixel(*this);
}

void TArc::DumpFields(TFieldSink& out) const { out.Field("ArcUp", static_cast<const TSprite*>(ArcUp)); }

void TArc::DoMove(float) { DriftUntil(*this, kArcDrop); }

void TArc::DoCollision(TSprite* Other, int32_t, int32_t) {
  if (Is(Other, TSpriteKind::LastWall)) Dead();
}

void TArc::Dead() {
  Forget(Play.MegaFort.Arc, this);
  TGameSprite::Dead();
}

// The arrow under the open gates.

TMegaFortArrow::TMegaFortArrow(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("arrow");
  SetName("megafortarcup");
  SetX(X);
  SetY(Y);
  SetZ(90);
  SetAlpha(70);
  Visible = false;
}

void TMegaFortArrow::DumpFields(TFieldSink& out) const { out.Field("Ticks", Ticks); }

void TMegaFortArrow::DoMove(float) {
  DriftUntil(*this, kArrowDrop);
  if (Play.MegaFort.GatesOpen && Play.Player && Play.Player->Y > kArrowShipBelowY) {
    if (Ticks % kArrowBlinkTicks == 0) {
      Visible = !Visible;
      Ticks = 0;
    }
    ++Ticks;
  } else {
    Visible = false;
  }
}

void TMegaFortArrow::Dead() {
  Forget(Play.MegaFort.Arrow, this);
  TGameSprite::Dead();
}

// The treasure map piece.

TMegaFortMiniMap::TMegaFortMiniMap(TTideSprite* engine, TPlay& play, float X, float Y, int32_t MapIndex)
    : TGameSprite(engine, play), MapIndex(MapIndex) {
  SetImageSized("minimap");
  SetName("megafortminimap");
  SetX(X);
  SetY(Y);
  SetZ(90);
  SetPatternIndex(MapIndex);
  ScaleX = ScaleY = 0.5f;
  CollidesByPixel(*this);
}

void TMegaFortMiniMap::DumpFields(TFieldSink& out) const { out.Field("MapIndex", MapIndex); }

void TMegaFortMiniMap::DoMove(float) { DriftUntil(*this, kMiniMapDrop); }

void TMegaFortMiniMap::DoCollision(TSprite* Other, int32_t, int32_t) {
  if (!Is(Other, TSpriteKind::Player) || !(std::fabs(Other->Y - Y) < kMiniMapReach)) return;
  // Only from the play screen: a game lost earlier in this same collision
  // pass stays lost.
  if (Play.Vars.CurrentScreen != TScreenId::Play) return;
  Dead();
  // The stage is complete; the shell frees this piece on the way in.
  Play.Shell.EnterScreen(TScreenId::StageComplete);
}

void TMegaFortMiniMap::Dead() {
  Forget(Play.MegaFort.MiniMap, this);
  TGameSprite::Dead();
}

// Big guns.

TMegaFortGun::TMegaFortGun(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Index, int32_t GunKind)
    : TGameSprite(engine, play), GunKind(GunKind), Index(Index) {
  SetImageSized(GunKind == 1 ? "megafortgunleft" : "megafortgunright");
  SetName("megafort");
  SetX(X);
  SetY(Y);
  SetZ(200);
  SetAlpha(255);
  RotCenterX = RotCenterY = 0.5f;
  CollidesByPixel(*this);
}

void TMegaFortGun::DumpFields(TFieldSink& out) const {
  out.Field("Kind", GunKind);
  out.Field("Health", Health);
  out.Field("MaxHealth", MaxHealth);
  out.Field("AimAngle", AimAngle);
  out.Field("Index", Index);
}

void TMegaFortGun::DoMove(float) { LandDrift(); }

void TMegaFortGun::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  if (!Is(Other, TSpriteKind::PlayerPula)) return;
  Play.Explode(true, double(X) + HitX, double(Y) + HitY);
  DamageMegaFortGun(Play, *this, BulletPoints(Play));
}

void TMegaFortGun::Dead() {
  ForgetSlot(Play.MegaFort.Guns, Play.MegaFort.GunAlive, Index, this);
  TGameSprite::Dead();
}

// Small guns.

TMegaFortMiniGun::TMegaFortMiniGun(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Index)
    : TGameSprite(engine, play), Index(Index) {
  SetImageSized("fortminigun");
  SetName("megafortminigun");
  SetX(X);
  SetY(Y);
  SetZ(200);
  Step = (Play.Random(9) + 1) / 10.0;
  SetAlpha(255);
  RotCenterX = RotCenterY = 0.5f;
  CollidesByPixel(*this);
}

void TMegaFortMiniGun::DumpFields(TFieldSink& out) const {
  out.Field("Range", Range);
  out.Field("Step", Step);
  out.Field("Sweeping", Sweeping);
  out.Field("Health", Health);
  out.Field("MaxHealth", MaxHealth);
  out.Field("Index", Index);
}

void TMegaFortMiniGun::DoMove(float) {
  LandDrift();
  if (!Sweeping) return;
  // Swing to the end of the range, then back the other way.
  const double next = double(Angle) + Step;
  if (std::fabs(next) >= Range)
    Step = -Step;
  else
    Angle = float(next);
}

void TMegaFortMiniGun::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  if (!Is(Other, TSpriteKind::PlayerPula)) return;
  Play.Explode(true, double(X) + HitX, double(Y) + HitY);
  DamageMegaFortMiniGun(Play, *this, BulletPoints(Play));
}

void TMegaFortMiniGun::Dead() {
  ForgetSlot(Play.MegaFort.MiniGuns, Play.MegaFort.MiniGunAlive, Index, this);
  TGameSprite::Dead();
}

// Flashes and smoke.

TMegaFortFire::TMegaFortFire(TTideSprite* engine, TPlay& play, float X, float Y, float Angle, int32_t FireKind)
    : TGameSprite(engine, play) {
  SetImageSized(FireKind == 1 ? "shootfire" : "fortsmoke");
  SetName("shootfire");
  SetX(X);
  SetY(Y);
  SetZ(210);
  this->Angle = Angle;
  RotCenterX = RotCenterY = 0.5f;
}

void TMegaFortFire::DumpFields(TFieldSink& out) const { out.Field("Ticks", Ticks); }

void TMegaFortFire::DoMove(float) {
  LandDrift();
  ++Ticks;
  if (Ticks % kFireFrameTicks != 0) return;
  Ticks = 0;
  if (PatternIndex == kFireLastPattern) {
    Free();  // the engine keeps the memory until its pass ends
    return;
  }
  SetPatternIndex(PatternIndex + 1);
}
