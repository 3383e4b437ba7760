// Enemy ships: their sailing, guns, damage and collisions, with the wake that
// follows each, the muzzle flashes of their shots and the chests they leave.
#include <cmath>

#include "engine/graphics/image_list_item.h"
#include "engine/sprite/tide_sprite.h"
#include "game/enemies.h"
#include "game/field_sink.h"
#include "game/forts.h"
#include "game/play.h"
#include "game/player.h"

namespace {

struct TShipKindInfo {
  const char* Image;
  int32_t Health;
  int32_t Reward;
  // The ship fires once Ticks is above this; 0 for a boat, which never does.
  int32_t FireAfter;
};

// Kinds 1..4; entry 0 is unused.
constexpr TShipKindInfo kShipKinds[5] = {
    {"enemyship1", 0, 0, 0},
    {"enemyship1", 30, 100, 150},
    {"enemyship2", 50, 150, 100},
    {"enemyship3", 70, 200, 90},
    {"boat", 10, 20, 0},
};

const TShipKindInfo& KindInfo(int32_t kind) { return kShipKinds[kind >= 1 && kind <= 4 ? kind : 4]; }

// One gun: where its ball and flash leave, relative to the ship's top-left.
struct TGun {
  int32_t BallX, BallY;
  double Direction;  // mathematical sense: -90 is straight down the screen
  int32_t FlashX, FlashY;
  float FlashAngle;  // 180 bursts straight down
};

// The brig's two bow chasers, by AltGun.
constexpr TGun kBrigGuns[2] = {
    {82, 112, -85, 79, 110, 150},
    {32, 112, -100, 25, 110, -150},
};
// The frigate's fan, by FanIndex 1..4, from its right to its left.
constexpr TGun kFanGuns[4] = {
    {67, 94, -60, 82, 118, 150},
    {57, 110, -75, 65, 124, 170},
    {32, 110, -105, 33, 124, -170},
    {20, 94, -120, 24, 118, -150},
};
// The man-of-war's two forward guns, by AltGun.
constexpr TGun kManOfWarGuns[2] = {
    {65, 138, -87, 65, 138, 180},
    {27, 138, -93, 27, 138, 180},
};

constexpr double kBallSpeed = 2.0;
// A ship within this of the player's column (right edge to right edge) is
// lined up: it weaves and fires.
constexpr double kLinedUpRange = 100.0;
// Past this Y the ship has left the bottom of the screen.
constexpr float kBottomY = 600;

// Damage to an enemy ship.
constexpr int32_t kRamDamage = 100;         // rammed by the player or another ship
constexpr int32_t kGroundDamage = 300;      // run onto an island or a fort
constexpr int32_t kLeaveDamage = 200;       // off the bottom
constexpr int32_t kPlainShotDamage = 10;    // the plain cannons, prize weapons 1 and 2, a mine
constexpr int32_t kHeavyShotDamage = 20;    // prize weapon 3
constexpr int32_t kHeavyWeapon = 2;
// What ramming an enemy ship costs the player.
constexpr int32_t kRamCost = 30;

}  // namespace

// ---------------------------------------------------------------------------
// TEnemyShip

TEnemyShip::TEnemyShip(TTideSprite* engine, TPlay& play, float X, float Y, int32_t ShipKind, int32_t Slot)
    : TGameSprite(engine, play), ShipKind(ShipKind), Slot(Slot) {
  const TShipKindInfo& info = KindInfo(ShipKind);
  Reward = info.Reward;
  Health = info.Health;
  if (ShipKind == 3 || ShipKind == 4) FanIndex = 0;
  Speed = Play.Random(30) / 100.0 + 0.1 + 1.0 / 3.0;
  SetImageSized(info.Image);
  SetPatternIndex(0);
  SetZ(120);
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  Wake = Play.Devices.Sprites.Make<TEnemyShleif>(Play, WakeX(), WakeY());
}

float TEnemyShip::WakeX() const {
  const int32_t tileWidth = Image ? Image->TileWidth : Width;
  return X + float(tileWidth / 2 - 50);
}

bool TEnemyShip::LinedUp() const {
  const TPlayer* player = Play.Player;
  if (!player) return false;
  return std::fabs(double(X) + Width - player->X - player->Width) < kLinedUpRange;
}

void TEnemyShip::DoMove(float) {
  // A ship sunk earlier this tick waits for the Dead pass: a wreck neither
  // sails nor fires.
  if (Deaded) return;
  SetY(float(Y + Speed));
  if (ShipKind == 2 && LinedUp()) {
    SetX(float(X + SideStep));
    SideTotal += SideStep;
    if (std::fabs(SideTotal) >= SideRange) SideStep = -SideStep;
  } else if (ShipKind == 3 && Play.Player) {
    const TPlayer& player = *Play.Player;
    const bool rightOfPlayer = X + float(Width / 2) >= player.X + float(player.Width / 2);
    SetX(float(X + (rightOfPlayer ? -0.1 : 0.1)));
  }
  if (ShipKind >= 1 && ShipKind <= 3) {
    if (Ticks > KindInfo(ShipKind).FireAfter && Play.Random(100) > 60 && LinedUp()) {
      Fire();
      Ticks = 0;
    }
  }
  SetX(float(X + Play.ScrollX()));
  if (Wake) {
    Wake->SetX(WakeX());
    Wake->SetY(WakeY());
  }
  // Off the bottom it sinks unseen: the explosion needs it on the screen.
  if (Y > kBottomY) Hurt(kLeaveDamage);
  ++Ticks;
}

void TEnemyShip::Fire() {
  Play.Sound("enemyshot");
  const TGun* gun = nullptr;
  bool leftSide = false;
  int32_t index = 0;
  switch (ShipKind) {
    case 1:
      gun = &kBrigGuns[AltGun ? 1 : 0];
      leftSide = AltGun;
      AltGun = !AltGun;
      break;
    case 2:
      if (FanIndex < 1 || FanIndex > 4) FanIndex = 1;
      gun = &kFanGuns[FanIndex - 1];
      index = FanIndex;
      leftSide = FanIndex >= 3;
      if (FanIndex == 1) {
        FanStep = 1;
        FanIndex = 2;
      } else if (FanIndex == 4) {
        FanStep = -1;
        FanIndex = 3;
      } else {
        FanIndex += FanStep;
      }
      break;
    case 3:
      gun = &kManOfWarGuns[AltGun ? 1 : 0];
      leftSide = AltGun;
      AltGun = !AltGun;
      break;
    default:
      return;
  }
  TTideSprite& sprites = Play.Devices.Sprites;
  sprites.Make<TFortPula>(Play, X + float(gun->BallX), Y + float(gun->BallY), kBallSpeed, gun->Direction);
  sprites.Make<TEnemyShipFire>(Play, X + float(gun->FlashX), Y + float(gun->FlashY), gun->FlashAngle, Speed,
                               leftSide, index);
}

void TEnemyShip::Hurt(int32_t Amount) {
  // A ship sinks once: whatever else hits the wreck this tick changes nothing.
  if (Deaded) return;
  if (Health - Amount >= 1) {
    Health -= Amount;
    return;
  }
  if (X > 0 && X < 800 && Y > 0 && Y < 600) {
    Play.Explode(false, double(X) + Width / 2, double(Y) + Height / 2);
    Play.Sound("woodbreak");
  }
  if (Wake) Wake->Dead();
  Dead();
  if (Play.Player) --Play.Player->ShipCount;
  if (Slot >= 0 && Slot < int32_t(Play.EnemyShips.size())) {
    TEnemyShipSlot& slot = Play.EnemyShips[size_t(Slot)];
    // The slot forgets the ship, which the engine frees in the next Dead
    // pass; a slot that already holds another ship is left alone.
    if (slot.Ship == this || slot.Ship == nullptr) slot = {};
  }
}

void TEnemyShip::DropChest() {
  const TImageListItem* chest = Play.Picture("sunduk");
  const int32_t chestWidth = chest ? chest->TileWidth : 0;
  const int32_t chestHeight = chest ? chest->TileHeight : 0;
  Play.Devices.Sprites.Make<TSunduk>(Play, X + float(Width / 2 - chestWidth / 2),
                                     Y + float(Height / 2 - chestHeight / 2), Reward);
}

void TEnemyShip::DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) {
  const double hitX = double(X) + HitX;
  const double hitY = double(Y) + HitY;
  switch (KindOf(Other)) {
    case TSpriteKind::Player:
      // Ramming costs the player but still pays the chest; nothing happens
      // while the player can't be hurt.
      if (Play.Invulnerable) return;
      DropChest();
      static_cast<TPlayer*>(Other)->TakeDamage(kRamCost);
      Hurt(kRamDamage);
      Play.Explode(false, hitX, hitY);
      return;
    case TSpriteKind::EnemyShip:
      Hurt(kRamDamage);
      return;
    case TSpriteKind::PlayerPula: {
      // The chest comes with the hit that sinks the ship.
      const int32_t damage = Play.Weapon == kHeavyWeapon ? kHeavyShotDamage : kPlainShotDamage;
      if (Health <= damage) DropChest();
      Hurt(damage);
      Play.Explode(true, hitX, hitY);
      return;
    }
    case TSpriteKind::Bomb:
      Hurt(kPlainShotDamage);
      return;
    case TSpriteKind::Ostrov:
    case TSpriteKind::IslandRound:
    case TSpriteKind::FortRound:
      Hurt(kGroundDamage);
      return;
    default:
      return;
  }
}

void TEnemyShip::DumpFields(TFieldSink& out) const {
  out.Field("Reward", Reward);
  out.Field("AltGun", AltGun);
  out.Field("Health", Health);
  out.Field("Kind", ShipKind);
  out.Field("Ticks", Ticks);
  out.Field("FanIndex", FanIndex);
  out.Field("FanStep", FanStep);
  out.Field("SideStep", SideStep);
  out.Field("SideTotal", SideTotal);
  out.Field("SideRange", SideRange);
  out.Field("Speed", Speed);
  out.Field("Slot", Slot);
  out.Field("Wake", static_cast<const TSprite*>(Wake));
}

// ---------------------------------------------------------------------------
// TEnemyShleif

TEnemyShleif::TEnemyShleif(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("shleif");
  SetName("enemyshleif");
  SetZ(50);
  SetAlpha(50);
  RotCenterX = RotCenterY = 0.5f;
  Angle = 180;
  SetPatternIndex(0);
  SetX(X);
  SetY(Y);
}

void TEnemyShleif::DoMove(float) {
  // Three foam shapes, one every 20 ticks; the ship places the wake.
  if (Ticks % 20 == 0) {
    Ticks = 0;
    SetPatternIndex(PatternIndex >= 2 ? 0 : PatternIndex + 1);
  }
  ++Ticks;
}

void TEnemyShleif::DumpFields(TFieldSink& out) const { out.Field("Ticks", Ticks); }

// ---------------------------------------------------------------------------
// TEnemyShipFire

TEnemyShipFire::TEnemyShipFire(TTideSprite* engine, TPlay& play, float X, float Y, float Angle, double DriftY,
                               bool Side, int32_t Index)
    : TGameSprite(engine, play), Index(Index), Side(Side), DriftY(DriftY) {
  SetImageSized("shootfire");
  SetName("shootfire1");
  SetPatternIndex(0);
  RotCenterX = RotCenterY = 0.5f;
  SetZ(120);
  this->Angle = Angle;
  SetX(X);
  SetY(Y);
}

void TEnemyShipFire::DoMove(float) {
  ++Ticks;
  SetY(float(Y + DriftY));
  // Spark, flash, flash and smoke, puff, wisp: ten ticks each.
  if (Ticks % 10 == 0) {
    Ticks = 0;
    if (PatternIndex >= 4) Dead();
    else SetPatternIndex(PatternIndex + 1);
  }
  SetX(float(X + Play.ScrollX()));
}

void TEnemyShipFire::DumpFields(TFieldSink& out) const {
  out.Field("Ticks", Ticks);
  out.Field("Index", Index);
  out.Field("Side", Side);
  out.Field("DriftY", DriftY);
}

// ---------------------------------------------------------------------------
// TSunduk

TSunduk::TSunduk(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Value)
    : TGameSprite(engine, play), Value(Value) {
  SetImageSized("sunduk");
  SetPatternIndex(0);
  SetZ(130);
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
}

void TSunduk::DoMove(float) {
  // A chest floats slowly down whatever the world's speed; one dropped above
  // the top of the screen is lost.
  SetY(float(Y + 0.4));
  SetX(float(X + Play.ScrollX()));
  if (Y < 0) Dead();
}

void TSunduk::DoCollision(TSprite* Other, int32_t, int32_t) {
  switch (KindOf(Other)) {
    case TSpriteKind::Player:
      Play.Sound("takeit");
      Play.Vars.Score += Value;
      Dead();
      return;
    case TSpriteKind::IslandBack:
    case TSpriteKind::FortBack:
    case TSpriteKind::LastWall:
      Dead();
      return;
    default:
      return;
  }
}

void TSunduk::DumpFields(TFieldSink& out) const { out.Field("Value", Value); }
