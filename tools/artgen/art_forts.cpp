// Shore fort (its island, house, palisades and cannons), the gun island, and
// the invisible land disc that rams ships.
#include <cmath>

#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"

namespace artgen {

namespace {

// A position in tile pixels.
struct Point {
  double X, Y;
};

// Beaten earth under a cannon, ringed with stones; looks right with or
// without a gun on it.
void GunPlatform(cairo_t* cr, double cx, double cy, double r, uint32_t seed) {
  // The earth disc comes first, and FillLit is given the disc's bounding square; the stones then
  // sit on its rim, over the edge.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillLit(cr, cx - r, cy - r, 2 * r, 2 * r, palette::Earth, 0.2);
  Random rnd(seed);
  const int stones = 11;
  for (int i = 0; i < stones; ++i) {
    // Eleven stones are spaced evenly round the circle, each shifted by up to 0.1 radian, so the
    // ring looks hand-laid without opening a gap.
    const double a = 2 * M_PI * i / stones + rnd.Range(-0.1, 0.1);
    ShadedBall(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, rnd.Range(2.6, 3.6),
               Mix(palette::Stone, palette::StoneLight, rnd.Uniform()));
  }
}

void Rocks(cairo_t* cr, double cx, double cy, double spread, int count, double size,
           uint32_t seed) {
  Random rnd(seed);
  for (int i = 0; i < count; ++i) {
    // The square root of the uniform draw spreads the rocks evenly over a disc of radius spread
    // rather than bunching them at its centre.
    const double a = rnd.Range(0, 2 * M_PI), d = spread * std::sqrt(rnd.Uniform());
    const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d, r = size * rnd.Range(0.6, 1.2);
    // Each rock's outline is seeded with seed * 7 + i, so the rocks of one pile get different
    // shapes.
    Blob(cr, x, y, r, r * 0.85, 0.35, seed * 7 + i, 5);
    FillLit(cr, x - r, y - r, 2 * r, 2 * r, Mix(palette::Stone, palette::StoneDark, rnd.Uniform()),
            0.35);
  }
}

void GrassTufts(cairo_t* cr, double cx, double cy, double rx, double ry, int count,
                uint32_t seed) {
  Random rnd(seed);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < count; ++i) {
    // Tufts are scattered evenly over the rx by ry ellipse; each is a caret 4 px wide and 4 px
    // tall, stroked with the 1 px width set once before the loop.
    const double a = rnd.Range(0, 2 * M_PI), d = std::sqrt(rnd.Uniform());
    const double x = cx + std::cos(a) * rx * d, y = cy + std::sin(a) * ry * d;
    // A draw below 0.5 picks dark grass, otherwise a lighter green.
    SetColor(cr, rnd.Uniform() < 0.5 ? palette::GrassDark : Lighter(palette::Grass, 0.25), 0.9);
    cairo_move_to(cr, x - 2, y + 2);
    cairo_line_to(cr, x, y - 2);
    cairo_line_to(cr, x + 2, y + 2);
    cairo_stroke(cr);
  }
}

namespace {

// Parameters of one Blob outline (radii, wobble and seed), grouped so a shore's two rings can be
// given side by side.
struct BlobShape {
  double Rx, Ry, Wobble;
  uint32_t Seed;
};

// An island's edge: a ring of shallow water, then the beach with a darker rim.
void SandyShore(cairo_t* cr, double cx, double cy, const BlobShape& shallows, const BlobShape& beach) {
  // The shallows ring is larger and painted first, so the beach laid over it leaves only a band of
  // shallow water showing.
  Blob(cr, cx, cy, shallows.Rx, shallows.Ry, shallows.Wobble, shallows.Seed);
  SetColor(cr, palette::Shallow, 0.8);
  cairo_fill(cr);
  Blob(cr, cx, cy, beach.Rx, beach.Ry, beach.Wobble, beach.Seed);
  SetColor(cr, palette::Sand);
  // fill_preserve keeps the beach outline for the darker 2 px rim stroked next.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::SandDark);
  cairo_stroke(cr);
}

}  // namespace

void DrawFortIsland(cairo_t* cr, int, int, int) {
  // The island is drawn at fixed coordinates and ignores the tile size. With its centre at (168,
  // 180), the shallows of radius 152 reach from x 16 to 320 and from y 28 to 332.
  const double cx = 168, cy = 180;
  // Layers go from the outside in: shore, grass, tufts, rocks and palms, then the courtyard and
  // the gun platforms over them.
  SandyShore(cr, cx, cy, {152, 152, 0.06, 301}, {144, 144, 0.07, 302});
  Blob(cr, cx, cy - 2, 122, 120, 0.1, 303);
  FillLit(cr, cx - 122, cy - 122, 244, 244, palette::Grass, 0.15);
  GrassTufts(cr, cx, cy, 115, 112, 260, 304);
  Rocks(cr, cx + 95, cy - 70, 14, 5, 7, 305);
  Rocks(cr, cx - 100, cy + 60, 12, 4, 6, 306);
  Palm(cr, 62, 110, 22, 307);
  Palm(cr, 268, 250, 24, 308);
  Palm(cr, 250, 80, 20, 309);
  Palm(cr, 80, 280, 20, 310);

  // the courtyard: a tilted square between the four cannon corners
  const Point corners[4] = {{150, 115}, {240, 170}, {180, 250}, {95, 195}};
  cairo_move_to(cr, corners[0].X, corners[0].Y);
  for (int i = 1; i < 4; ++i) cairo_line_to(cr, corners[i].X, corners[i].Y);
  cairo_close_path(cr);
  // The round joins and 14 px width give the courtyard a thick border of dark earth;
  // stroke_preserve keeps the path for the fill that follows.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 14);
  SetColor(cr, palette::EarthDark);
  cairo_stroke_preserve(cr);
  // The box is the corners' bounding box: x from 95 to 240 (width 145) and y from 115 to 250
  // (height 135).
  FillLit(cr, 95, 115, 145, 135, Lighter(palette::Earth, 0.15), 0.1);
  // trampled plot under the house, and paths of packed earth
  RoundedRect(cr, 114, 134, 76, 76, 6);
  SetColor(cr, palette::EarthDark, 0.7);
  cairo_fill(cr);
  // Forty specks of dark earth over the yard, all from a fixed seed.
  Random rnd(311);
  for (int i = 0; i < 40; ++i) {
    Ellipse(cr, rnd.Range(110, 220), rnd.Range(130, 230), rnd.Range(1, 2.5), rnd.Range(1, 2));
    SetColor(cr, palette::EarthDark, 0.6);
    cairo_fill(cr);
  }
  // Platforms are drawn last, so they cover the courtyard's corners; each seed comes from its
  // position, for example (150, 115) gives 565.
  for (const Point& p : corners) GunPlatform(cr, p.X, p.Y, 17, static_cast<uint32_t>(p.X * 3 + p.Y));
}

void DrawLandDisc(cairo_t* cr, int, int w, int) {
  // A disc of diameter w filling the top-left w by w square; the height is not read.
  cairo_arc(cr, w / 2.0, w / 2.0, w / 2.0, 0, 2 * M_PI);
  SetColor(cr, Hex(0x6a5a40));
  cairo_fill(cr);
}

// Blockhouse with a flag, from intact (0) to a burnt-out ruin (5). Its
// footprint stays solid in every stage.
void DrawFortHouse(cairo_t* cr, int stage, int w, int h) {
  // The house keeps an 8 px margin at the sides, 10 px at the top and 8 px at the bottom. The top
  // margin lets the flagpole rise above the roof to y0 - 6 = 4.
  const double x0 = 8, y0 = 10, hw = w - 16, hh = h - 18;
  Random rnd(400);
  // walls and floor: broken edges from stage 3
  RoundedRect(cr, x0 - 2, y0 - 2, hw + 4, hh + 4, 2);
  // Stages 4 and 5 turn the walls charred.
  SetColor(cr, stage >= 4 ? Hex(0x3a2c22) : palette::WoodDark);
  cairo_fill(cr);
  // Stages 0 to 3 keep the roof; stages 4 and 5 show the floor with beams instead.
  if (stage <= 3) {
    // pitched roof: ridge along the middle, the lit half towards the top left
    const double ridge = y0 + hh / 2;
    cairo_rectangle(cr, x0, y0, hw, hh / 2);
    SetColor(cr, Hex(0xb0703a));
    cairo_fill(cr);
    cairo_rectangle(cr, x0, ridge, hw, hh / 2);
    SetColor(cr, Hex(0x7a4622));
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.8);
    // Roof lines run every 4 px across both halves and are drawn before the ridge, so the ridge
    // covers them.
    for (double y = y0 + 4; y < y0 + hh; y += 4) {
      SetColor(cr, Hex(0x4a2a14), 0.6);
      cairo_move_to(cr, x0, y);
      cairo_line_to(cr, x0 + hw, y);
      cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 2);
    SetColor(cr, Hex(0x5a3418));
    cairo_move_to(cr, x0, ridge);
    cairo_line_to(cr, x0 + hw, ridge);
    cairo_stroke(cr);
  } else {
    // roof gone: charred beams over the floor
    cairo_rectangle(cr, x0, y0, hw, hh);
    SetColor(cr, stage == 5 ? Hex(0x2a2420) : Hex(0x4a3426));
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    // Stage 4 gets five charred beams and stage 5 four, each a 4 px line whose ends are jittered
    // by rnd.
    for (int i = 0; i < (stage == 4 ? 5 : 4); ++i) {
      const double y = y0 + 4 + rnd.Range(0, hh - 8);
      cairo_move_to(cr, x0 + rnd.Range(-2, 8), y + rnd.Range(-6, 6));
      cairo_line_to(cr, x0 + hw - rnd.Range(-2, 10), y + rnd.Range(-6, 6));
      SetColor(cr, stage == 5 ? Hex(0x121010) : Hex(0x6a4426));
      cairo_stroke(cr);
    }
    if (stage == 5) {
      // Only the ruin gets ash; a draw below 0.3 makes a speck a glowing ember, otherwise grey.
      Random ash(401);
      for (int i = 0; i < 25; ++i) {
        Ellipse(cr, x0 + ash.Range(2, hw - 2), y0 + ash.Range(2, hh - 2), ash.Range(1, 3), ash.Range(1, 2.5));
        SetColor(cr, ash.Uniform() < 0.3 ? Hex(0xd05020) : Hex(0x6a6460));
        cairo_fill(cr);
      }
    }
  }
  if (stage >= 1) {
    // soot
    Random soot(402);
    // The soot generator is reseeded in every call and the count grows by two per stage, 4 at
    // stage 1 and 12 at stage 5. Each stage therefore repeats the earlier stage's blobs and adds
    // two more.
    for (int i = 0; i < 2 + stage * 2; ++i) {
      Blob(cr, x0 + soot.Range(4, hw - 4), y0 + soot.Range(4, hh - 4), soot.Range(5, 10),
           soot.Range(4, 8), 0.4, 403 + i, 5);
      SetColor(cr, Hex(0x1a1410), 0.45);
      cairo_fill(cr);
    }
  }
  if (stage >= 2 && stage <= 3) {
    // holes in the roof
    for (int i = 0; i < stage; ++i) {
      const double hx = x0 + 12 + i * 15, hy = y0 + 10 + (i % 2) * 16;
      Blob(cr, hx, hy, 5, 4, 0.5, 410 + i, 5);
      SetColor(cr, Hex(0x140c08));
      cairo_fill(cr);
    }
  }
  if (stage >= 3) {
    // broken wall corners with rubble on the ground
    Random rub(420 + stage);
    for (int i = 0; i < 4 + stage * 2; ++i) {
      // Each piece lands within a few pixels of the left or the right wall.
      const double x = rub.Uniform() < 0.5 ? x0 + rub.Range(-3, 4) : x0 + hw + rub.Range(-4, 3);
      const double y = y0 + rub.Range(0, hh);
      cairo_rectangle(cr, x - 2, y - 2, rub.Range(3, 5), rub.Range(3, 5));
      SetColor(cr, rub.Uniform() < 0.5 ? palette::Wood : Hex(0x2a1e16));
      cairo_fill(cr);
    }
  }
  if (stage <= 2) {
    // flag on the roof
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, palette::WoodDark);
    // The pole stands at 70% of the width, from the ridge to 6 px above the house; the pennant is
    // black at stage 0 and a near-black at stages 1 and 2.
    cairo_move_to(cr, x0 + hw * 0.7, y0 + hh / 2);
    cairo_line_to(cr, x0 + hw * 0.7, y0 - 6);
    cairo_stroke(cr);
    cairo_move_to(cr, x0 + hw * 0.7, y0 - 6);
    cairo_line_to(cr, x0 + hw * 0.7 + 14, y0 - 3);
    cairo_line_to(cr, x0 + hw * 0.7, y0 + 1);
    cairo_close_path(cr);
    SetColor(cr, stage == 0 ? palette::Black : Hex(0x2a2020));
    cairo_fill(cr);
    cairo_arc(cr, x0 + hw * 0.7 + 5, y0 - 3, 1.6, 0, 2 * M_PI);
    SetColor(cr, palette::White);
    cairo_fill(cr);
  }
}

// Palisade of sharpened stakes along the line a -> b; stage 0 intact to
// 5 stumps only. The same stakes in every stage, so damage reads as a sequence.
void DrawPalisade(cairo_t* cr, int stage, Point a, Point b, uint32_t seed) {
  // Stakes are about 7.5 px apart: the zaborleft line from (10, 73) to (57, 5) is about 82.7 long,
  // so count is 82.7 / 7.5 rounded down, plus one, giving 12.
  const double len = std::hypot(b.X - a.X, b.Y - a.Y);
  const int count = static_cast<int>(len / 7.5) + 1;
  // stage indexes kStanding, so it must lie in 0 to 5; a stake stands while its luck is below the
  // stage's threshold.
  static const double kStanding[6] = {1.0, 1.0, 0.8, 0.5, 0.25, 0.0};
  Random rnd(seed);
  // fallen logs first, so standing stakes overlap them
  std::vector<double> luck(count);
  // All luck values are drawn up front from a generator reseeded per call, so each stake keeps its
  // luck in every stage. As the thresholds fall, stakes only fall and never stand again.
  for (double& l : luck) l = rnd.Uniform();
  for (int i = 0; i < count; ++i) {
    // t runs from 0 to 1, putting the first stake on a and the last on b; with a single stake it
    // stays on a instead of dividing by zero.
    const double t = count > 1 ? double(i) / (count - 1) : 0;
    const double x = a.X + (b.X - a.X) * t, y = a.Y + (b.Y - a.Y) * t;
    const bool standing = luck[i] < kStanding[stage];
    if (standing) continue;
    // In stages 3 and 4, every third fallen stake also leaves an 11 px log lying across the line,
    // turned by up to 1.2 radians either way by its luck.
    if (stage >= 3 && stage <= 4 && (i % 3) == 0) {
      const double ang = std::atan2(b.Y - a.Y, b.X - a.X) + (luck[i] - 0.5) * 2.4 + M_PI / 2;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + std::cos(ang) * 11, y + std::sin(ang) * 11);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, 5);
      SetColor(cr, palette::WoodDark);
      cairo_stroke(cr);
    }
    // stump
    ShadedBall(cr, x, y, 3.4, Hex(0x6a4a2c));
    cairo_arc(cr, x, y, 1.5, 0, 2 * M_PI);
    SetColor(cr, Hex(0x2a1a10));
    cairo_fill(cr);
  }
  // The second pass draws the standing stakes over the stumps and logs of the first.
  for (int i = 0; i < count; ++i) {
    const double t = count > 1 ? double(i) / (count - 1) : 0;
    const double x = a.X + (b.X - a.X) * t, y = a.Y + (b.Y - a.Y) * t;
    if (luck[i] >= kStanding[stage]) continue;
    ShadedBall(cr, x, y, 5, palette::Wood);
    // the sharpened point seen from above
    cairo_arc(cr, x - 0.6, y - 0.6, 1.6, 0, 2 * M_PI);
    SetColor(cr, palette::WoodLight);
    cairo_fill(cr);
    // From stage 1 on, stakes with luck under 0.3 get a dark crack.
    if (stage >= 1 && luck[i] < 0.3) {
      cairo_set_line_width(cr, 1.2);
      SetColor(cr, Hex(0x1a100a));
      cairo_move_to(cr, x - 3.5, y - 2);
      cairo_line_to(cr, x + 3, y + 3);
      cairo_stroke(cr);
    }
  }
}

// Cannon on a wooden carriage, barrel pointing right, muzzle at the right edge.
void DrawFortCannon(cairo_t* cr, int, int w, int h) {
  const double cy = h / 2.0;
  // Wheels at x 12 and 24 stick out past the carriage's top and bottom edges.
  for (double wx : {12.0, 24.0}) {
    cairo_rectangle(cr, wx - 3, 1, 6, 3);
    cairo_rectangle(cr, wx - 3, h - 4, 6, 3);
    SetColor(cr, palette::WoodDark);
    cairo_fill(cr);
  }
  RoundedRect(cr, 7, 3.5, 24, h - 7, 2);
  FillLit(cr, 7, 3.5, 24, h - 7, palette::Wood, 0.3);
  // The barrel tapers from a half-height of 4 at the breech, x = 5, to 2.8 at the muzzle, reaching
  // the right edge at x = w.
  cairo_move_to(cr, 5, cy - 4);
  cairo_line_to(cr, w - 1, cy - 2.8);
  cairo_line_to(cr, w, cy - 2.8);
  cairo_line_to(cr, w, cy + 2.8);
  cairo_line_to(cr, w - 1, cy + 2.8);
  cairo_line_to(cr, 5, cy + 4);
  cairo_close_path(cr);
  // The vertical gradient is pale on top and dark below, so the barrel looks round under light
  // from above.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 4, 0, cy + 4);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.47, 0.5);
  cairo_pattern_add_color_stop_rgb(g, 0.4, 0.2, 0.21, 0.23);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.08, 0.09);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The breech ball and the muzzle band are drawn over the barrel's ends.
  ShadedBall(cr, 5, cy, 3.6, palette::Iron);
  cairo_rectangle(cr, w - 4, cy - 3.3, 2, 6.6);
  SetColor(cr, palette::Iron);
  cairo_fill(cr);
}

void DrawGunIsland(cairo_t* cr, int, int, int) {
  // Fixed coordinates again; the tile size is ignored.
  const double cx = 120, cy = 128;
  SandyShore(cr, cx, cy, {104, 102, 0.08, 501}, {96, 94, 0.1, 502});
  // rocky core where the land rams
  Blob(cr, cx, 120, 74, 74, 0.12, 503);
  // The box matches the rocky blob centred at (120, 120) with radius 74: x and y both run from 46
  // to 194.
  FillLit(cr, cx - 74, 46, 148, 148, Hex(0x8a8270), 0.2);
  Rocks(cr, cx, 120, 62, 34, 9, 504);
  Blob(cr, cx + 5, 132, 52, 50, 0.15, 505);
  SetColor(cr, palette::GrassDark, 0.85);
  cairo_fill(cr);
  GrassTufts(cr, cx + 5, 132, 48, 46, 90, 506);
  // earth platforms at every spot a gun may stand
  const Point spots[6] = {{120, 130}, {80, 130}, {150, 130}, {80, 90}, {95, 185}, {155, 136}};
  // Each platform's seed comes from its position, for example (80, 130) gives 530, so platforms at
  // different spots differ.
  for (const Point& p : spots) GunPlatform(cr, p.X, p.Y, 15, static_cast<uint32_t>(p.X * 5 + p.Y));
}

}  // namespace

void AddFortDrawers(DrawerMap& map) {
  map["fortback"] = DrawFortIsland;
  map["islandround"] = DrawLandDisc;
  map["forthouse"] = DrawFortHouse;
  // Each palisade key runs the same stake routine along its own fixed line with its own seed; the
  // frame index k is the damage stage, and the tile size is not read.
  map["zaborleft"] = [](cairo_t* cr, int k, int, int) { DrawPalisade(cr, k, {10, 73}, {57, 5}, 601); };
  map["zaborright"] = [](cairo_t* cr, int k, int, int) { DrawPalisade(cr, k, {50, 3}, {3, 70}, 602); };
  map["zaborup"] = [](cairo_t* cr, int k, int, int) { DrawPalisade(cr, k, {5, 7}, {72, 63}, 603); };
  map["zabordown"] = [](cairo_t* cr, int k, int, int) { DrawPalisade(cr, k, {78, 40}, {15, 3}, 604); };
  map["fortpushki"] = DrawFortCannon;
  map["ostrovbok"] = DrawGunIsland;
}

}  // namespace artgen
