#pragma once
// TGameSprite: what every sprite of the play shares: the play it belongs to,
// its class as a TSpriteKind, its fields for the dump, and the two ways the
// world scrolls it.
#include "engine/sprite/sprite.h"
#include "game/sprite_kind.h"

class TPlay;
class TFieldSink;

class TGameSprite : public TSprite {
 public:
  TGameSprite(TTideSprite* engine, TPlay& play) : TSprite(engine), Play(play) {}

  virtual TSpriteKind Kind() const = 0;
  // The sprite's own fields, for the harness dump.
  virtual void DumpFields(TFieldSink&) const {}

  // The picture of `name` with its tile size as the sprite's size.
  void SetImageSized(const char* name);
  // Sea and land: Y by the ship's Speed / 1.5, X by its ScrollX.
  void LandDrift();
  // X by the ship's ScrollX only.
  void ScrollSideways();

  TPlay& Play;
};

// The play class of any sprite; None for sprites that are not the play's.
inline TSpriteKind KindOf(const TSprite* sprite) {
  const auto* s = dynamic_cast<const TGameSprite*>(sprite);
  return s ? s->Kind() : TSpriteKind::None;
}
inline bool Is(const TSprite* sprite, TSpriteKind kind) { return KindOf(sprite) == kind; }
