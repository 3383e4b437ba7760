#pragma once
// A drawn picture in straight (not premultiplied) 8-bit RGBA, as the archive
// stores it, and the step that draws one from the table.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/picture_table.h"

namespace artgen {

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba;  // row-major, 4 bytes a pixel
  const uint8_t* At(int x, int y) const { return &Rgba[(static_cast<size_t>(y) * Width + x) * 4]; }
  uint8_t* At(int x, int y) { return &Rgba[(static_cast<size_t>(y) * Width + x) * 4]; }
  uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

// Draws every pattern of the picture into its sheet, then applies the rules
// every picture must keep: clean transparent pixels, a clear border round each
// pattern of a sheet, hard silhouettes for what collides, opaque backgrounds.
Image RenderPicture(const PictureSize& size);
// The finished picture by name, drawn once and kept (pictures that show other
// pictures, such as the help pages, take them from here).
const Image& Picture(const std::string& name);

Image FromSurface(cairo_surface_t* surface);
// A premultiplied cairo surface of the image (caller destroys it).
cairo_surface_t* ToSurface(const Image& image);
// One pattern of a finished picture as a surface (caller destroys it).
cairo_surface_t* PatternSurface(const std::string& name, int pattern);

// Pictures that must be opaque from edge to edge.
bool IsOpaquePicture(const std::string& name);

}  // namespace artgen
