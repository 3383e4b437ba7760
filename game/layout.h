#pragma once
// The sea and the kill line below the screen.
#include "game/game_sprite.h"

// One of the three tiles of the sea band. The band keeps one offset (the
// play's SeaOffset) and every tile is placed from it at a whole pixel, exactly
// `Slot` tile heights above it, so the tiles always meet without a gap.
class TMore : public TGameSprite {
 public:
  TMore(TTideSprite* engine, TPlay& play, float X, int32_t Slot);
  const char* ClassName() const override { return "TMore"; }
  TSpriteKind Kind() const override { return TSpriteKind::More; }
  void DoMove(float MoveCount) override;

 private:
  // The tile's Y for the band's offset.
  double BandY() const;
  int32_t slot_;
  // Move passes this tile has taken part in; the band moves once per pass.
  int64_t moves_ = 0;
};

class TLastWall : public TGameSprite {
 public:
  TLastWall(TTideSprite* engine, TPlay& play, float Y);
  const char* ClassName() const override { return "TLastWall"; }
  TSpriteKind Kind() const override { return TSpriteKind::LastWall; }
  void DoCollision(TSprite*, int32_t, int32_t) override {}
  void DoMove(float) override {}
};
