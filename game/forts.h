#pragma once
// Shore forts, gun islands, their cannon balls, smoke and fires.
#include <cstdint>

#include "game/game_sprite.h"

class TFortPula : public TGameSprite {
 public:
  // Direction in degrees, mathematical sense (0 right, 90 up).
  TFortPula(TTideSprite* engine, TPlay& play, float X, float Y, double Speed, double Direction);
  const char* ClassName() const override { return "TFortPula"; }
  TSpriteKind Kind() const override { return TSpriteKind::FortPula; }
  double Speed = 0;
  double Direction = 0;
};

class TFire : public TGameSprite {
 public:
  TFire(TTideSprite* engine, TPlay& play, float X, float Y, bool Small);
  const char* ClassName() const override { return "TFire"; }
  TSpriteKind Kind() const override { return TSpriteKind::Fire; }
};
