/*
 * Renders the review sheet as PNG bytes. Layout shelf-packs every entry of PictureSizes into an
 * 1800 px wide sheet and reports the height it needs, so it must run before the surface is made.
 * DrawContactSheet then draws each picture scaled over a checkerboard, overlays its tile grid in
 * red and writes its name and sizes beneath.
 */
#include "tools/artgen/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"
#include "tools/artgen/png_encode.h"

namespace artgen {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kMaxCell = 420;
constexpr int kCaption = 34;
constexpr int kGap = 14;

double CellScale(const PictureSize& p) {
  // At most 3x, and the longer side fits 420 px: 32 x 32 gets 3 (96 px), while 840 x 600 gets 0.5.
  return std::min({3.0, double(kMaxCell) / p.Width, double(kMaxCell) / p.Height});
}

struct Placement {
  const PictureSize* Size;
  double X, Y, Scale;
};

// Shelf packing: left to right, a new row when the next one does not fit.
std::vector<Placement> Layout(int* totalHeight) {
  std::vector<Placement> out;
  double x = kGap, y = kGap, rowHeight = 0;
  for (const PictureSize& p : PictureSizes()) {
    const double s = CellScale(p);
    // A cell is at least 150 px wide so its caption fits, and 34 px taller for the caption strip.
    const double w = std::max(p.Width * s, 150.0), h = p.Height * s + kCaption;
    // Start a new row when the cell would pass x = 1786.
    if (x + w > kSheetWidth - kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    out.push_back({&p, x, y, s});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  *totalHeight = static_cast<int>(y + rowHeight + kGap);
  return out;
}

void Checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  SetColor(cr, Hex(0xb8b8b8));
  cairo_paint(cr);
  SetColor(cr, Hex(0x8c8c8c));
  // 8 px squares with odd rows offset by one square; the clip trims squares at the cell's edge.
  for (int j = 0; j * 8 < h; ++j)
    for (int i = (j % 2); i * 8 < w; i += 2) cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

std::vector<uint8_t> DrawContactSheet() {
  int height = 0;
  const std::vector<Placement> places = Layout(&height);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  SetColor(cr, Hex(0x30343a));
  cairo_paint(cr);
  for (const Placement& pl : places) {
    const PictureSize& p = *pl.Size;
    const double w = p.Width * pl.Scale, h = p.Height * pl.Scale;
    Checkerboard(cr, pl.X, pl.Y, w, h);
    cairo_surface_t* pic = ToSurface(Picture(p.Name));
    cairo_save(cr);
    cairo_translate(cr, pl.X, pl.Y);
    cairo_scale(cr, pl.Scale, pl.Scale);
    cairo_set_source_surface(cr, pic, 0, 0);
    // Nearest keeps pixels sharp when enlarging; GOOD smooths reductions.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             pl.Scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic);
    // tile grid
    cairo_set_line_width(cr, 1);
    SetColor(cr, Hex(0xff3030), 0.8);
    for (int c = 0; c <= Columns(p); ++c) {
      // Rounded and then shifted half a pixel so each 1 px line stays crisp.
      const double gx = std::round(pl.X + c * p.TileWidth * pl.Scale) + 0.5;
      cairo_move_to(cr, gx, pl.Y);
      cairo_line_to(cr, gx, pl.Y + h);
    }
    for (int r = 0; r <= p.Height / p.TileHeight; ++r) {
      const double gy = std::round(pl.Y + r * p.TileHeight * pl.Scale) + 0.5;
      cairo_move_to(cr, pl.X, gy);
      cairo_line_to(cr, pl.X + w, gy);
    }
    cairo_stroke(cr);
    SelectFace(cr, Face::SansBold, 12);
    // The caption baselines lie 14 and 28 px below the picture, inside its 34 px strip.
    Text(cr, p.Name, pl.X, pl.Y + h + 14, Align::Left, palette::White);
    SelectFace(cr, Face::Sans, 10);
    Text(cr,
         std::to_string(p.Width) + "x" + std::to_string(p.Height) + "  tile " +
             std::to_string(p.TileWidth) + "x" + std::to_string(p.TileHeight) + "  x" +
             std::to_string(p.Patterns),
         pl.X, pl.Y + h + 28, Align::Left, Hex(0xc8c8c8));
  }
  cairo_destroy(cr);
  Image img = FromSurface(sheet);
  cairo_surface_destroy(sheet);
  return EncodePng(img);
}

}  // namespace artgen
