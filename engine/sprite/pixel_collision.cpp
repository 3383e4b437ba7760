#include "engine/sprite/pixel_collision.h"

#include <algorithm>

#include "engine/graphics/image_list.h"

namespace {

// The texels of a sprite's image; empty when it has none to read.
TTexelView TexelsOf(const TSprite& sprite) {
  TTexelView view;
  if (sprite.Image == nullptr) return view;
  const TSolidMask& mask = sprite.Image->CollisionMask();
  if (mask.Empty()) return view;
  view.Solid = mask.Bits.data();
  view.Width = mask.Width;
  view.Height = mask.Height;
  return view;
}

// Narrows [*first, *last] to the offsets k at which start + step * k lies
// inside 0 .. size - 1.
void ClipToTexels(int64_t start, int32_t step, int64_t size, int64_t* first, int64_t* last) {
  int64_t lo, hi;
  if (step > 0) {
    lo = -start;
    hi = size - 1 - start;
  } else {
    lo = start - (size - 1);
    hi = start;
  }
  *first = std::max(*first, lo);
  *last = std::min(*last, hi);
}

}  // namespace

TTexelWalk TexelWalkFor(const TSprite& sprite, const TRect& overlap) {
  const TRect& rect = sprite.CollisionRect;
  const int32_t w = rect.Right - rect.Left;
  const int32_t h = rect.Bottom - rect.Top;
  TTexelWalk walk;
  if (sprite.MirrorX) {
    walk.Column = w - (overlap.Left - rect.Left) - 1;
    walk.ColumnStep = -1;
  } else {
    walk.Column = (overlap.Left - rect.Left) + 1;
    walk.ColumnStep = 1;
  }
  if (sprite.MirrorY) {
    walk.Row = h - (overlap.Top - rect.Top) - 1;
    walk.RowStep = -1;
  } else {
    walk.Row = (overlap.Top - rect.Top) + 1;
    walk.RowStep = 1;
  }
  walk.Column += sprite.PatternLeft;
  walk.Row += sprite.PatternTop;
  return walk;
}

bool ScanTexels(const TTexelView& a, const TTexelWalk& walkA, const TTexelView& b,
                const TTexelWalk& walkB, int32_t overlapWidth, int32_t overlapHeight,
                int32_t* column, int32_t* row) {
  if (a.Solid == nullptr || b.Solid == nullptr) return false;
  // The last row and column of the overlap are not scanned. Offsets where
  // either sprite would read outside its picture cannot touch (such texels
  // are empty), so the scan is narrowed to the offsets where both read inside
  // and the inner loop needs no bounds checks. The order of the remaining
  // texels, and so the first hit, stays the same.
  int64_t firstColumn = 0, lastColumn = int64_t(overlapWidth) - 2;
  int64_t firstRow = 0, lastRow = int64_t(overlapHeight) - 2;
  ClipToTexels(walkA.Column, walkA.ColumnStep, a.Width, &firstColumn, &lastColumn);
  ClipToTexels(walkB.Column, walkB.ColumnStep, b.Width, &firstColumn, &lastColumn);
  ClipToTexels(walkA.Row, walkA.RowStep, a.Height, &firstRow, &lastRow);
  ClipToTexels(walkB.Row, walkB.RowStep, b.Height, &firstRow, &lastRow);
  if (firstColumn > lastColumn || firstRow > lastRow) return false;

  const int64_t columnA = walkA.Column + walkA.ColumnStep * firstColumn;
  const int64_t columnB = walkB.Column + walkB.ColumnStep * firstColumn;
  const int64_t width = lastColumn - firstColumn + 1;
  for (int64_t k = firstRow; k <= lastRow; ++k) {
    const int64_t rowA = walkA.Row + walkA.RowStep * k;
    const int64_t rowB = walkB.Row + walkB.RowStep * k;
    int64_t texelA = rowA * a.Width + columnA;
    int64_t texelB = rowB * b.Width + columnB;
    for (int64_t i = 0; i < width; ++i) {
      if (TSolidMask::SolidAt(a.Solid, texelA) && TSolidMask::SolidAt(b.Solid, texelB)) {
        *column = static_cast<int32_t>(firstColumn + i);
        *row = static_cast<int32_t>(k);
        return true;
      }
      texelA += walkA.ColumnStep;
      texelB += walkB.ColumnStep;
    }
  }
  return false;
}

bool PixelCollide(const TSprite& a, const TSprite& b, const TRect& overlap, TPixelHit* hit) {
  *hit = TPixelHit{};
  if (!a.PixelCheck || !b.PixelCheck) return false;
  if (&a == &b) return true;
  const TTexelView texelsA = TexelsOf(a);
  const TTexelView texelsB = TexelsOf(b);
  int32_t column = 0, row = 0;
  if (!ScanTexels(texelsA, TexelWalkFor(a, overlap), texelsB, TexelWalkFor(b, overlap),
                  overlap.Right - overlap.Left, overlap.Bottom - overlap.Top, &column, &row)) {
    return false;
  }
  const int32_t x = overlap.Left + column;
  const int32_t y = overlap.Top + row;
  hit->AX = x - a.CollisionRect.Left;
  hit->AY = y - a.CollisionRect.Top;
  hit->BX = x - b.CollisionRect.Left;
  hit->BY = y - b.CollisionRect.Top;
  return true;
}
