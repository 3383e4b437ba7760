#pragma once
// The mega-fort at the end of every third level: two wall halves, the arch and
// its gates, big guns, small swinging guns, the blinking arrow, the treasure
// map piece behind the gates, and the flashes and smoke of its volleys.
//
// The pieces are owned by the sprite engine; the MegaFort record of the play
// points at them. A recorded piece that dies clears its own entry (and alive
// flag), so the record never points at a freed sprite.
//
//   megafort_layout.cpp   the per-level piece table
//   megafort_build.cpp    BuildMegaFort and the record's dump
//   megafort_pieces.cpp   the sprite classes: movement, hits, dumps
//   megafort_damage.cpp   wall and gun damage, the gates opening, fires
//   megafort_volleys.cpp  the volleys, the wall shots included
#include <cstdint>

#include "game/game_sprite.h"

// The pieces come to rest at these distances below the record's StopY (the
// wall halves at StopY itself); the builder places them at the same
// distances below the fortress top.
constexpr double kGatesDrop = 173;
constexpr double kArcDrop = 115;
constexpr double kArcUpDrop = 124;
constexpr double kMiniMapDrop = 50;
constexpr double kArrowDrop = 270;
// The last damage stage of a wall half (its rubble); the gates open only
// when both halves show it.
constexpr int32_t kLastSideStage = 5;

// What the two wall halves share: they stop at StopY, and a bullet in the
// wall body (the top 200 rows) damages the half and explodes.
class TMegaFortSide : public TGameSprite {
 public:
  TMegaFortSide(TTideSprite* engine, TPlay& play, float X, float Y, const char* image, const char* name);
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;

 protected:
  virtual void Damage(int32_t Points) = 0;
};

class TMegaFortLeftSide : public TMegaFortSide {
 public:
  // Image 1 … 4: the fortress of level 3, 6, 9, 12.
  TMegaFortLeftSide(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Image);
  const char* ClassName() const override { return "TMegaFortLeftSide"; }
  TSpriteKind Kind() const override { return TSpriteKind::MegaFortLeftSide; }
  void Dead() override;

 protected:
  void Damage(int32_t Points) override;
};

class TMegaFortRightSide : public TMegaFortSide {
 public:
  TMegaFortRightSide(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Image);
  const char* ClassName() const override { return "TMegaFortRightSide"; }
  TSpriteKind Kind() const override { return TSpriteKind::MegaFortRightSide; }
  void Dead() override;

 protected:
  void Damage(int32_t Points) override;
};

class TGates : public TGameSprite {
 public:
  TGates(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TGates"; }
  TSpriteKind Kind() const override { return TSpriteKind::Gates; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  void Dead() override;
  bool Opening = false;
  int32_t Ticks = 0;
};

// The upper part of the arch, drawn over the ship.
class TArcUp : public TGameSprite {
 public:
  TArcUp(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TArcUp"; }
  TSpriteKind Kind() const override { return TSpriteKind::ArcUp; }
  void DoMove(float MoveCount) override;
};

class TArc : public TGameSprite {
 public:
  TArc(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TArc"; }
  TSpriteKind Kind() const override { return TSpriteKind::Arc; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  void Dead() override;
  TArcUp* ArcUp = nullptr;
};

class TMegaFortArrow : public TGameSprite {
 public:
  TMegaFortArrow(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TMegaFortArrow"; }
  TSpriteKind Kind() const override { return TSpriteKind::MegaFortArrow; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void Dead() override;
  int32_t Ticks = 0;
};

class TMegaFortMiniMap : public TGameSprite {
 public:
  TMegaFortMiniMap(TTideSprite* engine, TPlay& play, float X, float Y, int32_t MapIndex);
  const char* ClassName() const override { return "TMegaFortMiniMap"; }
  TSpriteKind Kind() const override { return TSpriteKind::MegaFortMiniMap; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  void Dead() override;
  int32_t MapIndex = 0;
};

class TMegaFortGun : public TGameSprite {
 public:
  // GunKind 1: a gun of the left half, 2: of the right half.
  TMegaFortGun(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Index, int32_t GunKind);
  const char* ClassName() const override { return "TMegaFortGun"; }
  TSpriteKind Kind() const override { return TSpriteKind::MegaFortGun; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  void Dead() override;
  int32_t GunKind = 1;
  int32_t Health = 0;
  int32_t MaxHealth = 0;
  double AimAngle = -90.0;
  int32_t Index = 0;
};

class TMegaFortMiniGun : public TGameSprite {
 public:
  TMegaFortMiniGun(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Index);
  const char* ClassName() const override { return "TMegaFortMiniGun"; }
  TSpriteKind Kind() const override { return TSpriteKind::MegaFortMiniGun; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  void Dead() override;
  double Range = 50.0;
  double Step = 0;
  bool Sweeping = true;
  int32_t Health = 0;
  int32_t MaxHealth = 0;
  int32_t Index = 0;
};

// A muzzle flash (kind 1) or big-gun smoke (kind 2): five frames of ten
// ticks, then it frees itself.
class TMegaFortFire : public TGameSprite {
 public:
  TMegaFortFire(TTideSprite* engine, TPlay& play, float X, float Y, float Angle, int32_t FireKind);
  const char* ClassName() const override { return "TMegaFortFire"; }
  TSpriteKind Kind() const override { return TSpriteKind::MegaFortFire; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 0;
};

// The shared routines of the fortress (megafort_damage.cpp). Points are the
// bullet's: 20 while the ship carries weapon 2, else 10.
void DamageLeftSide(TPlay& play, int32_t Points);
void DamageRightSide(TPlay& play, int32_t Points);
void DamageMegaFortGun(TPlay& play, TMegaFortGun& Gun, int32_t Points);
void DamageMegaFortMiniGun(TPlay& play, TMegaFortMiniGun& Gun, int32_t Points);
// Opens the gates once every gun is gone and both halves lie in rubble.
void CheckGatesOpen(TPlay& play);
// A burning fire on the walls.
void SpawnFire(TPlay& play, bool Small, double X, double Y);
// The points a bullet of the ship deals now.
int32_t BulletPoints(const TPlay& play);
