#pragma once
// The mega-fort at the end of every third level.
#include "game/game_sprite.h"

class TArc : public TGameSprite {
 public:
  TArc(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TArc"; }
  TSpriteKind Kind() const override { return TSpriteKind::Arc; }
};
