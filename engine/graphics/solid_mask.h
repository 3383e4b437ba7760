#pragma once
// Which texels of a picture are solid: those the texture keeps non-zero once
// the colour key has cleared its colour. The pixel-exact collision test reads
// nothing else of a picture, so this is all that stays on the CPU.
#include <algorithm>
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
  // One bit per texel, row-major, top row first: texel i is bit i % 64 of
  // word i / 64; 1 solid, 0 empty.
  std::vector<uint64_t> Bits;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  bool Solid(int32_t x, int32_t y) const { return SolidAt(Bits.data(), int64_t(y) * Width + x); }
  static bool SolidAt(const uint64_t* bits, int64_t i) { return (bits[i >> 6] >> (i & 63)) & 1; }

  static TSolidMask Of(const oil::DecodedPicture& picture, const TColorKey& key) {
    TSolidMask mask;
    if (picture.Empty()) return mask;
    mask.Width = picture.Width;
    mask.Height = picture.Height;
    const size_t count = picture.Pixels.size();
    mask.Bits.resize((count + 63) / 64);
    for (size_t word = 0; word < mask.Bits.size(); ++word) {
      const size_t first = word * 64, last = std::min(count, first + 64);
      uint64_t bits = 0;
      for (size_t i = first; i < last; ++i) bits |= uint64_t(key.Apply(picture.Pixels[i]) != 0) << (i - first);
      mask.Bits[word] = bits;
    }
    return mask;
  }
};
