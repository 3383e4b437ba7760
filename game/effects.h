#pragma once
// The row objects between forts (mines and small islands), the prizes that
// shot mines leave, and explosions.
#include <cstdint>

#include "game/game_sprite.h"

// A floating mine. It is laid under water, surfaces as it drifts past
// SurfaceY near the top of the screen, and rocks on the swell.
class TBomb : public TGameSprite {
 public:
  TBomb(TTideSprite* engine, TPlay& play, double Y);
  const char* ClassName() const override { return "TBomb"; }
  TSpriteKind Kind() const override { return TSpriteKind::Bomb; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  int32_t Ticks = 0;
  double StartY = 0;
  int32_t SurfaceY = 0;
  bool Surfacing = false;

 private:
  // The mine's centre: explosions start there.
  double CentreX() const;
  double CentreY() const;
  // Lays the row that replaces this one.
  void Recycle();
};

// A small island. Its rocky top hurts the ship once; its beach does not.
class TOstrov : public TGameSprite {
 public:
  TOstrov(TTideSprite* engine, TPlay& play, double Y);
  const char* ClassName() const override { return "TOstrov"; }
  TSpriteKind Kind() const override { return TSpriteKind::Ostrov; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  double StartY = 0;
  bool Hit = false;  // it has already rammed the ship
};

// The prize kinds, as DropPrize draws them.
enum : int32_t {
  kPrizDoubleShot = 1,
  kPrizRapidFire = 2,
  kPrizRum = 3,
  kPrizHeavyShot = 4,
  kPrizHeart = 5,
  kPrizLife = 6,
  kPrizMoney = 7,
};

// A floating prize; the ship takes it by touching it.
class TPriz : public TGameSprite {
 public:
  TPriz(TTideSprite* engine, TPlay& play, float X, float Y, int32_t PrizKind);
  const char* ClassName() const override { return "TPriz"; }
  TSpriteKind Kind() const override { return TSpriteKind::Priz; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  int32_t PrizKind = 0;
  int32_t Ticks = 0;

 private:
  // What the prize does for the ship.
  void Apply();
};

class TExplosion : public TGameSprite {
 public:
  // Size 1 is the small explosion of a shot, 2 the big one.
  TExplosion(TTideSprite* engine, TPlay& play, double X, double Y, int32_t Size);
  const char* ClassName() const override { return "TExplosion"; }
  TSpriteKind Kind() const override { return TSpriteKind::Explosion; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  int32_t Ticks = 1;
};

// The prize kind that a draw r of Random(800) gives.
int32_t PrizKindOfDraw(int32_t r);

// New Y of the row that replaces one that ends at `y` after being laid at
// `startY`: one full cycle behind.
double RecycledRowY(const TPlay& play, double startY, double y);
