/*
 * Painting helpers shared by menu and dialog art, each drawing on the given context at the given
 * box. FramedSheet paints a wooden frame around a clipped parchment interior, Recess sinks a flat
 * field with an inner shadow, and SignButton draws a planked sign with lettering fitted to its
 * width.
 */
#include "tools/artgen/menu_kit.h"

#include <algorithm>

namespace artgen {

void FramedSheet(cairo_t* cr, double x, double y, double w, double h, uint32_t seed,
                 double border, const std::function<void(cairo_t*)>& parchment) {
  const double b = border;
  RoundedRect(cr, x, y, w, h, 12);
  FillLit(cr, x, y, w, h, palette::Wood, 0.3);
  // The clip keeps the parchment, plain or from the callback, inside the inner rounded edge;
  // restore drops the clip before the edge line is drawn.
  cairo_save(cr);
  RoundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, 8);
  cairo_clip(cr);
  if (parchment)
    parchment(cr);
  else
    ParchmentArea(cr, x + b, y + b, w - 2 * b, h - 2 * b, seed, false);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.5);
  RoundedRect(cr, x + b + 0.5, y + b + 0.5, w - 2 * b - 1, h - 2 * b - 1, 8);
  SetColor(cr, palette::WoodDark);
  cairo_stroke(cr);
  // Studs appear only on frames at least 5 px thick.
  if (b < 5) return;
  for (double cx : {x + 12, x + w - 12})
    for (double cy : {y + 12, y + h - 12}) ShadedBall(cr, cx, cy, 3.2, palette::Gold);
}

void Recess(cairo_t* cr, double x, double y, double w, double h, Rgb fill) {
  cairo_rectangle(cr, x, y, w, h);
  SetColor(cr, fill);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, palette::Ink);
  cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
  cairo_stroke(cr);
  // inner shadow on the top and left: the field sinks in
  cairo_rectangle(cr, x + 1, y + 1, w - 2, 3);
  cairo_rectangle(cr, x + 1, y + 4, 3, h - 5);
  SetColor(cr, palette::Black, 0.15);
  cairo_fill(cr);
}

void SignButton(cairo_t* cr, double w, double h, const std::string& label, bool lit, Face face) {
  // The corner radius is capped at h/3, so h = 18 gives 6 instead of 8.
  RoundedRect(cr, 1, 1, w - 2, h - 2, std::min(8.0, h / 3));
  FillLit(cr, 1, 1, w - 2, h - 2, lit ? palette::WoodLight : palette::Wood, 0.3);
  cairo_save(cr);
  RoundedRect(cr, 3, 3, w - 6, h - 6, std::min(6.0, h / 3));
  cairo_clip(cr);
  WoodPlanks(cr, 3, 3, w - 6, h - 6, lit ? palette::WoodLight : palette::Wood, h > 30 ? 11 : 7,
             false, static_cast<uint32_t>(w * 7 + h));
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.2);
  RoundedRect(cr, 2.5, 2.5, w - 5, h - 5, std::min(6.0, h / 3));
  SetColor(cr, lit ? palette::GoldLight : palette::GoldDark);
  cairo_stroke(cr);
  const double size = FitText(cr, face, h * (h > 30 ? 0.58 : 0.66), label, w - 12);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // Centres the ascent-descent span: h = 40, ascent 18 and descent 5 give baseline 26.5; Brush
  // lettering sits 1 px higher.
  const double baseline = h / 2.0 + (fe.ascent - fe.descent) / 2.0 - (face == Face::Brush ? 1 : 0);
  (void)size;
  OutlinedText(cr, label, w / 2.0, baseline, Align::Centre,
               lit ? Hex(0xffe25a) : palette::Parchment, palette::WoodDark, h > 30 ? 2 : 1.4);
}

}  // namespace artgen
