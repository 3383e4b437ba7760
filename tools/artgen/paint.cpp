/*
 * Holds the shared drawing kit that every drawer paints through. Colour helpers and a seeded
 * generator come first, then shapes that only add to the current cairo path (RoundedRect, Ellipse,
 * Blob). Next are the material fills that clip to their rectangle and restore the context
 * afterwards, the decorations, and the lettering calls. Shapes and colours are drawn from a Random
 * built from the caller's seed. The same seed therefore repaints the same pixels, provided the
 * order and number of random draws inside a routine is kept.
 */
#include "tools/artgen/paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

// Takes each channel from its byte and scales it by 255, so 0x336699 gives {0.2, 0.4, 0.6}.
Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}
Rgb Lighter(Rgb c, double amount) { return Mix(c, palette::White, amount); }
Rgb Darker(Rgb c, double amount) { return Mix(c, palette::Black, amount); }

// Each call moves the state on by one fixed step and returns a mixed copy of it. Two Randoms built
// from the same seed therefore give the same sequence.
uint64_t Random::Next() {
  // splitmix64: tiny, fast and the same everywhere.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Keeps the top 53 bits of Next and divides by 2 to the 53rd, so the result is never 1.
double Random::Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
double Random::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
// Returns 0 for n <= 0 instead of dividing by zero. Otherwise it takes the remainder of Next by n.
int Random::Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

// Hashes a lattice point and seed, then keeps the low 24 bits scaled into 0..1. The same (x, y,
// seed) always gives the same value.
static double Lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Value noise: looks up the four lattice values around (x, y) and blends them with smoothed
// weights.
double Noise(double x, double y, uint32_t seed, int periodX, int periodY) {
  const double fx = std::floor(x), fy = std::floor(y);
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = x0 + 1, y1 = y0 + 1;
  // With a period p > 0 a lattice index wraps into 0..p-1, negatives included (-1 with p = 4 gives
  // 3). So x = 3.5 with period 4 blends index 3 with index 0, and the noise tiles seamlessly.
  auto wrap = [](int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
  x0 = wrap(x0, periodX); x1 = wrap(x1, periodX);
  y0 = wrap(y0, periodY); y1 = wrap(y1, periodY);
  double tx = x - fx, ty = y - fy;
  // Smoothstep of the fraction: tx = 0.25 becomes 0.0625 * 2.5 = 0.15625. Its slope is zero at
  // each lattice line, so cells join without creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Lattice(x0, y0, seed), b = Lattice(x1, y0, seed);
  const double c = Lattice(x0, y1, seed), d = Lattice(x1, y1, seed);
  // Blends a to b and c to d along x, then blends the two rows along y.
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

void SetColor(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Clamps the corner radius to half the shorter side: w 10, h 4, r 5 gives r 2. The arcs then run
  // clockwise from the top right corner.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// Scales a unit circle inside save/restore. cairo keeps path points as placed, so the outline is
// elliptical while later strokes keep an unscaled pen.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Seeds its own Random, so a blob's shape depends only on seed, lobes and wobble.
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, uint32_t seed,
          int lobes) {
  // Radius varies smoothly round the outline; sampled densely and joined.
  Random rnd(seed);
  std::vector<double> phase(3), amp(3);
  for (int i = 0; i < 3; ++i) {
    phase[i] = rnd.Range(0, 2 * M_PI);
    amp[i] = rnd.Range(0.3, 1.0);
  }
  const int steps = 96;
  cairo_new_sub_path(cr);
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    double k = 0;
    k += amp[0] * std::sin(a * 2 + phase[0]);
    k += amp[1] * std::sin(a * 3 + phase[1]) * 0.7;
    k += amp[2] * std::sin(a * lobes + phase[2]) * 0.35;
    // |k| is at most 1 + 0.7 + 0.35 = 2.05, because each amp is below 1. So f stays within 1 ±
    // wobble/2: wobble 0.4 keeps the radius between 0.8 and 1.2 of rx and ry.
    const double f = 1 + wobble * k / 2.05;
    const double x = cx + std::cos(a) * rx * f, y = cy + std::sin(a) * ry * f;
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// The gradient starts at a small circle shifted 0.45 r towards the light and opens out to the full
// radius. The highlight sits top left and the rim darkens. It discards any current path before
// filling.
void ShadedBall(cairo_t* cr, double cx, double cy, double r, Rgb base) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx + kLightX * r * 0.45, cy + kLightY * r * 0.45,
                                                   r * 0.1, cx, cy, r);
  const Rgb hi = Lighter(base, 0.55), lo = Darker(base, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.R, hi.G, hi.B);
  cairo_pattern_add_color_stop_rgb(g, 0.55, base.R, base.G, base.B);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.R, lo.G, lo.B);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Consumes the current path, which the caller must have built. The gradient runs corner to corner
// from light at (x, y) to shade at (x + w, y + h), matching the light from the top left.
void FillLit(cairo_t* cr, double x, double y, double w, double h, Rgb base, double contrast) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w, y + h);
  const Rgb hi = Lighter(base, contrast), lo = Darker(base, contrast);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.R, hi.G, hi.B);
  cairo_pattern_add_color_stop_rgb(g, 0.5, base.R, base.G, base.B);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.R, lo.G, lo.B);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_new_path(cr);
}

void WaterArea(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  SetColor(cr, palette::Sea);
  cairo_paint(cr);
  Random rnd(seed);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The wave count grows with area: 60 by 30 gives 1800 / 900 + 4 = 6 strokes. Starts may lie up
  // to 10 left of x so waves enter from the edge, and the clip trims them.
  const int waves = static_cast<int>(w * h / 900) + 4;
  for (int i = 0; i < waves; ++i) {
    const double wx = x + rnd.Range(-10, w), wy = y + rnd.Range(0, h);
    const double len = rnd.Range(8, 22);
    cairo_set_line_width(cr, rnd.Range(1.0, 2.0));
    SetColor(cr, palette::SeaLight, rnd.Range(0.35, 0.7));
    cairo_move_to(cr, wx, wy);
    cairo_curve_to(cr, wx + len / 3, wy - 2.5, wx + 2 * len / 3, wy - 2.5, wx + len, wy);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void WoodPlanks(cairo_t* cr, double x, double y, double w, double h, Rgb base, double plankWidth,
                bool vertical, uint32_t seed) {
  Random rnd(seed);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  const double span = vertical ? w : h;
  const double along = vertical ? h : w;
  // p steps across the planks and along runs their length. The last plank may overrun w or h and
  // is cut by the clip.
  for (double p = 0; p < span; p += plankWidth) {
    const Rgb c = Mix(base, rnd.Uniform() < 0.5 ? palette::WoodLight : palette::WoodDark,
                      rnd.Range(0.0, 0.35));
    if (vertical) cairo_rectangle(cr, x + p, y, plankWidth, h);
    else cairo_rectangle(cr, x, y + p, w, plankWidth);
    SetColor(cr, c);
    cairo_fill(cr);
    // grain
    cairo_set_line_width(cr, 0.6);
    for (int g = 0; g < 2; ++g) {
      const double off = rnd.Range(0.2, 0.8) * plankWidth;
      SetColor(cr, Darker(c, 0.25), 0.6);
      if (vertical) {
        cairo_move_to(cr, x + p + off, y);
        cairo_line_to(cr, x + p + off + rnd.Range(-1, 1), y + along);
      } else {
        cairo_move_to(cr, x, y + p + off);
        cairo_line_to(cr, x + along, y + p + off + rnd.Range(-1, 1));
      }
      cairo_stroke(cr);
    }
    // seam on the shaded side, butt joints now and then
    cairo_set_line_width(cr, 1.0);
    SetColor(cr, palette::WoodDark, 0.9);
    if (vertical) {
      // Seam at the right or bottom edge of each plank, the side away from the light. The 0.5
      // inset keeps a 1-wide line inside the plank.
      cairo_move_to(cr, x + p + plankWidth - 0.5, y);
      cairo_line_to(cr, x + p + plankWidth - 0.5, y + h);
    } else {
      cairo_move_to(cr, x, y + p + plankWidth - 0.5);
      cairo_line_to(cr, x + w, y + p + plankWidth - 0.5);
    }
    cairo_stroke(cr);
    // Four random draws per plank in a fixed order. Adding or moving a draw changes every later
    // plank for the same seed.
    const double joint = rnd.Range(0.2, 0.9) * along;
    if (vertical) {
      cairo_move_to(cr, x + p, y + joint);
      cairo_line_to(cr, x + p + plankWidth, y + joint);
    } else {
      cairo_move_to(cr, x + joint, y + p);
      cairo_line_to(cr, x + joint, y + p + plankWidth);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void StoneBlocks(cairo_t* cr, double x, double y, double w, double h, Rgb base, double blockW,
                 double blockH, uint32_t seed) {
  Random rnd(seed);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // The darkened base painted first is the mortar that shows through the gaps between blocks.
  SetColor(cr, Darker(base, 0.35));
  cairo_paint(cr);
  int row = 0;
  for (double by = y; by < y + h; by += blockH, ++row) {
    // Odd rows start half a block left of x for a running bond. With blockW 20 they start at x -
    // 10, and the clip trims the overhang. Each block is inset 0.8, leaving a 1.6 gap.
    const double shift = (row % 2) ? blockW / 2 : 0;
    for (double bx = x - shift; bx < x + w; bx += blockW) {
      const Rgb c = Mix(base, rnd.Uniform() < 0.5 ? Lighter(base, 0.3) : Darker(base, 0.2),
                        rnd.Range(0, 0.6));
      cairo_rectangle(cr, bx + 0.8, by + 0.8, blockW - 1.6, blockH - 1.6);
      FillLit(cr, bx, by, blockW, blockH, c, 0.18);
    }
  }
  cairo_restore(cr);
}

// With ragged, the sheet is a hand-torn outline stepped every 6 units, each point pulled 1 to 5 in
// from the rectangle edge. Otherwise the sheet is the plain rectangle.
void ParchmentArea(cairo_t* cr, double x, double y, double w, double h, uint32_t seed,
                   bool ragged) {
  cairo_save(cr);
  cairo_new_path(cr);
  if (ragged) {
    Random rnd(seed);
    const double step = 6;
    cairo_move_to(cr, x + 3, y + 3);
    for (double p = x + 3; p < x + w - 3; p += step) cairo_line_to(cr, p, y + rnd.Range(1, 5));
    for (double p = y + 3; p < y + h - 3; p += step) cairo_line_to(cr, x + w - rnd.Range(1, 5), p);
    for (double p = x + w - 3; p > x + 3; p -= step) cairo_line_to(cr, p, y + h - rnd.Range(1, 5));
    for (double p = y + h - 3; p > y + 3; p -= step) cairo_line_to(cr, x + rnd.Range(1, 5), p);
    cairo_close_path(cr);
  } else {
    cairo_rectangle(cr, x, y, w, h);
  }
  // Keeps the outline as the path for the gradient fill and clips to it, so the stains below stay
  // on the sheet.
  cairo_clip_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.2,
                                                   x + w / 2, y + h / 2, std::max(w, h) * 0.75);
  const Rgb a = palette::Parchment, b = palette::ParchmentDark;
  cairo_pattern_add_color_stop_rgb(g, 0, a.R, a.G, a.B);
  cairo_pattern_add_color_stop_rgb(g, 1, b.R, b.G, b.B);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // a few faint stains
  Random rnd(seed ^ 0xABCDu);
  for (int i = 0; i < 5; ++i) {
    Ellipse(cr, x + rnd.Range(0, w), y + rnd.Range(0, h), rnd.Range(10, 40), rnd.Range(8, 30));
    SetColor(cr, palette::ParchmentDark, 0.18);
    cairo_fill(cr);
  }
  if (ragged) {
    // burnt-looking rim
    cairo_reset_clip(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, Darker(palette::ParchmentDark, 0.35), 0.9);
    // A second Random with the same seed replays the same offsets. The rim therefore traces
    // exactly the outline filled above, as long as both loop sets stay identical.
    Random edge(seed);
    const double step = 6;
    cairo_move_to(cr, x + 3, y + 3);
    for (double p = x + 3; p < x + w - 3; p += step) cairo_line_to(cr, p, y + edge.Range(1, 5));
    for (double p = y + 3; p < y + h - 3; p += step) cairo_line_to(cr, x + w - edge.Range(1, 5), p);
    for (double p = x + w - 3; p > x + 3; p -= step) cairo_line_to(cr, p, y + h - edge.Range(1, 5));
    for (double p = y + h - 3; p > y + 3; p -= step) cairo_line_to(cr, x + edge.Range(1, 5), p);
    cairo_close_path(cr);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Seven fronds at even angles plus a random turn and jitter. Each frond is a leaf shape closed by
// two curves from the centre, filled and then given a midrib.
void Palm(cairo_t* cr, double cx, double cy, double r, uint32_t seed) {
  Random rnd(seed);
  const int fronds = 7;
  const double turn = rnd.Range(0, 2 * M_PI);
  for (int i = 0; i < fronds; ++i) {
    const double a = turn + 2 * M_PI * i / fronds + rnd.Range(-0.15, 0.15);
    const double len = r * rnd.Range(0.85, 1.0);
    const double ex = cx + std::cos(a) * len, ey = cy + std::sin(a) * len;
    const double nx = -std::sin(a), ny = std::cos(a);
    const double mx = cx + std::cos(a) * len * 0.5, my = cy + std::sin(a) * len * 0.5;
    const double wdt = r * 0.28;
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, mx + nx * wdt, my + ny * wdt, ex + nx * wdt * 0.3, ey + ny * wdt * 0.3, ex,
                   ey);
    cairo_curve_to(cr, ex - nx * wdt * 0.3, ey - ny * wdt * 0.3, mx - nx * wdt * 0.6,
                   my - ny * wdt * 0.6, cx, cy);
    // fronds facing the light are brighter
    const double lit = -(std::cos(a) * kLightX + std::sin(a) * kLightY);
    // lit is the negative dot product of the frond direction with the light. A frond pointing
    // straight up-left has lit = -(0.36 + 0.64) = 1 and mixes halfway to the first Hex colour. One
    // pointing away mixes towards the second.
    SetColor(cr, Mix(palette::Leaf, lit > 0 ? Hex(0x7cc05a) : Hex(0x1f5a26), std::fabs(lit) * 0.5));
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, Hex(0x1d4a1f), 0.8);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, ex, ey);
    cairo_stroke(cr);
  }
  // The crown ball is drawn last so it covers where the fronds meet.
  ShadedBall(cr, cx, cy, r * 0.16, palette::Wood);
}

void ShipWheel(cairo_t* cr, double cx, double cy, double r) {
  // Sets round caps on cr and leaves them set after returning.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 8; ++i) {
    const double a = M_PI * i / 4;
    cairo_set_line_width(cr, r * 0.1);
    SetColor(cr, palette::WoodDark);
    cairo_move_to(cr, cx, cy);
    // Spokes run to 1.18 r, past the rim at 0.9 r, and end in handles at 1.22 r.
    cairo_line_to(cr, cx + std::cos(a) * r * 1.18, cy + std::sin(a) * r * 1.18);
    cairo_stroke(cr);
    ShadedBall(cr, cx + std::cos(a) * r * 1.22, cy + std::sin(a) * r * 1.22, r * 0.09,
               palette::Wood);
  }
  cairo_set_line_width(cr, r * 0.16);
  cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
  SetColor(cr, palette::Wood);
  cairo_stroke(cr);
  cairo_set_line_width(cr, r * 0.04);
  // In cairo's downward y, angles pi to 1.5 pi run from left to top, putting the highlight on the
  // quarter facing the light.
  cairo_arc(cr, cx, cy, r * 0.97, M_PI, 1.5 * M_PI);
  SetColor(cr, palette::WoodLight);
  cairo_stroke(cr);
  ShadedBall(cr, cx, cy, r * 0.2, palette::Gold);
}

void CompassRose(cairo_t* cr, double cx, double cy, double r, Rgb ink) {
  cairo_set_line_width(cr, 1.0);
  SetColor(cr, ink);
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    // Starts at -pi/2, which is up. Even i are the four long cardinal points of length r. Odd i
    // are the shorter diagonals of length 0.6 r.
    const double a = -M_PI / 2 + M_PI * i / 4;
    const double len = (i % 2) ? r * 0.6 : r;
    const double wdt = (i % 2) ? r * 0.1 : r * 0.15;
    const double ex = cx + std::cos(a) * len, ey = cy + std::sin(a) * len;
    const double nx = -std::sin(a) * wdt, ny = std::cos(a) * wdt;
    // each point in two halves: one inked, one left light
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + nx, cy + ny);
    cairo_line_to(cr, ex, ey);
    cairo_close_path(cr);
    SetColor(cr, ink);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx - nx, cy - ny);
    cairo_line_to(cr, ex, ey);
    cairo_close_path(cr);
    SetColor(cr, Lighter(ink, 0.6));
    cairo_fill_preserve(cr);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // Leaves cr set to this face and size after returning. The N baseline sits 0.08 r above the
  // north tip.
  SelectFace(cr, Face::SerifBold, r * 0.3);
  Text(cr, "N", cx, cy - r - r * 0.08, Align::Centre, ink);
}

// Any face not handled by the switch falls back to DejaVu Sans at normal weight.
void SelectFace(cairo_t* cr, Face face, double size) {
  const char* family = "DejaVu Sans";
  cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL;
  switch (face) {
    case Face::Brush: family = "Kaushan Script"; break;
    case Face::Gothic: family = "Blankenburg_UNZ1A"; break;
    case Face::Sans: family = "DejaVu Sans"; break;
    case Face::SansBold: family = "DejaVu Sans"; weight = CAIRO_FONT_WEIGHT_BOLD; break;
    case Face::Arial: family = "Liberation Sans"; break;
    case Face::ArialBold: family = "Liberation Sans"; weight = CAIRO_FONT_WEIGHT_BOLD; break;
    case Face::SerifBold: family = "DejaVu Serif"; weight = CAIRO_FONT_WEIGHT_BOLD; break;
  }
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
  cairo_set_font_size(cr, size);
}

// Returns the pen advance, not the inked extent. Glyph overhangs are not counted, and alignment
// below is based on advance.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

void Text(cairo_t* cr, const std::string& text, double x, double y, Align align, Rgb color,
          double alpha) {
  const double w = TextWidth(cr, text);
  // Centre at x = 100 with a width of 40 starts the pen at 80. Right ends the advance at x. The
  // current face and size must already be selected.
  const double left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  cairo_move_to(cr, left, y);
  SetColor(cr, color, alpha);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);
}

// Tries sizes 0.5 apart downwards. It returns the first that fits, or the first at or below 6 even
// if it still does not fit. cr is left selected at the returned size.
double FitText(cairo_t* cr, Face face, double size, const std::string& text, double maxWidth) {
  for (;; size -= 0.5) {
    SelectFace(cr, face, size);
    if (size <= 6 || TextWidth(cr, text) <= maxWidth) return size;
  }
}

void OutlinedText(cairo_t* cr, const std::string& text, double x, double y, Align align, Rgb fill,
                  Rgb outline, double outlineWidth) {
  const double w = TextWidth(cr, text);
  const double left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  cairo_move_to(cr, left, y);
  cairo_text_path(cr, text.c_str());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The stroke is centred on the glyph outline, and its inner half is then covered by the fill. A
  // width of twice outlineWidth therefore leaves about outlineWidth of outline showing outside.
  // Round joins are left set on cr.
  cairo_set_line_width(cr, outlineWidth * 2);
  SetColor(cr, outline);
  cairo_stroke_preserve(cr);
  SetColor(cr, fill);
  cairo_fill(cr);
}

}  // namespace artgen
