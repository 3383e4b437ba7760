#pragma once
// A picture decoded from its file: 0xAARRGGBB pixels, row-major, top row first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace oil {

struct DecodedPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// No picture side may exceed this: larger ones are refused before anything
// is allocated (the largest texture the game needs is far below it).
constexpr int32_t kMaxPictureSide = 8192;

}  // namespace oil
