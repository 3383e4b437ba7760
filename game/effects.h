#pragma once
// The row objects between forts (mines and small islands), the prizes that
// shot mines leave, and explosions.
#include <cstdint>

#include "game/game_sprite.h"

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
};

class TOstrov : public TGameSprite {
 public:
  TOstrov(TTideSprite* engine, TPlay& play, double Y);
  const char* ClassName() const override { return "TOstrov"; }
  TSpriteKind Kind() const override { return TSpriteKind::Ostrov; }
  void DumpFields(TFieldSink& out) const override;
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  double StartY = 0;
  bool Hit = false;
};

class TPriz : public TGameSprite {
 public:
  TPriz(TTideSprite* engine, TPlay& play, float X, float Y, int32_t PrizKind);
  const char* ClassName() const override { return "TPriz"; }
  TSpriteKind Kind() const override { return TSpriteKind::Priz; }
  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Other, int32_t HitX, int32_t HitY) override;
  int32_t Ticks = 0;
};

class TExplosion : public TGameSprite {
 public:
  TExplosion(TTideSprite* engine, TPlay& play, float X, float Y, int32_t Size);
  const char* ClassName() const override { return "TExplosion"; }
  TSpriteKind Kind() const override { return TSpriteKind::Explosion; }
  void DoMove(float MoveCount) override;
  int32_t Ticks = 1;
};

// New Y of the row that replaces one that ends at `y` after being laid at
// `startY`: one full cycle behind.
double RecycledRowY(const TPlay& play, double startY, double y);
