#include "engine/platform/texel_coverage.h"

#include <algorithm>

namespace platform {

TexelCoverage::TexelCoverage(int width, int height, const uint32_t* pixels)
    : known_(true), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  blocksX_ = (width_ + kBlock - 1) / kBlock;
  blocksY_ = (height_ + kBlock - 1) / kBlock;
  std::vector<uint8_t> shows(size_t(blocksX_) * blocksY_, 0);
  std::vector<uint8_t>& opaqueTexels = opaqueBlocks_;
  opaqueTexels.assign(size_t(blocksX_) * blocksY_, 0);
  size_t opaque = 0;
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = pixels + size_t(y) * width_;
    uint8_t* rowShows = &shows[size_t(y / kBlock) * blocksX_];
    uint8_t* rowOpaque = &opaqueTexels[size_t(y / kBlock) * blocksX_];
    for (int x = 0; x < width_; ++x) {
      const uint32_t alpha = row[x] >> 24;
      if (alpha != 0) rowShows[x / kBlock] = 1;
      if (alpha == 0xFF) {
        ++rowOpaque[x / kBlock];
        ++opaque;
      }
    }
  }
  opaque_ = width_ > 0 && height_ > 0 && opaque == size_t(width_) * height_;

  const size_t stride = size_t(blocksX_) + 1;
  sums_.assign(stride * (size_t(blocksY_) + 1), 0);
  for (int by = 0; by < blocksY_; ++by) {
    uint32_t rowSum = 0;
    for (int bx = 0; bx < blocksX_; ++bx) {
      rowSum += shows[size_t(by) * blocksX_ + bx];
      sums_[(by + 1) * stride + bx + 1] = sums_[by * stride + bx + 1] + rowSum;
    }
  }
  // A block past the picture's edge holds padding, so it never counts all
  // of its texels opaque.
  for (uint8_t& count : opaqueTexels) count = count == kBlock * kBlock ? 1 : 0;
}

uint32_t TexelCoverage::Showing(int bx0, int by0, int bx1, int by1) const {
  const size_t stride = size_t(blocksX_) + 1;
  return sums_[by1 * stride + bx1] - sums_[by0 * stride + bx1] - sums_[by1 * stride + bx0] + sums_[by0 * stride + bx0];
}

TexelRect TexelCoverage::ShowingIn(TexelRect area) const {
  area.X0 = std::max(area.X0, 0);
  area.Y0 = std::max(area.Y0, 0);
  area.X1 = std::min(area.X1, width_);
  area.Y1 = std::min(area.Y1, height_);
  if (area.Empty()) return {};
  const int bx0 = area.X0 / kBlock, by0 = area.Y0 / kBlock;
  const int bx1 = (area.X1 + kBlock - 1) / kBlock, by1 = (area.Y1 + kBlock - 1) / kBlock;
  if (Showing(bx0, by0, bx1, by1) == 0) return {};
  // Each edge by halving: the first (last) column or row of blocks from
  // which on something shows.
  auto first = [](int lo, int hi, auto&& anyUpTo) {  // smallest c in [lo, hi) with anyUpTo(c)
    while (lo + 1 < hi) {
      const int mid = lo + (hi - lo - 1) / 2;
      if (anyUpTo(mid)) hi = mid + 1;
      else lo = mid + 1;
    }
    return lo;
  };
  auto last = [](int lo, int hi, auto&& anyFrom) {  // largest c in [lo, hi) with anyFrom(c)
    while (lo + 1 < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (anyFrom(mid)) lo = mid;
      else hi = mid;
    }
    return lo;
  };
  const int left = first(bx0, bx1, [&](int c) { return Showing(bx0, by0, c + 1, by1) > 0; });
  const int right = last(bx0, bx1, [&](int c) { return Showing(c, by0, bx1, by1) > 0; });
  const int top = first(by0, by1, [&](int r) { return Showing(left, by0, right + 1, r + 1) > 0; });
  const int bottom = last(by0, by1, [&](int r) { return Showing(left, r, right + 1, by1) > 0; });
  return {std::max(area.X0, left * kBlock), std::max(area.Y0, top * kBlock),
          std::min(area.X1, (right + 1) * kBlock), std::min(area.Y1, (bottom + 1) * kBlock)};
}

// The largest rectangle of opaque blocks: row by row, the height of opaque
// blocks standing on each column, and the largest rectangle under that
// outline found with a stack of rising heights.
TexelRect TexelCoverage::OpaqueInteriorIn(TexelRect area) const {
  const int bx0 = std::max(0, (area.X0 + kBlock - 1) / kBlock), by0 = std::max(0, (area.Y0 + kBlock - 1) / kBlock);
  const int bx1 = std::min(blocksX_, area.X1 / kBlock), by1 = std::min(blocksY_, area.Y1 / kBlock);
  if (area.X0 < 0 || area.Y0 < 0 || bx1 <= bx0 || by1 <= by0) return {};
  const int columns = bx1 - bx0;
  std::vector<int> heights(size_t(columns) + 1, 0);  // the extra column of 0 empties the stack
  std::vector<int> rising;
  int64_t best = 0;
  TexelRect interior;
  for (int by = by0; by < by1; ++by) {
    const uint8_t* row = &opaqueBlocks_[size_t(by) * blocksX_ + bx0];
    for (int c = 0; c < columns; ++c) heights[c] = row[c] ? heights[c] + 1 : 0;
    rising.clear();
    for (int c = 0; c <= columns; ++c) {
      while (!rising.empty() && heights[rising.back()] >= heights[c]) {
        const int h = heights[rising.back()];
        rising.pop_back();
        const int from = rising.empty() ? 0 : rising.back() + 1;
        const int64_t blocks = int64_t(h) * (c - from);
        if (blocks > best) {
          best = blocks;
          interior = {(bx0 + from) * kBlock, (by + 1 - h) * kBlock, (bx0 + c) * kBlock, (by + 1) * kBlock};
        }
      }
      rising.push_back(c);
    }
  }
  return interior;
}

}  // namespace platform
