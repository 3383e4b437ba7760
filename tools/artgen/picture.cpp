/*
 * Renders each named picture by running its drawer once per pattern, each pattern clipped to its
 * own tile in a grid on one cairo surface. The premultiplied pixels are converted to straight
 * RGBA, then post-processed in a fixed order: faint edges dropped, tile borders cleared, alpha
 * forced for opaque pictures, and the score window faded. Picture caches each result for the life
 * of the process. PatternSurface cuts one tile out of that cached sheet and turns it back into a
 * cairo surface.
 */
#include "tools/artgen/picture.h"

#include <map>
#include <stdexcept>

#include "tools/artgen/drawers.h"
#include "tools/artgen/menu_layout.h"

namespace artgen {

namespace {

// Below this alpha a collidable picture's edge pixel is dropped: it would
// widen the hit area without being seen.
constexpr uint8_t kHardEdgeAlpha = 40;

bool KeepsTileBorder(const std::string& name) {
  // The font's cells are spaced by the font itself; the treasure map is one
  // drawing whose quarters must join without a seam.
  return name == "font" || name == "minimap";
}

// Zeros the outermost pixel ring of every tile, found by position modulo the tile size. With
// TileWidth 32, columns 0, 31, 32 and 63 are cleared.
void ClearTileBorders(Image& img, const PictureSize& size) {
  for (int y = 0; y < img.Height; ++y) {
    for (int x = 0; x < img.Width; ++x) {
      const int tx = x % size.TileWidth, ty = y % size.TileHeight;
      if (tx == 0 || ty == 0 || tx == size.TileWidth - 1 || ty == size.TileHeight - 1) {
        uint8_t* p = img.At(x, y);
        p[0] = p[1] = p[2] = p[3] = 0;
      }
    }
  }
}

}  // namespace

// Used twice below: these pictures skip the faint-edge drop and get alpha forced to 255.
bool IsOpaquePicture(const std::string& name) {
  return name == "mainback" || name == "worldmap" || name == "gamecompl" || name == "more" ||
         name == "panel" || name == "blood" || name == "lastwall";
}

Image FromSurface(cairo_surface_t* surface) {
  // The flush must come before reading the raw data, so pending drawing is written out.
  cairo_surface_flush(surface);
  Image img;
  img.Width = cairo_image_surface_get_width(surface);
  img.Height = cairo_image_surface_get_height(surface);
  img.Rgba.assign(static_cast<size_t>(img.Width) * img.Height * 4, 0);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < img.Height; ++y) {
    // ARGB32 pixels are native-endian 32-bit words, so the alpha is the top byte whatever the byte
    // order.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < img.Width; ++x) {
      const uint32_t argb = row[x];
      const uint32_t a = argb >> 24;
      uint8_t* p = img.At(x, y);
      if (a == 0) continue;  // stays (0, 0, 0, 0)
      // cairo keeps colour premultiplied by alpha; the archive wants it straight
      p[0] = static_cast<uint8_t>((((argb >> 16) & 0xFF) * 255 + a / 2) / a);
      p[1] = static_cast<uint8_t>((((argb >> 8) & 0xFF) * 255 + a / 2) / a);
      p[2] = static_cast<uint8_t>(((argb & 0xFF) * 255 + a / 2) / a);
      p[3] = static_cast<uint8_t>(a);
    }
  }
  return img;
}

// Premultiplies with rounding, the inverse of FromSurface. The caller owns the returned surface
// and must destroy it.
cairo_surface_t* ToSurface(const Image& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.Width, image.Height);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < image.Height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < image.Width; ++x) {
      const uint8_t* p = image.At(x, y);
      const uint32_t a = p[3];
      const uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                     b = (p[2] * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Tells cairo the pixels were written directly, so its cached copies are refreshed.
  cairo_surface_mark_dirty(s);
  return s;
}

Image RenderPicture(const PictureSize& size) {
  const Drawer* draw = FindDrawer(size.Name);
  if (!draw) throw std::runtime_error(std::string("no drawer for picture ") + size.Name);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.Width, size.Height);
  cairo_t* cr = cairo_create(surface);
  const int columns = Columns(size);
  for (int k = 0; k < size.Patterns; ++k) {
    cairo_save(cr);
    // Pattern k sits at column k % columns and row k / columns. The translate and clip let each
    // drawer paint in 0..TileWidth by 0..TileHeight.
    cairo_translate(cr, (k % columns) * size.TileWidth, (k / columns) * size.TileHeight);
    cairo_rectangle(cr, 0, 0, size.TileWidth, size.TileHeight);
    cairo_clip(cr);
    cairo_new_path(cr);
    (*draw)(cr, k, size.TileWidth, size.TileHeight);
    cairo_restore(cr);
  }
  // cairo errors are sticky on the context, so one check after all patterns catches a failure in
  // any of them.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("drawing failed for picture ") + size.Name + ": " +
                             cairo_status_to_string(cairo_status(cr)));
  cairo_destroy(cr);
  Image img = FromSurface(surface);
  cairo_surface_destroy(surface);

  const std::string name = size.Name;
  if (size.Collides && !IsOpaquePicture(name)) {
    for (size_t i = 0; i < img.Rgba.size(); i += 4)
      if (img.Rgba[i + 3] < kHardEdgeAlpha) img.Rgba[i] = img.Rgba[i + 1] = img.Rgba[i + 2] = img.Rgba[i + 3] = 0;
  }
  if (size.Patterns > 1 && !KeepsTileBorder(name)) ClearTileBorders(img, size);
  // Runs after border clearing, so the zeroed borders of a multi-pattern opaque sheet end up
  // opaque black.
  if (IsOpaquePicture(name)) {
    for (size_t i = 0; i < img.Rgba.size(); i += 4) img.Rgba[i + 3] = 255;
  }
  if (name == "scr_hiscr") FadeScoreWindowEdge(img);
  return img;
}

const Image& Picture(const std::string& name) {
  // Kept in a std::map, whose entries do not move when others are added. The returned references
  // stay valid.
  static std::map<std::string, Image> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  const PictureSize* size = FindPictureSize(name);
  if (!size) throw std::runtime_error("unknown picture " + name);
  return cache.emplace(name, RenderPicture(*size)).first->second;
}

cairo_surface_t* PatternSurface(const std::string& name, int pattern) {
  const PictureSize* size = FindPictureSize(name);
  // Picture throws for an unknown name before size is dereferenced below.
  const Image& sheet = Picture(name);
  Image tile;
  tile.Width = size->TileWidth;
  tile.Height = size->TileHeight;
  tile.Rgba.resize(static_cast<size_t>(tile.Width) * tile.Height * 4);
  const int columns = Columns(*size);
  const int ox = (pattern % columns) * size->TileWidth, oy = (pattern / columns) * size->TileHeight;
  for (int y = 0; y < tile.Height; ++y)
    for (int x = 0; x < tile.Width; ++x)
      for (int c = 0; c < 4; ++c) tile.At(x, y)[c] = sheet.At(ox + x, oy + y)[c];
  return ToSurface(tile);
}

}  // namespace artgen
