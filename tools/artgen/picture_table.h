#pragma once
// The pictures of the archive with their sizes and tiles: the one list the
// generator draws from and the tests check the archive against.
#include <string_view>
#include <vector>

namespace artgen {

struct PictureSize {
  const char* Name;
  int Width;
  int Height;
  int TileWidth;
  int TileHeight;
  int Patterns;
  // Takes part in pixel-exact hits: the silhouette is kept hard-edged.
  bool Collides;
};

// In archive order; the bitmap font sheet comes first.
const std::vector<PictureSize>& PictureSizes();
const PictureSize* FindPictureSize(std::string_view name);

inline int Columns(const PictureSize& p) { return p.Width / p.TileWidth; }

}  // namespace artgen
