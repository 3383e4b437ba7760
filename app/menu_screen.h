#pragma once
// TMenuScreen: the picture sprite of every menu and dialog (backgrounds,
// titles, questions). It only carries a picture; it neither moves nor reacts
// to collisions.
#include <cstdint>
#include <string>

#include "engine/sprite/sprite.h"

class TImageListCollection;

class TMenuScreen : public TSprite {
 public:
  // Looks the picture up by ImageName in Images. A picture the archive lacks
  // is fatal to the image list; should the program go on anyway, the sprite
  // stays without an image and draws nothing.
  TMenuScreen(TTideSprite* engine, const TImageListCollection& Images, double X, double Y,
              int32_t Z, const std::string& ImageName, const std::string& Name, int32_t Alpha,
              bool Visible);

  const char* ClassName() const override { return "TMenuScreen"; }
};
