#pragma once
// The sea and the kill line below the screen.
#include "game/game_sprite.h"

class TMore : public TGameSprite {
 public:
  TMore(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TMore"; }
  TSpriteKind Kind() const override { return TSpriteKind::More; }
  void DoMove(float MoveCount) override;
};

class TLastWall : public TGameSprite {
 public:
  TLastWall(TTideSprite* engine, TPlay& play, float Y);
  const char* ClassName() const override { return "TLastWall"; }
  TSpriteKind Kind() const override { return TSpriteKind::LastWall; }
  void DoCollision(TSprite*, int32_t, int32_t) override {}
  void DoMove(float) override {}
};
