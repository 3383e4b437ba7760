// The bitmap font of the text fields: white glyphs, space to '~' in code
// order, one 13 x 24 cell each.
#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"

namespace artgen {

namespace {

void DrawFontCell(cairo_t* cr, int cell, int w, int) {
  if (cell == 0 || cell > 94) return;  // space and the spare cell stay blank
  const char glyph[2] = {static_cast<char>(' ' + cell), 0};
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 17);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  Text(cr, glyph, w / 2.0, 18, Align::Centre, palette::White);
}

}  // namespace

void AddFontDrawers(DrawerMap& map) { map["font"] = DrawFontCell; }

}  // namespace artgen
