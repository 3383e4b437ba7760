#pragma once
// Where a picture's texels show, worked out once when they are written. The
// drawing device uses it to leave out what would change no pixel (a fully
// transparent texel blended over a pixel leaves it as it was) and to draw a
// large opaque interior without blending, which the software renderer draws
// at a fraction of the cost and which lets it drop whatever lies under it.
#include <cstdint>
#include <vector>

namespace platform {

// Texels X0 .. X1 - 1 of rows Y0 .. Y1 - 1.
struct TexelRect {
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  int Width() const { return X1 - X0; }
  int Height() const { return Y1 - Y0; }
};

class TexelCoverage {
 public:
  // Both answers come in blocks of kBlock x kBlock texels: a few texels of
  // slack at each edge, for a table a sixteenth of the picture's size.
  static constexpr int kBlock = 4;

  // Nothing known: the texels have not come yet.
  TexelCoverage() = default;
  // A picture of width x height pixels, 0xAARRGGBB, row-major.
  TexelCoverage(int width, int height, const uint32_t* pixels);

  bool Known() const { return known_; }
  // The picture's size in texels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Every texel of the picture is opaque.
  bool Opaque() const { return opaque_; }
  // A rectangle inside `area` that holds every texel of `area` that shows
  // (alpha above zero), widened to whole blocks; empty when none shows.
  // Texels outside the picture show nothing.
  TexelRect ShowingIn(TexelRect area) const;
  // The largest rectangle of whole blocks inside `area` that are opaque
  // throughout; empty when there is none. A walk over the area's blocks:
  // callers keep the answer.
  TexelRect OpaqueInteriorIn(TexelRect area) const;

 private:
  // The blocks that show among blocks bx0 .. bx1 - 1 of rows by0 .. by1 - 1.
  uint32_t Showing(int bx0, int by0, int bx1, int by1) const;

  bool known_ = false;
  bool opaque_ = false;
  int width_ = 0, height_ = 0, blocksX_ = 0, blocksY_ = 0;
  // Sums over the blocks that show, above and left of each block corner:
  // (blocksX_ + 1) x (blocksY_ + 1).
  std::vector<uint32_t> sums_;
  std::vector<uint8_t> opaqueBlocks_;  // 1 where all of a block's texels are opaque
};

}  // namespace platform
