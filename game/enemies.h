#pragma once
// Enemy ships and sea life.
#include <cstdint>

#include "game/game_sprite.h"

class TEnemyShip : public TGameSprite {
 public:
  TEnemyShip(TTideSprite* engine, TPlay& play, float X, float Y, int32_t ShipKind, int32_t Slot);
  const char* ClassName() const override { return "TEnemyShip"; }
  TSpriteKind Kind() const override { return TSpriteKind::EnemyShip; }
  int32_t ShipKind = 0;
  int32_t Slot = 0;
};

class TFish : public TGameSprite {
 public:
  TFish(TTideSprite* engine, TPlay& play);
  const char* ClassName() const override { return "TFish"; }
  TSpriteKind Kind() const override { return TSpriteKind::Fish; }
};

class TPtitsa : public TGameSprite {
 public:
  TPtitsa(TTideSprite* engine, TPlay& play, float X, float Y);
  const char* ClassName() const override { return "TPtitsa"; }
  TSpriteKind Kind() const override { return TSpriteKind::Ptitsa; }
};
