// The gun island: its ground (a row of the layout), its hit area, its guns,
// and how BuildIsland lays them out.
#include "engine/sprite/tide_sprite.h"
#include "game/field_sink.h"
#include "game/effects.h"
#include "game/forts.h"
#include "game/layout.h"
#include "game/play.h"
#include "game/player.h"

namespace {

struct TOffset {
  double X, Y;
};

// From the island's (X, Y) = the ground's top-left.
constexpr TOffset kIslandCoreAt{50, 50};
// Gun i + 1 of an island of type t stands at kIslandGuns[t - 1].At[i].
struct TIslandGunPlan {
  int32_t Count;
  TOffset At[3];
};
constexpr TIslandGunPlan kIslandGuns[3] = {
    {1, {{100, 120}}},
    {2, {{60, 120}, {130, 120}}},
    {3, {{60, 80}, {75, 175}, {135, 126}}},
};

constexpr int32_t kIslandRamDamage = 30;
// Island guns point down and swing up to 90 degrees either way, stepping
// Random(5) / 10 degrees a tick (0 .. 0.4; some never move).
constexpr double kIslandGunCentre = 90;
constexpr double kIslandGunRange = 90;
constexpr int32_t kIslandGunStepChoices = 5;
constexpr double kIslandGunMinStep = 0;
constexpr int32_t kIslandGunScore = 15;

bool IsMegaFortSide(const TSprite* other) {
  return Is(other, TSpriteKind::MegaFortLeftSide) || Is(other, TSpriteKind::MegaFortRightSide);
}

}  // namespace

// ---------------------------------------------------------------------------

TIslandBack::TIslandBack(TTideSprite* engine, TPlay& play, float X, float Y, double StartY)
    : TGameSprite(engine, play), StartY(StartY) {
  SetImageSized("ostrovbok");
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(50);
}

void TIslandBack::DumpFields(TFieldSink& out) const {
  out.Field("Hit", Hit);
  out.Field("StartY", StartY);
}

void TIslandBack::DoMove(float) { LandDrift(); }

void TIslandBack::DoCollision(TSprite* Other, int32_t, int32_t) {
  if (Is(Other, TSpriteKind::LastWall)) {
    // Drifted off the bottom: its row is laid again, which may be a new
    // gun island at once.
    if (Play.Island.Back == this) Play.Island.Active = false;
    Play.SpawnRow(RecycledRowY(Play, StartY, Y));
    Sink();
  } else if (IsMegaFortSide(Other)) {
    // Crushed by the mega-fort: no new row.
    if (Play.Island.Back == this) Play.Island.Active = false;
    Sink();
  }
}

void TIslandBack::Sink() {
  Dead();
  if (Play.Island.Back == this) Play.Island.Back = nullptr;
}

// ---------------------------------------------------------------------------

TIslandRound::TIslandRound(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("islandround");
  Collisioned = PixelCheck = true;
  Visible = false;
  SetX(X);
  SetY(Y);
  SetZ(45);
}

void TIslandRound::DoMove(float) { LandDrift(); }

void TIslandRound::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  TIslandGroup& island = Play.Island;
  if (Is(Other, TSpriteKind::Player) && !Play.Invulnerable) {
    // The island rams the ship once.
    TIslandBack* back = island.Core == this ? island.Back : nullptr;
    if (!back || back->Hit) return;
    back->Hit = true;
    Play.Explode(false, double(X) + HitX, double(Y) + HitY);
    if (!Play.Player) return;
    Play.Player->TakeDamage(kIslandRamDamage);
    Play.Invulnerable = true;
    if (Play.Player) Play.Player->BlinkTicks = 1;
  } else if (IsMegaFortSide(Other)) {
    Sink(false);
  } else if (Is(Other, TSpriteKind::LastWall)) {
    Sink(true);
  }
}

// The hit area goes, and with it (at the kill line) the guns still standing
// on this island.
void TIslandRound::Sink(bool withGuns) {
  Dead();
  const std::array<TIslandPushka*, 3> guns = guns_;
  guns_.fill(nullptr);
  for (TIslandPushka* gun : guns) {
    if (!gun) continue;
    gun->core_ = nullptr;
    if (withGuns) gun->Fall();
  }
  if (Play.Island.Core == this) Play.Island.Core = nullptr;
}

// ---------------------------------------------------------------------------

TIslandPushka::TIslandPushka(TTideSprite* engine, TPlay& play, float X, float Y, int32_t GunNumber)
    : TSweepingGun(engine, play, X, Y, kIslandGunCentre, kIslandGunRange, kIslandGunStepChoices, kIslandGunMinStep),
      GunNumber(GunNumber) {
  SetName("islandpushki");
}

void TIslandPushka::DumpFields(TFieldSink& out) const {
  out.Field("GunNumber", GunNumber);
  TSweepingGun::DumpFields(out);
}

// Island guns ignore the ship's ram: only bullets, the kill line and the
// mega-fort's walls remove them.
void TIslandPushka::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  if (Is(Other, TSpriteKind::PlayerPula)) {
    Play.Explode(true, double(X) + HitX, double(Y) + HitY);
    Play.Vars.Score += kIslandGunScore;
    Fall();
  } else if (Is(Other, TSpriteKind::LastWall) || IsMegaFortSide(Other)) {
    Fall();
  }
}

void TIslandPushka::Fall() {
  Dead();
  const size_t slot = size_t(GunNumber - 1);
  if (core_) {
    core_->guns_[slot] = nullptr;
    core_ = nullptr;
  }
  TIslandGroup& island = Play.Island;
  if (slot < island.Guns.size() && island.Guns[slot] == this) {
    island.Guns[slot] = nullptr;
    island.GunAlive[slot] = false;
  }
}

// ---------------------------------------------------------------------------

void TPlay::BuildIsland(int32_t GunType, double X, double Y) {
  TTideSprite& sprites = Devices.Sprites;
  // Whatever the last island left in the record is not this island's.
  Island.Guns.fill(nullptr);
  Island.GunAlive.fill(false);
  Island.Back = sprites.Make<TIslandBack>(*this, float(X), float(Y), Y);
  TIslandRound* core = sprites.Make<TIslandRound>(*this, float(X + kIslandCoreAt.X), float(Y + kIslandCoreAt.Y));
  Island.Core = core;
  const int32_t gunCount = GunType >= 1 && GunType <= 3 ? kIslandGuns[GunType - 1].Count : 0;
  const bool sweeping = Player && Player->IslandGunLevel > 2;
  for (int32_t i = 0; i < gunCount; ++i) {
    const TOffset at = kIslandGuns[GunType - 1].At[i];
    TIslandPushka* gun = sprites.Make<TIslandPushka>(*this, float(X + at.X), float(Y + at.Y), i + 1);
    gun->Sweeping = sweeping;
    gun->core_ = core;
    core->guns_[size_t(i)] = gun;
    Island.Guns[size_t(i)] = gun;
    Island.GunAlive[size_t(i)] = true;
  }
  Island.Active = true;
  IslandGunTurn = 1;
  Island.FireTicks = 0;
}
