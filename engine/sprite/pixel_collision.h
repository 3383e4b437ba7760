#pragma once
// The pixel-exact collision test: two sprites whose collision rectangles
// overlap touch only where both have a solid texel (a non-zero stored value;
// colour-keyed texels are stored as zero).
#include <cstdint>

#include "engine/sprite/sprite.h"

struct TPixelHit {
  // The touching point relative to each sprite's CollisionRect top-left.
  int32_t AX = 0, AY = 0, BX = 0, BY = 0;
};

// The texels one sprite reads, one bit each (1 solid), row-major, top row
// first, as TSolidMask keeps them. Texels outside Width x Height count as empty.
struct TTexelView {
  const uint64_t* Solid = nullptr;
  int32_t Width = 0, Height = 0;
};

// How one sprite walks its texels over an overlap: the texel read at the
// overlap's top-left and the step per screen column and row. The unmirrored
// start is one texel past the screen column (screen column x reads texel
// x - Left + 1); a mirrored sprite reads texel W - 1 - (x - Left).
struct TTexelWalk {
  int32_t Column = 0, ColumnStep = 1, Row = 0, RowStep = 1;
};
TTexelWalk TexelWalkFor(const TSprite& sprite, const TRect& overlap);

// Scans the overlap row by row from its top-left, leaving out its last row and
// last column, and stops at the first screen pixel where both texels are
// solid. Its coordinates relative to the overlap's top-left go to *column and
// *row.
bool ScanTexels(const TTexelView& a, const TTexelWalk& walkA, const TTexelView& b,
                const TTexelWalk& walkB, int32_t overlapWidth, int32_t overlapHeight,
                int32_t* column, int32_t* row);

// The whole test for a pair whose rectangles overlap in `overlap`: no hit
// unless both sprites ask for the pixel test; a sprite always touches itself;
// a sprite without texels (no image or no picture) touches nothing.
bool PixelCollide(const TSprite& a, const TSprite& b, const TRect& overlap, TPixelHit* hit);
