// The great fortress: the two wall halves of each stage with their damage,
// the gates, the arch, its top, the guns and the way-in arrow.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/ship_painter.h"

namespace artgen {

namespace {

// Draws the great fortress art for four fortress layouts: the left and right wall halves at
// growing damage stages, the gate leaves, the arch and its top, the way-in arrow, and a big and a
// small gun. AddMegaFortDrawers registers each drawer by name in a DrawerMap; every drawer takes a
// cairo context, a stage or pattern number k, and the tile width and height. A wall half is drawn
// in left-half coordinates through Half, which mirrors x for the right half, and one Fortress
// entry sets its masonry style, colours, gun platforms and gate passage width. Damage builds up
// with the stage number: soot and cracks from 1, lower breaches from 3, a wide upper breach from
// 4, and at 5 the whole wall becomes a rubble field.
struct Spot {
  double X, Y;
};

// One stage's fortress. X values of guns are relative to the fortress origin,
// as the game places them; the wall halves start at LeftX and RightX.
struct Fortress {
  // Selects the masonry in Masonry, the round towers of Tower (2 only) and the trim and darker
  // shore colours that appear only when it is 4.
  int Level;
  // Passage is the strip at the inner edge of each half left as open water; DrawWallHalf ends the
  // wall at w - Passage.
  double HalfWidth, Passage;
  // Subtracted from the gun x values to get tile x within a half: level 1's first left big gun at
  // 340 lands at 340 - 150 = 190.
  double LeftX, RightX;
  std::vector<double> BigGunsLeft, BigGunsRight;
  // One list for both halves; each half skips the guns that fall outside its tile, and level 1 has
  // none, so it gets no small platforms.
  std::vector<double> SmallGuns;
  // Top of the small gun platform; its round pad is centred 20 below this.
  double SmallGunY;
  // Trim is read only where Level is 4; the other levels carry it without using it.
  Rgb Wall, Top, Trim;
};

// Entry i is registered under the name suffix i + 1, so "megafortleftside1" draws with the level 1
// entry.
const Fortress kFortresses[4] = {
    {1, 354, 37, 150, 570, {340, 410}, {620, 690}, {}, 0,
     Hex(0x7a5430), Hex(0x9a7446), Hex(0x5a3c22)},
    {2, 376, 42, 133, 565, {387, 425}, {605, 643}, {285, 335, 715, 765}, 180,
     Hex(0x8c9096), Hex(0xaeb2b6), Hex(0x6a6e74)},
    {3, 364, 32, 135, 575, {285, 340, 395}, {635, 690, 745}, {325, 390, 650, 715}, 80,
     Hex(0xa0482e), Hex(0xbc6a4a), Hex(0x7a3220)},
    {4, 359, 37, 145, 570, {285, 340, 395}, {635, 690, 745}, {275, 345, 410, 640, 705, 775}, 120,
     Hex(0x34343a), Hex(0x4a4a52), Hex(0xd4a838)},
};

// Gun ports and fire spots of each half, in the half's own tile pixels.
const Spot kPortsLeft[4] = {{79, 79}, {169, 79}, {202, 59}, {259, 59}};
// Port positions are used as given, not passed through Half::X, so the right half's layout is
// listed explicitly instead of mirrored.
const Spot kPortsRight[4] = {{199, 79}, {279, 79}, {96, 59}, {159, 59}};
// Each x starts a lower breach at x + 6, 36 wide, from stage 3 on.
const double kFireStage3Left[4] = {80, 110, 140, 170}, kFireStage3Right[4] = {130, 160, 190, 220};
// Only the first and last values are read, spanning one upper breach: left starts at 236 and is
// 280 + 42 - 240 = 82 wide.
const double kFireStage4Left[3] = {240, 260, 280}, kFireStage4Right[3] = {50, 70, 90};
// Read from stage 4 on for a wide low breach at y 178: left spans 220 to 220 + 98.
const double kFireStage5Left[3] = {220, 250, 280}, kFireStage5Right[3] = {40, 70, 100};

// Draws in the left half's coordinates; the right half mirrors the layout
// while the light keeps coming from the top left.
class Half {
 public:
  // w is the half's tile width; mirrored is set for the right half.
  Half(cairo_t* cr, double w, bool mirrored) : cr_(cr), w_(w), mirrored_(mirrored) {}
  // Mirrors a point about the tile: with w 300, x 10 becomes 290.
  double X(double x) const { return mirrored_ ? w_ - x : x; }
  void Rect(double x, double y, double bw, double bh) const {
    // A mirrored rectangle must also shift by its own width: with w 300, x 0 and bw 78 it covers
    // 222 to 300.
    cairo_rectangle(cr_, mirrored_ ? w_ - x - bw : x, y, bw, bh);
  }
  // The box of a rectangle on the sheet, for lighting.
  double BoxX(double x, double bw) const { return mirrored_ ? w_ - x - bw : x; }

 private:
  cairo_t* cr_;
  double w_;
  bool mirrored_;
};

// The wall material of each stage.
void Masonry(cairo_t* cr, const Fortress& f, double x, double y, double w, double h, uint32_t seed,
             bool top) {
  const Rgb base = top ? f.Top : f.Wall;
  // Level 1 is wood, 2 and 3 are stone of large and small blocks, and level 4 or anything else
  // falls to the default stone.
  switch (f.Level) {
    case 1:
      WoodPlanks(cr, x, y, w, h, base, top ? 7 : 9, !top, seed);
      break;
    case 2:
      StoneBlocks(cr, x, y, w, h, base, 22, 11, seed);
      break;
    case 3:
      StoneBlocks(cr, x, y, w, h, base, 12, 6, seed);
      break;
    default:
      StoneBlocks(cr, x, y, w, h, base, 26, 13, seed);
      break;
  }
  if (!top) {
    // the wall face looks away from the light: shade it
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, palette::Black, 0.22);
    cairo_fill(cr);
  }
}

// Merlons are 9 wide every 14; one is placed only while x + 8 fits before x1, so for x0 0 and x1
// 30 merlons start at 0 and 14 but not 28.
void Merlons(cairo_t* cr, const Fortress& f, const Half& half, double x0, double x1, double y,
             int stage, uint32_t seed) {
  Random rnd(seed);
  for (double x = x0; x + 8 <= x1; x += 14) {
    // No merlon breaks before stage 2; stages 2 and 3 break 45 percent of them and stage 4 on 80
    // percent, a broken one standing 3 tall instead of 8.
    const bool broken = stage >= 2 && rnd.Uniform() < (stage >= 4 ? 0.8 : 0.45);
    const double hgt = broken ? 3 : 8;
    half.Rect(x, y, 9, hgt);
    // Rect has already mirrored the path, so the lighting box is given in sheet terms through BoxX
    // to match it.
    FillLit(cr, half.BoxX(x, 9), y, 9, hgt, f.Level == 4 ? f.Trim : f.Top, 0.3);
  }
}

void Tower(cairo_t* cr, const Fortress& f, const Half& half, double x, double y, double w,
           double h, int stage, uint32_t seed) {
  // bx is the tower's left edge on the sheet, used directly by every call below; only Merlons gets
  // the unmirrored x because it mirrors for itself.
  const double bx = half.BoxX(x, w);
  if (f.Level == 2) {
    // round tower
    Ellipse(cr, bx + w / 2, y + h * 0.42, w / 2, w / 2);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Masonry(cr, f, bx, y, w, h, seed, true);
    cairo_restore(cr);
    cairo_new_path(cr);
    Ellipse(cr, bx + w / 2, y + h * 0.42, w / 2 - 9, w / 2 - 9);
    SetColor(cr, Darker(f.Top, 0.25));
    cairo_fill(cr);
    // crenels round the rim
    for (int i = 0; i < 14; ++i) {
      const double a = 2 * M_PI * i / 14;
      // From stage 2 every third crenel is left out, 5 of the 14.
      if (stage >= 2 && (i % 3) == 0) continue;
      cairo_arc(cr, bx + w / 2 + std::cos(a) * (w / 2 - 4), y + h * 0.42 + std::sin(a) * (w / 2 - 4),
                3.5, 0, 2 * M_PI);
      SetColor(cr, Lighter(f.Top, 0.2));
      cairo_fill(cr);
    }
    // front face below the drum
    cairo_rectangle(cr, bx, y + h * 0.42, w, h * 0.58);
    cairo_save(cr);
    cairo_clip(cr);
    Masonry(cr, f, bx, y + h * 0.42, w, h * 0.58, seed + 1, false);
    cairo_restore(cr);
    // The front face rectangle starts at the drum centre and paints over its lower half, so the
    // drum and its dark hollow are painted again on top.
    Ellipse(cr, bx + w / 2, y + h * 0.42, w / 2, w / 2);
    cairo_save(cr);
    cairo_clip(cr);
    Masonry(cr, f, bx, y, w, h, seed, true);
    cairo_restore(cr);
    Ellipse(cr, bx + w / 2, y + h * 0.42, w / 2 - 9, w / 2 - 9);
    SetColor(cr, Darker(f.Top, 0.25));
    cairo_fill(cr);
    return;
  }
  // square tower: a roof top and a front face
  const double topH = h * 0.62;
  cairo_rectangle(cr, bx, y, w, topH);
  cairo_save(cr);
  cairo_clip(cr);
  Masonry(cr, f, bx, y, w, topH, seed, true);
  cairo_restore(cr);
  cairo_rectangle(cr, bx + 8, y + 8, w - 16, topH - 16);
  SetColor(cr, Darker(f.Top, 0.3));
  cairo_fill(cr);
  cairo_rectangle(cr, bx, y + topH, w, h - topH);
  cairo_save(cr);
  cairo_clip(cr);
  Masonry(cr, f, bx, y + topH, w, h - topH, seed + 1, false);
  cairo_restore(cr);
  Merlons(cr, f, half, x + 2, x + w - 2, y, stage, seed + 2);
  if (f.Level == 4) {
    cairo_set_line_width(cr, 2);
    SetColor(cr, f.Trim);
    cairo_rectangle(cr, bx + 1, y + 1, w - 2, topH - 2);
    cairo_stroke(cr);
  }
}

void Rubble(cairo_t* cr, const Fortress& f, double x, double y, double w, double h, int count,
            uint32_t seed) {
  Random rnd(seed);
  for (int i = 0; i < count; ++i) {
    // Radius 3 to 8; seed * 13 + i gives each blob its own shape seed.
    const double rx = x + rnd.Range(0, w), ry = y + rnd.Range(0, h), r = rnd.Range(3, 8);
    Blob(cr, rx, ry, r, r * 0.8, 0.4, seed * 13 + i, 5);
    FillLit(cr, rx - r, ry - r, 2 * r, 2 * r,
            Mix(f.Top, rnd.Uniform() < 0.5 ? f.Wall : Hex(0x3a342e), rnd.Uniform()), 0.3);
  }
}

void Breach(cairo_t* cr, const Fortress& f, double x, double y, double w, double h, uint32_t seed) {
  // The hole is filled dark first; the rubble then starts at its middle and reaches 0.3 h below
  // it, for h 30 from 15 to 39.
  Blob(cr, x + w / 2, y + h / 2, w / 2, h / 2, 0.35, seed, 6);
  SetColor(cr, Hex(0x15100c));
  cairo_fill(cr);
  Rubble(cr, f, x, y + h * 0.5, w, h * 0.8, 9, seed + 1);
}

void Soot(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed) {
  Random rnd(seed);
  for (int i = 0; i < count; ++i) {
    const double r = rnd.Range(8, 18);
    // The gradient is built round the origin and the context is translated to each spot, so one
    // pattern shape serves any position; centre alpha 0.6 fades to 0 at r.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.08, 0.06, 0.05, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.08, 0.06, 0.05, 0);
    cairo_save(cr);
    cairo_translate(cr, x + rnd.Range(0, w), y + rnd.Range(0, h));
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
  }
}

void Cracks(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed) {
  Random rnd(seed);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Hex(0x120c08), 0.85);
  for (int i = 0; i < count; ++i) {
    double cx = x + rnd.Range(0, w), cy = y + rnd.Range(0, h);
    cairo_move_to(cr, cx, cy);
    // Every segment moves 2 to 7 down, so each crack runs downward, 8 to 28 in all, and can leave
    // the box.
    for (int k = 0; k < 4; ++k) {
      cx += rnd.Range(-6, 6);
      cy += rnd.Range(2, 7);
      cairo_line_to(cr, cx, cy);
    }
    cairo_stroke(cr);
  }
}

// Shore rocks along the foot of a wall half.
void ShoreRocks(cairo_t* cr, const Fortress& f, const Half& half, double inner, uint32_t seed) {
  // The seed is offset from the half's seed so the rocks do not repeat the other patterns; 34
  // rocks lie in rows 200 to 242.
  Random rnd(seed + 77);
  for (int i = 0; i < 34; ++i) {
    const double x = rnd.Range(0, inner), y = rnd.Range(200, 242), r = rnd.Range(4, 10);
    Blob(cr, half.X(x), y, r, r * 0.75, 0.35, seed + 100 + i, 5);
    FillLit(cr, half.X(x) - r, y - r, 2 * r, 2 * r,
            f.Level == 4 ? Hex(0x3c3c44) : Mix(palette::Stone, palette::StoneDark, rnd.Uniform()),
            0.35);
  }
}

void DrawWallHalf(cairo_t* cr, int stage, int w, int h, const Fortress& f, bool right) {
  const Half half(cr, w, right);
  const double inner = w - f.Passage;  // the wall ends where the gate passage starts
  // Level 3 right gives 350; each sub-drawing adds its own offset to this.
  const uint32_t seed = static_cast<uint32_t>(f.Level * 100 + (right ? 50 : 0));
  // This clip keeps all wall drawing out of the passage strip until it is restored before the
  // ports.
  cairo_save(cr);
  // the passage strip stays open water
  half.Rect(0, 0, inner, h);
  cairo_clip(cr);

  // foot of the wall: rocks and the water line (rows 200-280)
  cairo_move_to(cr, half.X(0), 190);
  for (int i = 0; i <= 20; ++i) {
    const double x = inner * i / 20.0;
    cairo_line_to(cr, half.X(x), 252 + 10 * std::sin(i * 1.7 + f.Level) + (i % 3) * 4);
  }
  cairo_line_to(cr, half.X(inner), 190);
  cairo_close_path(cr);
  SetColor(cr, palette::Shallow, 0.85);
  cairo_fill(cr);
  cairo_move_to(cr, half.X(0), 190);
  for (int i = 0; i <= 20; ++i) {
    const double x = inner * i / 20.0;
    cairo_line_to(cr, half.X(x), 238 + 8 * std::sin(i * 2.3 + f.Level) + (i % 2) * 3);
  }
  cairo_line_to(cr, half.X(inner), 190);
  cairo_close_path(cr);
  SetColor(cr, f.Level == 4 ? Hex(0x2a2a2e) : Hex(0x6e665a));
  cairo_fill(cr);
  ShoreRocks(cr, f, half, inner, seed);

  // Stage 5 restores the clip and returns here, so no walkway, towers, ports or other damage are
  // drawn over the rubble.
  if (stage == 5) {
    // all of it fallen: a solid field of rubble
    half.Rect(0, 30, inner, 185);
    SetColor(cr, Hex(0x2e2824));
    cairo_fill(cr);
    // Rubble is scattered over the full tile width; the clip keeps it off the passage.
    Rubble(cr, f, 0, 26, w, 190, 340, seed + 9);
    Soot(cr, 0, 30, w, 180, 16, seed + 10);
    cairo_restore(cr);
    return;
  }

  // wall top (walkway) and face
  half.Rect(0, 48, inner, 88);
  cairo_save(cr);
  cairo_clip(cr);
  Masonry(cr, f, 0, 48, w, 88, seed + 1, true);
  cairo_restore(cr);
  half.Rect(0, 136, inner, 66);
  cairo_save(cr);
  cairo_clip(cr);
  Masonry(cr, f, 0, 136, w, 66, seed + 2, false);
  cairo_restore(cr);
  half.Rect(0, 64, inner, 3);
  SetColor(cr, palette::Black, 0.25);
  cairo_fill(cr);
  // One merlon row on the outer edge at 48 and one on the inner edge at 127.
  Merlons(cr, f, half, 0, inner, 48, stage, seed + 3);
  Merlons(cr, f, half, 0, inner, 127, stage, seed + 4);
  if (f.Level == 4) {
    half.Rect(0, 135, inner, 2);
    SetColor(cr, f.Trim);
    cairo_fill(cr);
  }

  // towers: the outer corner and the gate tower
  Tower(cr, f, half, 0, 14, 78, 190, stage >= 4 ? 4 : stage, seed + 5);
  Tower(cr, f, half, inner - 72, 8, 72, 196, stage, seed + 6);

  // gun platforms under the guns of this stage
  const std::vector<double>& big = right ? f.BigGunsRight : f.BigGunsLeft;
  const double origin = right ? f.RightX : f.LeftX;
  for (double gx : big) {
    // Gun x values are already per side, so the platform is placed in sheet coordinates without
    // Half: level 2's right gun at 605 lands at 605 - 565 = 40.
    const double x = gx - origin;
    cairo_rectangle(cr, x - 4, 164, 52, 40);
    FillLit(cr, x - 4, 164, 52, 40, f.Level == 4 ? Hex(0x55555c) : palette::StoneLight, 0.25);
  }
  for (double gx : f.SmallGuns) {
    const double x = gx - origin;
    // Guns of the other half fall outside; for level 2 left, 715 - 133 = 582 is kept only if the
    // tile is at least 576 wide.
    if (x < -30 || x > w + 6) continue;
    cairo_arc(cr, x + 12, f.SmallGunY + 20, 13, 0, 2 * M_PI);
    FillLit(cr, x - 1, f.SmallGunY + 7, 26, 26, palette::StoneLight, 0.25);
  }
  cairo_restore(cr);

  // A fresh clip to the wall part alone, without the masonry clips, for ports and damage.
  cairo_save(cr);
  half.Rect(0, 0, inner, h);
  cairo_clip(cr);
  // gun ports
  for (const Spot& p : right ? kPortsRight : kPortsLeft) {
    cairo_arc(cr, p.X, p.Y, 7.5, 0, 2 * M_PI);
    SetColor(cr, f.Level == 4 ? f.Trim : Darker(f.Top, 0.35));
    cairo_fill(cr);
    cairo_arc(cr, p.X, p.Y, 5.2, 0, 2 * M_PI);
    SetColor(cr, Hex(0x0c0a08));
    cairo_fill(cr);
  }

  // damage
  if (stage >= 1) {
    Soot(cr, 0, 40, inner, 160, 6 + stage * 3, seed + 20);
    Cracks(cr, 0, 60, inner, 140, 6 + stage * 4, seed + 21);
  }
  if (stage >= 3) {
    for (double fx : right ? kFireStage3Right : kFireStage3Left)
      Breach(cr, f, fx + 6, 176, 36, 30, seed + static_cast<uint32_t>(fx));
  }
  if (stage >= 4) {
    const double* xs = right ? kFireStage4Right : kFireStage4Left;
    Breach(cr, f, xs[0] - 4, 40, xs[2] + 42 - xs[0], 52, seed + 40);
    Rubble(cr, f, xs[0] - 8, 30, xs[2] + 48 - xs[0], 80, 40, seed + 41);
    const double* ys = right ? kFireStage5Right : kFireStage5Left;
    Breach(cr, f, ys[0], 178, ys[2] + 38 - ys[0], 30, seed + 42);
  }
  cairo_restore(cr);
}

// The gates: stone jambs at columns 0-20 and 160-180, two iron-bound leaves
// swinging open over four patterns; in the last the passage is clear.
void DrawGates(cairo_t* cr, int pattern, int w, int h) {
  // The right jamb starts at w - 20, and its seed 700 + x differs from the left one's.
  for (double x : {0.0, double(w) - 20}) {
    cairo_rectangle(cr, x + 1, 1, 19, h - 2);
    cairo_save(cr);
    cairo_clip(cr);
    StoneBlocks(cr, x, 0, 20, h, palette::Stone, 10, 8, 700 + static_cast<uint32_t>(x));
    cairo_restore(cr);
  }
  // Pattern 3 is the fully open gate: only the jambs are drawn.
  if (pattern == 3) return;
  const double open = pattern / 3.0;            // 0 shut .. 1 open
  // Pattern 0 shows the full 70, pattern 1 about 70 cos 30 degrees = 60.6 and pattern 2 about 35.
  const double leaf = 70 * std::cos(open * M_PI / 2 * 0.999);  // seen width as it swings
  for (int side = 0; side < 2; ++side) {
    // The left leaf hangs from the left jamb and the right leaf ends at the right jamb.
    const double x = side == 0 ? 20 : w - 20 - leaf;
    cairo_rectangle(cr, x, 6, leaf, h - 12);
    cairo_save(cr);
    // The preserved rectangle is reused by the darkening fill, 0.2 + 0.2 open, about 0.27 at
    // pattern 1.
    cairo_clip_preserve(cr);
    WoodPlanks(cr, x, 6, leaf, h - 12, palette::Wood, 8, true, 710 + side);
    if (open > 0) {
      SetColor(cr, palette::Black, 0.2 + 0.2 * open);
      cairo_fill(cr);
    }
    // When open is 0 the preserved rectangle was never filled, so the path is cleared before the
    // bands.
    cairo_new_path(cr);
    // Three iron bands at the top, middle and bottom, with studs every 10 across each.
    for (double y : {14.0, double(h) / 2 - 3, double(h) - 20}) {
      cairo_rectangle(cr, x, y, leaf, 6);
      FillLit(cr, x, y, leaf, 6, palette::IronLight, 0.3);
      for (double sx = x + 4; sx < x + leaf - 2; sx += 10) ShadedBall(cr, sx, y + 3, 1.5, palette::Iron);
    }
    cairo_restore(cr);
  }
  // The meeting seam and the centre boss appear only when the gate is shut.
  if (pattern == 0) {
    // where the two leaves meet
    cairo_rectangle(cr, w / 2.0 - 1, 6, 2, h - 12);
    SetColor(cr, palette::WoodDark);
    cairo_fill(cr);
    ShadedBall(cr, w / 2.0, h / 2.0, 4, palette::Iron);
  }
}

// Gateway under the arch: thin jambs, shadowed water, a stone landing.
void DrawArch(cairo_t* cr, int, int w, int h) {
  // Water fills between the 5 wide jambs down to h - 26, where the landing begins.
  cairo_rectangle(cr, 5, 0, w - 10, h - 26);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h - 26);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.18, 0.24);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.09, 0.3, 0.38);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Fixed seed 720 for the 30 ripple strokes.
  Random rnd(720);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < 30; ++i) {
    const double x = rnd.Range(10, w - 26), y = rnd.Range(4, h - 30);
    SetColor(cr, palette::SeaLight, 0.35);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rnd.Range(6, 14), y);
    cairo_stroke(cr);
  }
  for (double x : {0.0, double(w) - 5}) {
    cairo_rectangle(cr, x, 0, 5, h);
    FillLit(cr, x, 0, 5, h, palette::Stone, 0.3);
  }
  // landing steps at the bottom
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 0, h - 26 + i * 9, w, 9);
    FillLit(cr, 0, h - 26 + i * 9, w, 9, Darker(palette::StoneLight, i * 0.1), 0.2);
    cairo_rectangle(cr, 0, h - 26 + i * 9 + 8, w, 1);
    SetColor(cr, palette::Black, 0.4);
    cairo_fill(cr);
  }
}

void DrawArchTop(cairo_t* cr, int, int w, int h) {
  // Stone courses from y 10 down to h - 4, with a dark band at h - 6.
  cairo_rectangle(cr, 0, 10, w, h - 14);
  cairo_save(cr);
  cairo_clip(cr);
  StoneBlocks(cr, 0, 10, w, h - 14, palette::Stone, 20, 10, 730);
  cairo_restore(cr);
  cairo_rectangle(cr, 0, h - 6, w, 4);
  SetColor(cr, palette::StoneDark);
  cairo_fill(cr);
  // Merlons 11 wide every 17, placed while they fit the width.
  for (double x = 2; x + 10 <= w; x += 17) {
    cairo_rectangle(cr, x, 1, 11, 10);
    FillLit(cr, x, 1, 11, 10, palette::StoneLight, 0.3);
  }
  // keystone
  cairo_move_to(cr, w / 2.0 - 9, 10);
  cairo_line_to(cr, w / 2.0 + 9, 10);
  cairo_line_to(cr, w / 2.0 + 6, h - 4);
  cairo_line_to(cr, w / 2.0 - 6, h - 4);
  cairo_close_path(cr);
  FillLit(cr, w / 2.0 - 9, 10, 18, h - 14, palette::StoneLight, 0.3);
}

void DrawArrow(cairo_t* cr, int, int w, int h) {
  // Points up: tip at the top centre, head base at y 36, shaft 24 wide.
  cairo_move_to(cr, w / 2.0, 3);
  cairo_line_to(cr, w - 3, 36);
  cairo_line_to(cr, w / 2.0 + 12, 36);
  cairo_line_to(cr, w / 2.0 + 12, h - 3);
  cairo_line_to(cr, w / 2.0 - 12, h - 3);
  cairo_line_to(cr, w / 2.0 - 12, 36);
  cairo_line_to(cr, 3, 36);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.98, 0.78, 0.2);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.55, 0.1);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  // The outline strokes the path kept by the preserving fill above.
  SetColor(cr, palette::GoldDark);
  cairo_stroke(cr);
}

// Big fortress cannon in a half-round emplacement, barrel down along x 21.
void DrawBigGun(cairo_t* cr, int stage, int w, int h, bool right) {
  const double ax = 21;
  // emplacement: flat side up, round side towards the sea
  cairo_move_to(cr, 1, 2);
  cairo_line_to(cr, w - 1, 2);
  cairo_line_to(cr, w - 1, 24);
  cairo_arc_negative(cr, w / 2.0, 24, w / 2.0 - 1, 0, M_PI);
  cairo_close_path(cr);
  cairo_save(cr);
  // The preserved emplacement path both clips the stone and is cleared afterwards, so the socket
  // starts a new path.
  cairo_clip_preserve(cr);
  StoneBlocks(cr, 0, 0, w, h, palette::Stone, 11, 7, right ? 741 : 740);
  cairo_restore(cr);
  cairo_new_path(cr);
  // A dark socket of radius 13 round the barrel axis at y 22.
  cairo_arc(cr, ax, 22, 13, 0, 2 * M_PI);
  SetColor(cr, Darker(palette::Stone, 0.45));
  cairo_fill(cr);
  // a pennant on the outer side: left guns carry it left, right guns right
  const double px = right ? w - 6 : 6;
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, palette::WoodDark);
  cairo_move_to(cr, px, 12);
  cairo_line_to(cr, px, 3);
  cairo_stroke(cr);
  cairo_move_to(cr, px, 3);
  cairo_line_to(cr, px + (right ? -7 : 7), 5);
  cairo_line_to(cr, px, 7);
  SetColor(cr, palette::Red);
  cairo_fill(cr);
  // Stage 2 draws a different barrel and 10 rubble pieces from the fixed seed 750; every other
  // stage draws the full barrel.
  if (stage == 2) {
    // wrecked: barrel broken off, rubble round it
    PaintBarrel(cr, ax + 2, 38, 100, 20, 9);
    Random rnd(750);
    for (int i = 0; i < 10; ++i) {
      const double r = rnd.Range(2, 4);
      Blob(cr, rnd.Range(6, w - 6), rnd.Range(26, h - 6), r, r, 0.4, 751 + i, 5);
      SetColor(cr, rnd.Uniform() < 0.5 ? palette::StoneDark : Hex(0x221c18));
      cairo_fill(cr);
    }
  } else {
    PaintBarrel(cr, ax, h, 90, h - 14, 10);
  }
  // Soot grows as 4 stage and cracks as 3 stage, each with seeds that change with the stage.
  if (stage >= 1) {
    Soot(cr, 2, 2, w - 4, h - 10, stage * 4, 760 + stage);
    Cracks(cr, 4, 4, w - 8, 24, 3 * stage, 770 + stage);
  }
}

// Small swivel gun on a post, barrel down, pivot at the tile centre.
void DrawSwivelGun(cairo_t* cr, int stage, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0;
  // Stages 0 and 1 draw the barrel from the pivot down; stage 2 on draws a different one.
  if (stage < 2) PaintBarrel(cr, cx, h, 90, h - cy + 6, 6);
  else PaintBarrel(cr, cx + 2, h - 8, 110, 12, 6);
  cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
  FillLit(cr, cx - 7, cy - 7, 14, 14, palette::Wood, 0.3);
  ShadedBall(cr, cx, cy, 3.5, palette::Iron);
  // From stage 1, soot across the pivot band and one black scratch over the pivot.
  if (stage >= 1) {
    Soot(cr, 1, cy - 12, w - 2, 24, stage * 2, 780 + stage);
    cairo_set_line_width(cr, 1);
    SetColor(cr, palette::Black);
    cairo_move_to(cr, cx - 5, cy - 3);
    cairo_line_to(cr, cx + 4, cy + 4);
    cairo_stroke(cr);
  }
}

}  // namespace

void AddMegaFortDrawers(DrawerMap& map) {
  for (int i = 0; i < 4; ++i) {
    const Fortress& f = kFortresses[i];
    const std::string n = std::to_string(i + 1);
    // f refers to an element of the constant array, so the captured reference stays valid after
    // the loop; k is passed on as the damage stage.
    map["megafortleftside" + n] = [&f](cairo_t* cr, int k, int w, int h) {
      DrawWallHalf(cr, k, w, h, f, false);
    };
    map["megafortrightside" + n] = [&f](cairo_t* cr, int k, int w, int h) {
      DrawWallHalf(cr, k, w, h, f, true);
    };
  }
  // Plain functions with the drawer signature go straight into the map; for the gates k is the
  // opening pattern, and the arch, arch top and arrow ignore it.
  map["gates1"] = DrawGates;
  map["arc1"] = DrawArch;
  map["arcup"] = DrawArchTop;
  map["arrow"] = DrawArrow;
  map["megafortgunleft"] = [](cairo_t* cr, int k, int w, int h) { DrawBigGun(cr, k, w, h, false); };
  map["megafortgunright"] = [](cairo_t* cr, int k, int w, int h) { DrawBigGun(cr, k, w, h, true); };
  map["fortminigun"] = DrawSwivelGun;
}

}  // namespace artgen
