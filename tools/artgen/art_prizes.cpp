// Things afloat: prize crates, rum, heart, extra life, the spinning coin,
// the treasure chest, the sea mine and the small palm island.
#include <cmath>

#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"

namespace artgen {

namespace {

// A crate with its corner at (x, y): a dark rounded base, planks inset 2 px, and a 7 × 7 iron
// bracket in each corner. Each bracket has a rivet ball at its centre. The loops over cx and cy
// pick the left or right edge and the top or bottom edge, one corner per pair.
void Crate(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
  RoundedRect(cr, x, y, w, h, 3);
  SetColor(cr, palette::WoodDark);
  cairo_fill(cr);
  WoodPlanks(cr, x + 2, y + 2, w - 4, h - 4, palette::WoodLight, 7, false, seed);
  // iron corner brackets
  for (int cx = 0; cx < 2; ++cx)
    for (int cy = 0; cy < 2; ++cy) {
      const double bx = cx ? x + w - 7 : x, by = cy ? y + h - 7 : y;
      cairo_rectangle(cr, bx, by, 7, 7);
      SetColor(cr, palette::Iron);
      cairo_fill(cr);
      ShadedBall(cr, bx + 3.5, by + 3.5, 1.3, palette::IronLight);
    }
}

void DrawDoubleShot(cairo_t* cr, int, int w, int h) {
  Crate(cr, 1, 1, w - 2, h - 2, 31);
  // The two balls sit 9 px either side of the centre with radius 7.5, so a 3 px gap separates
  // them.
  ShadedBall(cr, w / 2.0 - 9, h / 2.0, 7.5, Hex(0x2a2c30));
  ShadedBall(cr, w / 2.0 + 9, h / 2.0, 7.5, Hex(0x2a2c30));
}

void DrawRapidFire(cairo_t* cr, int, int w, int h) {
  Crate(cr, 1, 1, w - 2, h - 2, 32);
  // The four balls are placed at x = centre − 15, −5, +5 and +15, each 3 px below the middle.
  for (int i = 0; i < 4; ++i) ShadedBall(cr, w / 2.0 - 15 + i * 10, h / 2.0 + 3, 4.3, Hex(0x2a2c30));
  // lightning bolt over them
  cairo_move_to(cr, w / 2.0 + 4, 4);
  cairo_line_to(cr, w / 2.0 - 6, h / 2.0 - 1);
  cairo_line_to(cr, w / 2.0 + 1, h / 2.0 - 1);
  cairo_line_to(cr, w / 2.0 - 5, h - 5);
  cairo_line_to(cr, w / 2.0 + 8, h / 2.0 - 5);
  cairo_line_to(cr, w / 2.0 + 1, h / 2.0 - 5);
  cairo_line_to(cr, w / 2.0 + 9, 4);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xffe14a));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x8a5a00));
  cairo_stroke(cr);
}

void DrawHeavyShot(cairo_t* cr, int, int w, int h) {
  Crate(cr, 1, 1, w - 2, h - 2, 33);
  // The hot centre is offset 3 px up and to the left. The colour falls through yellow and orange
  // to dark red at radius 12, just past the ball's 11.5.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0 - 3, h / 2.0 - 3, 1, w / 2.0, h / 2.0, 12);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 0.8);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 1.0, 0.8, 0.2);
  cairo_pattern_add_color_stop_rgb(g, 0.75, 0.95, 0.3, 0.05);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.06, 0.02);
  cairo_arc(cr, w / 2.0, h / 2.0, 11.5, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Draws round the fixed point (16, 16) and ignores the tile size, so the bottle fits a 32 px tile.
// Turning by −π/4 makes the neck, which points up (−y) before the turn, point to the top right.
void DrawRum(cairo_t* cr, int, int, int) {
  cairo_save(cr);
  cairo_translate(cr, 16, 16);
  cairo_rotate(cr, -M_PI / 4);
  // bottle lying in the water, neck to the top right
  RoundedRect(cr, -7, -4, 14, 18, 5);
  cairo_move_to(cr, -3.5, -4);
  cairo_line_to(cr, -3, -11);
  cairo_line_to(cr, 3, -11);
  cairo_line_to(cr, 3.5, -4);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x2f5a2a));
  cairo_fill(cr);
  cairo_rectangle(cr, -5, -1, 3, 13);
  SetColor(cr, Hex(0x9fd08a), 0.8);
  cairo_fill(cr);
  cairo_rectangle(cr, -6, 3, 12, 7);
  SetColor(cr, palette::Parchment);
  cairo_fill(cr);
  cairo_move_to(cr, -3, 8.5);
  cairo_line_to(cr, 0, 4);
  cairo_line_to(cr, 3, 8.5);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, palette::Red);
  cairo_stroke(cr);
  cairo_rectangle(cr, -2.5, -15, 5, 5);
  SetColor(cr, Hex(0xb98a55));
  cairo_fill(cr);
  cairo_restore(cr);
}

// A heart of size s: its point is at cy + 0.95 s, and two mirrored curves meet at the top dip, cy
// − 0.45 s. With s = 13 round (16, 16), the point is at y 28.35 and the dip at y 10.15.
void HeartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy + s * 0.95);
  cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.95, cy - s * 1.0, cx, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.95, cy - s * 1.0, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.95);
  cairo_close_path(cr);
}

void DrawHeart(cairo_t* cr, int, int, int) {
  HeartPath(cr, 16, 16, 13);
  cairo_pattern_t* g = cairo_pattern_create_radial(10, 9, 1, 15, 16, 16);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.7, 0.7);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 0.9, 0.12, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.02, 0.04);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void DrawExtraLife(cairo_t* cr, int, int, int) {
  // life-buoy ring in red and white quarters
  for (int q = 0; q < 4; ++q) {
    // Starting a new path makes sure each quarter is a fresh closed band. The outer arc runs
    // forward and the inner arc runs back, so their ends join into one annular sector.
    cairo_new_path(cr);
    cairo_arc(cr, 16, 16, 15, q * M_PI / 2, (q + 1) * M_PI / 2);
    cairo_arc_negative(cr, 16, 16, 9.5, (q + 1) * M_PI / 2, q * M_PI / 2);
    cairo_close_path(cr);
    // Quarters 1 and 3 are white, and 0 and 2 are red.
    SetColor(cr, q % 2 ? palette::White : Hex(0xd8281e));
    cairo_fill(cr);
  }
  cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1);
  SetColor(cr, Hex(0x6a1410));
  cairo_stroke(cr);
  cairo_arc(cr, 16, 16, 9.5, 0, 2 * M_PI);
  SetColor(cr, palette::Sea);
  cairo_fill(cr);
  // a tiny copy of the player's ship inside
  cairo_surface_t* ship = PatternSurface("player", 0);
  cairo_save(cr);
  // Takes the ship as 100 × 120 and scales it by 0.14 to 14 × 16.8. It is shifted by half that, to
  // (9, 7.6), so it is centred at (16, 16).
  cairo_translate(cr, 16 - 100 * 0.14 / 2, 16 - 120 * 0.14 / 2);
  cairo_scale(cr, 0.14, 0.14);
  cairo_set_source_surface(cr, ship, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(ship);
}

// Coin turning round its upright axis: full face, 3/4, edge-on, 3/4 of the
// back, the back, 3/4 of the back again.
void DrawCoin(cairo_t* cr, int pattern, int, int) {
  // Indexed by pattern, which must be 0–5. kWidth is the coin's horizontal squash for each frame.
  // kBack marks frames 3–5, which show the back.
  static const double kWidth[6] = {1.0, 0.62, 0.24, 0.62, 1.0, 0.62};
  static const bool kBack[6] = {false, false, false, true, true, true};
  const double r = 13.5, sx = kWidth[pattern];
  // the rim seen as thickness while turned
  if (sx < 1) {
    cairo_save(cr);
    cairo_translate(cr, 16, 16);
    cairo_scale(cr, std::max(sx, 0.24), 1);
    // The path is built under the scale and survives the restore, so the fill that follows still
    // gives an ellipse.
    cairo_arc(cr, pattern < 3 ? 1.5 : -1.5, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, palette::GoldDark);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 16, 16);
  cairo_scale(cr, sx, 1);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  // The gradient spans exactly the squashed face's width, from upper left to lower right.
  cairo_pattern_t* g = cairo_pattern_create_linear(16 - r * sx, 3, 16 + r * sx, 29);
  const Rgb hi = palette::GoldLight, mid = palette::Gold, lo = palette::GoldDark;
  cairo_pattern_add_color_stop_rgb(g, 0, hi.R, hi.G, hi.B);
  cairo_pattern_add_color_stop_rgb(g, 0.5, mid.R, mid.G, mid.B);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.R, lo.G, lo.B);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Only frame 2, at width 0.24, stops here.
  if (sx < 0.3) return;  // edge-on: just the milled rim
  // The inner ring and emblem are stroked while the scale is still active, so both the lines and
  // their width squash with the face.
  cairo_save(cr);
  cairo_translate(cr, 16, 16);
  cairo_scale(cr, sx, 1);
  cairo_set_line_width(cr, 1.2);
  cairo_arc(cr, 0, 0, r - 2.5, 0, 2 * M_PI);
  SetColor(cr, palette::GoldDark);
  cairo_stroke(cr);
  if (!kBack[pattern]) {
    // crowned anchor on the face
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, 0, -7); cairo_line_to(cr, 0, 7);
    cairo_move_to(cr, -4, -4); cairo_line_to(cr, 4, -4);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 2, 6, 0.2, M_PI - 0.2);
    cairo_stroke(cr);
  } else {
    // a cross of the treasure fleet on the back
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, 0, -7); cairo_line_to(cr, 0, 7);
    cairo_move_to(cr, -7, 0); cairo_line_to(cr, 7, 0);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// A chest drawn to its tile size: planks inset 4 px, the top half lightened, two iron bands 4 px
// wide at x 9 and w − 12, a 3 px iron strap across the middle, and a gold lock plate with a
// keyhole.
void DrawChest(cairo_t* cr, int, int w, int h) {
  RoundedRect(cr, 2, 2, w - 4, h - 4, 4);
  SetColor(cr, palette::WoodDark);
  cairo_fill(cr);
  WoodPlanks(cr, 4, 4, w - 8, h - 8, palette::Wood, 6, false, 77);
  // lid curve shading: light on top
  cairo_rectangle(cr, 4, 4, w - 8, (h - 8) / 2.0);
  SetColor(cr, palette::White, 0.12);
  cairo_fill(cr);
  for (double x : {9.0, double(w) - 12}) {
    cairo_rectangle(cr, x, 2, 4, h - 4);
    FillLit(cr, x, 2, 4, h - 4, palette::IronLight, 0.3);
  }
  cairo_rectangle(cr, 2, h / 2.0 - 1.5, w - 4, 3);
  SetColor(cr, palette::Iron);
  cairo_fill(cr);
  RoundedRect(cr, w / 2.0 - 4, h / 2.0 - 4, 8, 9, 1.5);
  FillLit(cr, w / 2.0 - 4, h / 2.0 - 4, 8, 9, palette::Gold, 0.35);
  cairo_arc(cr, w / 2.0, h / 2.0 + 0.5, 1.2, 0, 2 * M_PI);
  SetColor(cr, palette::Black);
  cairo_fill(cr);
}

// Sea mine: one round silhouette in every pattern (it collides even under
// water); it rises from murky depth (0) to fully surfaced with a ripple (7).
void DrawMine(cairo_t* cr, int pattern, int w, int h) {
  // Frame number maps to depth linearly. Pattern 0 gives 1, pattern 7 gives 0, and pattern 3 gives
  // 4 / 7 ≈ 0.57.
  const double cx = w / 2.0, cy = h / 2.0;
  const double depth = 1.0 - pattern / 7.0;  // 1 deep .. 0 surfaced
  // the patch of stirred water: the silhouette every pattern shares, so its
  // edge has the same alpha in all of them
  cairo_arc(cr, cx, cy, 22, 0, 2 * M_PI);
  SetColor(cr, Mix(palette::SeaLight, Hex(0x2c5a5a), depth), 0.6);
  cairo_fill(cr);
  // spikes and body
  for (int i = 0; i < 8; ++i) {
    // The eight spikes are 45° apart, and the extra π / 8 turns the set so that none points
    // straight along an axis.
    const double a = i * M_PI / 4 + M_PI / 8;
    const double dx = std::cos(a), dy = std::sin(a);
    // (−dy, dx) is perpendicular to the spike, so the base corners lie 3 px either side of the
    // point at radius 11, and the tip is at radius 18.5.
    cairo_move_to(cr, cx + dx * 11 - dy * 3, cy + dy * 11 + dx * 3);
    cairo_line_to(cr, cx + dx * 18.5, cy + dy * 18.5);
    cairo_line_to(cr, cx + dx * 11 + dy * 3, cy + dy * 11 - dx * 3);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x3c4046));
    cairo_fill(cr);
    ShadedBall(cr, cx + dx * 18, cy + dy * 18, 2.2, Hex(0x5a5e64));
  }
  ShadedBall(cr, cx, cy, 12.5, Hex(0x33363c));
  cairo_arc(cr, cx, cy, 12.5, M_PI * 0.9, M_PI * 1.6);
  cairo_set_line_width(cr, 1);
  SetColor(cr, palette::White, 0.35);
  cairo_stroke(cr);
  ShadedBall(cr, cx, cy, 3, Hex(0x8a2a20));
  // the water between the mine and the eye, thinning as it rises
  if (depth > 0) {
    // The water cover has alpha 0.82 × depth: 0.82 at pattern 0, about 0.47 at pattern 3, and
    // nothing by pattern 7. Pattern 7 draws a foam ring instead.
    cairo_arc(cr, cx, cy, 21, 0, 2 * M_PI);
    SetColor(cr, Hex(0x2d6a70), 0.82 * depth);
    cairo_fill(cr);
  } else {
    cairo_set_line_width(cr, 1.6);
    cairo_arc(cr, cx, cy, 20.5, 0, 2 * M_PI);
    SetColor(cr, palette::Foam, 0.85);
    cairo_stroke(cr);
  }
}

// Small island: rocks and two palms in the top 60 rows (the dangerous core),
// beach and shallows below.
void DrawSmallIsland(cairo_t* cr, int, int w, int) {
  // The layers go from largest to smallest, each Blob covering the middle of the one before:
  // shallows at 75 % alpha, then outlined sand, then the grass.
  Blob(cr, w / 2.0, 52, 53, 45, 0.18, 12);
  SetColor(cr, palette::Shallow, 0.75);
  cairo_fill(cr);
  Blob(cr, w / 2.0, 46, 44, 36, 0.2, 13);
  SetColor(cr, palette::Sand);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::SandDark);
  cairo_stroke(cr);
  Blob(cr, w / 2.0 - 2, 36, 34, 24, 0.25, 14);
  SetColor(cr, palette::GrassDark);
  cairo_fill(cr);
  // rocks
  Random rnd(15);
  for (int i = 0; i < 7; ++i) {
    const double rx = w / 2.0 + rnd.Range(-32, 32), ry = rnd.Range(18, 56);
    const double r = rnd.Range(5, 9);
    Blob(cr, rx, ry, r, r * 0.8, 0.3, 40 + i, 5);
    // The lit box encloses the rock's circle of radius r.
    FillLit(cr, rx - r, ry - r, 2 * r, 2 * r, palette::Stone, 0.35);
  }
  Palm(cr, w / 2.0 - 14, 26, 20, 16);
  Palm(cr, w / 2.0 + 16, 36, 17, 17);
}

}  // namespace

// Each prize drawer is registered under its picture name. All of them take the pattern index, but
// only the coin and the mine use it.
void AddPrizeDrawers(DrawerMap& map) {
  map["priz1"] = DrawDoubleShot;
  map["priz2"] = DrawRapidFire;
  map["priz3"] = DrawHeavyShot;
  map["rom"] = DrawRum;
  map["heart"] = DrawHeart;
  map["prizlife"] = DrawExtraLife;
  map["money"] = DrawCoin;
  map["sunduk"] = DrawChest;
  map["bomb"] = DrawMine;
  map["ostrov"] = DrawSmallIsland;
}

}  // namespace artgen
