// The open sea, the side panel with its health bar, and the invisible kill line.
#include <cmath>

#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"

namespace artgen {

namespace {

// Open tropical sea. Its top and bottom rows join: three copies are stacked
// and scroll, so every wave and glint wraps round vertically.
void DrawSea(cairo_t* cr, int, int w, int h) {
  // The loop writes pixels straight into the target's memory, which cairo exposes only for an
  // image surface; the flush puts any earlier cairo drawing into that memory first.
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  const int periodY = 6;  // lattice cells over the height, so the noise wraps
  // With h = 600 a cell is 100 px, so y / cell spans 0..6 over the picture, one period of the
  // lattice handed to Noise.
  const double cell = double(h) / periodY;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      double n = 0, amp = 1, total = 0;
      // Octave o samples at k = 1, 2, 4, 8 times the base frequency with half the previous weight;
      // its period grows by the same k, so every octave still repeats at row h.
      for (int o = 0; o < 4; ++o) {
        const int k = 1 << o;
        n += amp * Noise(x / cell * k, y / cell * k, 71 + o, 0, periodY * k);
        total += amp;
        amp *= 0.5;
      }
      // The weights sum to 1.875, so n becomes a weighted average; n = 0 then blends at 0.15 and n
      // = 1 at 0.85, never the pure palette ends.
      n /= total;
      const Rgb c = Mix(palette::SeaDeep, palette::SeaLight, 0.15 + 0.7 * n);
      // An opaque ARGB32 word: alpha 0xFF in the top byte, then red, green, blue; with full alpha
      // no premultiplying is needed.
      row[x] = 0xFF000000u | (uint32_t(c.R * 255) << 16) | (uint32_t(c.G * 255) << 8) |
               uint32_t(c.B * 255);
    }
  }
  // cairo requires this after direct writes to the memory, before the strokes below are drawn on
  // top.
  cairo_surface_mark_dirty(target);

  Random rnd(4242);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Draws a shape at y - h, y and y + h: with h = 600 a crest at y = 590 also shows at y = -10, so
  // what the bottom edge cuts off appears at the top.
  auto wrapped = [&](double y, auto&& draw) {
    for (int copy = -1; copy <= 1; ++copy) draw(y + copy * h);
  };
  // wave crests, long and soft
  for (int i = 0; i < 1300; ++i) {
    // x starts 20 px left of the picture so crests also enter across the left edge; horizontally
    // nothing wraps.
    const double x = rnd.Range(-20, w), y = rnd.Range(0, h);
    const double len = rnd.Range(10, 34), lw = rnd.Range(1.0, 2.4), a = rnd.Range(0.18, 0.45);
    const bool dark = rnd.Uniform() < 0.35;
    wrapped(y, [&](double yy) {
      cairo_set_line_width(cr, lw);
      SetColor(cr, dark ? palette::SeaDeep : palette::SeaLight, dark ? a * 0.8 : a + 0.15);
      cairo_move_to(cr, x, yy);
      cairo_curve_to(cr, x + len * 0.3, yy - 3, x + len * 0.7, yy - 3, x + len, yy);
      cairo_stroke(cr);
    });
  }
  // sun glints
  for (int i = 0; i < 420; ++i) {
    const double x = rnd.Range(0, w), y = rnd.Range(0, h), r = rnd.Range(0.6, 1.5);
    const double a = rnd.Range(0.35, 0.8);
    wrapped(y, [&](double yy) {
      cairo_set_line_width(cr, r);
      SetColor(cr, palette::Foam, a);
      cairo_move_to(cr, x - r * 2, yy);
      cairo_line_to(cr, x + r * 2, yy);
      cairo_stroke(cr);
    });
  }
}

void Plate(cairo_t* cr, double x, double y, double w, double h) {
  // brass rim and a light parchment face, inset a little
  RoundedRect(cr, x, y, w, h, 6);
  FillLit(cr, x, y, w, h, palette::Gold, 0.35);
  RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, 4);
  FillLit(cr, x, y, w, h, palette::Parchment, 0.06);
  cairo_set_line_width(cr, 1);
  // Stroked on half pixels so the 1 px line covers whole pixels.
  RoundedRect(cr, x + 3.5, y + 3.5, w - 7, h - 7, 4);
  SetColor(cr, palette::GoldDark, 0.8);
  cairo_stroke(cr);
}

void Label(cairo_t* cr, const char* text, double cx, double baseline, Align align = Align::Centre) {
  SelectFace(cr, Face::Brush, 26);
  OutlinedText(cr, text, cx, baseline, align, palette::GoldLight, palette::WoodDark, 2.2);
}

void Rope(cairo_t* cr, double x0, double y0, double x1, double y1) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 7);
  SetColor(cr, Hex(0xc8a86a));
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Hex(0x7d6535));
  // Every 5 px a twist mark crosses the rope 3 px to each side, tilted 1.5 px along it: on a
  // horizontal rope it runs from (px - 1.5, py + 3) to (px + 1.5, py - 3). All marks share one
  // path, stroked once.
  for (double t = 0; t < len; t += 5) {
    const double px = x0 + ux * t, py = y0 + uy * t;
    cairo_move_to(cr, px - uy * 3 - ux * 1.5, py + ux * 3 - uy * 1.5);
    cairo_line_to(cr, px + uy * 3 + ux * 1.5, py - ux * 3 + uy * 1.5);
  }
  cairo_stroke(cr);
}

void DrawPanel(cairo_t* cr, int, int w, int h) {
  WoodPlanks(cr, 0, 0, w, h, palette::WoodDark, 26, true, 5);
  // brass-studded edge where the playfield ends
  cairo_rectangle(cr, 0, 0, 10, h);
  FillLit(cr, 0, 0, 10, 10, palette::GoldDark, 0.3);
  // Studs every 40 px from y = 12, centred on the 10 px brass edge.
  for (int y = 12; y < h; y += 40) ShadedBall(cr, 5, y, 3, palette::Gold);
  cairo_rectangle(cr, 10, 0, 2, h);
  SetColor(cr, palette::Black, 0.5);
  cairo_fill(cr);

  Label(cr, "LEVEL", 150, 44);
  Plate(cr, 105, 52, 90, 40);
  Label(cr, "SCORE", 150, 130);
  Plate(cr, 80, 138, 140, 42);
  Label(cr, "HEALTH", 150, 214);
  // bar frame with a dark, empty trough exactly where the bar shrinks
  RoundedRect(cr, 78, 220, 146, 24, 4);
  FillLit(cr, 78, 220, 146, 24, palette::Gold, 0.35);
  cairo_rectangle(cr, 82, 224, 138, 16);
  SetColor(cr, Hex(0x1c0f0a));
  cairo_fill(cr);
  cairo_rectangle(cr, 82, 224, 138, 3);
  SetColor(cr, palette::Black, 0.5);
  cairo_fill(cr);

  // lives: a small ship icon, the label, the plate
  cairo_save(cr);
  cairo_translate(cr, 42, 307);
  cairo_move_to(cr, 0, 18); cairo_line_to(cr, 26, 18); cairo_line_to(cr, 20, 26);
  cairo_line_to(cr, 5, 26); cairo_close_path(cr);
  SetColor(cr, palette::GoldLight);
  cairo_fill(cr);
  cairo_move_to(cr, 13, 0); cairo_line_to(cr, 13, 17); cairo_line_to(cr, 3, 15); cairo_close_path(cr);
  cairo_move_to(cr, 15, 3); cairo_line_to(cr, 15, 17); cairo_line_to(cr, 24, 15); cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  // Right-aligned at 163 so the word ends 5 px before the plate at x = 168.
  Label(cr, "LIVES", 163, 334, Align::Right);
  Plate(cr, 168, 304, 57, 42);

  // decoration below: rope, a ship's wheel and a compass
  Rope(cr, 20, 366, 225, 366);
  ShipWheel(cr, 117, 470, 62);
  // Gold disc of radius 30, parchment face of radius 25, rose of radius 20 set 2 px lower.
  cairo_arc(cr, 117, 560, 30, 0, 2 * M_PI);
  FillLit(cr, 87, 530, 60, 60, palette::Gold, 0.35);
  cairo_arc(cr, 117, 560, 25, 0, 2 * M_PI);
  SetColor(cr, palette::Parchment);
  cairo_fill(cr);
  CompassRose(cr, 117, 562, 20, palette::Ink);
  Rope(cr, 20, 594, 225, 594);
}

void DrawBlood(cairo_t* cr, int, int w, int h) {
  // Uniform along its length: any left part still looks like a whole bar.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  // The stops vary only with y: dark at both edges with a bright band at 0.2, so the bar reads as
  // a rounded tube.
  cairo_pattern_add_color_stop_rgb(g, 0.0, 0.55, 0.05, 0.05);
  cairo_pattern_add_color_stop_rgb(g, 0.2, 1.0, 0.45, 0.40);
  cairo_pattern_add_color_stop_rgb(g, 0.4, 0.86, 0.10, 0.08);
  cairo_pattern_add_color_stop_rgb(g, 0.8, 0.62, 0.04, 0.04);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 0.38, 0.02, 0.02);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Ignores pattern and size and paints the whole clip area one flat grey.
void DrawKillLine(cairo_t* cr, int, int, int) {
  SetColor(cr, Hex(0x404040));
  cairo_paint(cr);
}

}  // namespace

void AddSeaDrawers(DrawerMap& map) {
  // The keys are the picture names that drawers are looked up by.
  map["more"] = DrawSea;
  map["panel"] = DrawPanel;
  map["blood"] = DrawBlood;
  map["lastwall"] = DrawKillLine;
}

}  // namespace artgen
