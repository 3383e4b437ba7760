/*
 * Helpers that size a sprite to its named picture and move it with the ship's scrolling each tick.
 */
#include "game/game_sprite.h"

#include "engine/graphics/image_list_item.h"
#include "game/play.h"

void TGameSprite::SetImageSized(const char* name) {
  TImageListItem* item = Play.Picture(name);
  SetImage(item);
  SetName(name);
  // An unknown picture leaves the size as it was.
  if (item) {
    SetWidth(item->TileWidth);
    SetHeight(item->TileHeight);
  }
}

void TGameSprite::LandDrift() {
  SetY(float(Y + Play.Speed() / 1.5));
  SetX(float(X + Play.ScrollX()));
}

void TGameSprite::ScrollSideways() { SetX(float(X + Play.ScrollX())); }
