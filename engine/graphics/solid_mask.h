#pragma once
// Which texels of a picture are solid: those the texture keeps non-zero once
// the colour key has cleared its colour. The pixel-exact collision test reads
// nothing else of a picture, so this is all that stays on the CPU.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/colors.h"
#include "engine/graphics/decoded_picture.h"

// The colour key a texture is made with: when On, texels of exactly this RGB
// become transparent black.
struct TColorKey {
  bool On = false;
  uint32_t Rgb = 0;  // 0x00RRGGBB

  // The texel the texture holds for a picture pixel.
  uint32_t Apply(uint32_t pixel) const { return On && (pixel & 0xFFFFFF) == Rgb ? 0 : pixel; }
  bool operator==(const TColorKey& other) const {
    return On == other.On && (!On || Rgb == other.Rgb);
  }
  // The key of an image: its Transparent flag and TransparentColor (a
  // platform colour, system colours included).
  static TColorKey Of(bool transparent, uint32_t transparentColor) {
    return TColorKey{transparent, ColorToARGB(static_cast<int32_t>(transparentColor), 0) & 0xFFFFFF};
  }
};

struct TSolidMask {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Solid;  // row-major, top row first; 1 solid, 0 empty

  bool Empty() const { return Width <= 0 || Height <= 0; }

  static TSolidMask Of(const oil::DecodedPicture& picture, const TColorKey& key) {
    TSolidMask mask;
    if (picture.Empty()) return mask;
    mask.Width = picture.Width;
    mask.Height = picture.Height;
    mask.Solid.resize(picture.Pixels.size());
    for (size_t i = 0; i < picture.Pixels.size(); ++i) mask.Solid[i] = key.Apply(picture.Pixels[i]) != 0;
    return mask;
  }
};
