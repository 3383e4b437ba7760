// The application icon, drawn from the same ship and sea as the game.
#include <cmath>

#include "tools/artgen/icon.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"
#include "tools/artgen/png_encode.h"

namespace artgen {

std::vector<uint8_t> DrawIconPng(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // Everything is drawn on a 256-unit canvas and scaled, so every size shows the same icon.
  const double unit = size / 256.0;
  cairo_scale(cr, unit, unit);

  // The sea in a disc.
  cairo_save(cr);
  Ellipse(cr, 128, 128, 118, 118);
  cairo_clip(cr);
  WaterArea(cr, 0, 0, 256, 256, 7);
  // Small sizes lose the waves' detail: a darker wash keeps the ship readable.
  SetColor(cr, palette::SeaDeep, size <= 32 ? 0.45 : 0.2);
  cairo_paint(cr);
  cairo_restore(cr);

  // The player's ship, bow up, sailing a little to the right.
  if (cairo_surface_t* ship = PatternSurface("player", 0)) {
    const double w = cairo_image_surface_get_width(ship), h = cairo_image_surface_get_height(ship);
    const double scale = 190.0 / h;
    cairo_save(cr);
    cairo_translate(cr, 128, 130);
    cairo_rotate(cr, 12.0 * M_PI / 180.0);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, ship, -w / 2, -h / 2);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(ship);
  }

  // The gold rim, lit from the top left like every picture of the game.
  Ellipse(cr, 128, 128, 118, 118);
  cairo_set_line_width(cr, size <= 32 ? 18 : 12);
  cairo_pattern_t* rim = cairo_pattern_create_linear(40, 20, 216, 236);
  cairo_pattern_add_color_stop_rgb(rim, 0, palette::GoldLight.R, palette::GoldLight.G, palette::GoldLight.B);
  cairo_pattern_add_color_stop_rgb(rim, 0.5, palette::Gold.R, palette::Gold.G, palette::Gold.B);
  cairo_pattern_add_color_stop_rgb(rim, 1, palette::GoldDark.R, palette::GoldDark.G, palette::GoldDark.B);
  cairo_set_source(cr, rim);
  cairo_stroke(cr);
  cairo_pattern_destroy(rim);
  Ellipse(cr, 128, 128, 124, 124);
  cairo_set_line_width(cr, 3);
  SetColor(cr, palette::Ink, 0.8);
  cairo_stroke(cr);

  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const Image image = FromSurface(surface);
  cairo_surface_destroy(surface);
  return EncodePng(image);
}

}  // namespace artgen
