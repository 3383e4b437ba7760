/*
 * Declares a map sprite that starts fully transparent at depth 7000. It shows the given pattern of
 * its image at the given position and is sized to one tile when an image is given.
 */
#pragma once
// TMapPart: one quarter of the fortress treasure map on the stage-complete screen.
#include "engine/graphics/image_list_item.h"
#include "engine/sprite/sprite.h"

class TImageListItem;

class TMapPart : public TSprite {
 public:
  TMapPart(TTideSprite* engine, TImageListItem* image, double X, double Y, int32_t Pattern)
      : TSprite(engine) {
    SetImage(image);
    SetName("megafortminimap");
    Collisioned = true;
    PixelCheck = true;
    SetX(static_cast<float>(X));
    SetY(static_cast<float>(Y));
    SetZ(7000);
    SetAlpha(0);
    if (image) {
      SetWidth(image->TileWidth);
      SetHeight(image->TileHeight);
    }
    SetPatternIndex(Pattern);
  }
  const char* ClassName() const override { return "TMapPart"; }
};
