// The sea chart of the voyage with its routes and stamps, the treasure map
// in four pieces, and the picture of the found treasure.
#include <cmath>

#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"

namespace artgen {

namespace {

struct Pt {
  double X, Y;
};

// The sea lane, in chart pixels, in sailing order.
const Pt kLane[] = {{60, 540},  {235, 400}, {228, 378}, {92, 262},  {200, 180}, {305, 185},
                    {505, 150}, {538, 135}, {660, 205}, {720, 395}, {725, 430}};
constexpr int kLanePoints = sizeof(kLane) / sizeof(kLane[0]);

// Adds the lane's segment from point i to i+1 as a smooth curve through the
// neighbouring points; overlays trace exactly the same curve.
void LaneSegment(cairo_t* cr, int i, bool moveTo) {
  const Pt p0 = kLane[i > 0 ? i - 1 : i], p1 = kLane[i], p2 = kLane[i + 1];
  const Pt p3 = kLane[i + 2 < kLanePoints ? i + 2 : i + 1];
  const Pt c1 = {p1.X + (p2.X - p0.X) / 6, p1.Y + (p2.Y - p0.Y) / 6};
  const Pt c2 = {p2.X - (p3.X - p1.X) / 6, p2.Y - (p3.Y - p1.Y) / 6};
  if (moveTo) cairo_move_to(cr, p1.X, p1.Y);
  cairo_curve_to(cr, c1.X, c1.Y, c2.X, c2.Y, p2.X, p2.Y);
}

void FortressIcon(cairo_t* cr, double cx, double cy) {
  SetColor(cr, palette::Ink);
  cairo_rectangle(cr, cx - 11, cy - 5, 22, 12);
  cairo_fill(cr);
  for (double x : {-11.0, 5.0}) {
    cairo_rectangle(cr, cx + x, cy - 12, 6, 19);
    cairo_fill(cr);
  }
  for (double x = -11; x <= 9; x += 4) {
    cairo_rectangle(cr, cx + x, cy - 8, 2, 3);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, cx - 3, cy + 1, 6, 6);
  SetColor(cr, palette::Parchment);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, palette::Ink);
  cairo_move_to(cr, cx - 8, cy - 12);
  cairo_line_to(cr, cx - 8, cy - 19);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 8, cy - 19);
  cairo_line_to(cr, cx - 2, cy - 17);
  cairo_line_to(cr, cx - 8, cy - 15);
  SetColor(cr, palette::RedInk);
  cairo_fill(cr);
}

void InkIsland(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t seed) {
  Blob(cr, cx, cy, rx + 5, ry + 5, 0.3, seed);
  SetColor(cr, Hex(0x9cc4c0), 0.5);
  cairo_fill(cr);
  Blob(cr, cx, cy, rx, ry, 0.3, seed);
  SetColor(cr, Hex(0xd8c48a));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  // hatched hills
  Random rnd(seed + 1);
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < 3; ++i) {
    const double x = cx + rnd.Range(-rx * 0.4, rx * 0.4), y = cy + rnd.Range(-ry * 0.3, ry * 0.3);
    cairo_move_to(cr, x - 6, y + 3);
    cairo_line_to(cr, x, y - 4);
    cairo_line_to(cr, x + 6, y + 3);
    SetColor(cr, palette::Ink, 0.7);
    cairo_stroke(cr);
  }
}

void InkPalm(cairo_t* cr, double x, double y, double s) {
  cairo_set_line_width(cr, 1.3);
  SetColor(cr, palette::Ink);
  cairo_move_to(cr, x, y);
  cairo_curve_to(cr, x + s * 0.1, y - s * 0.4, x + s * 0.3, y - s * 0.7, x + s * 0.25, y - s);
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + (i - 2) * 0.6;
    const double tx = x + s * 0.25, ty = y - s;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx + std::cos(a) * s * 0.4, ty + std::sin(a) * s * 0.4 - 3,
                   tx + std::cos(a) * s * 0.6, ty + std::sin(a) * s * 0.6,
                   tx + std::cos(a) * s * 0.7, ty + std::sin(a) * s * 0.7 + 4);
    cairo_stroke(cr);
  }
}

void RedX(cairo_t* cr, double cx, double cy, double r, double width) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  SetColor(cr, palette::RedInk);
  cairo_move_to(cr, cx - r, cy - r);
  cairo_line_to(cr, cx + r, cy + r);
  cairo_move_to(cr, cx + r, cy - r);
  cairo_line_to(cr, cx - r, cy + r);
  cairo_stroke(cr);
}

// The whole treasure map, 232 x 228; the quarters are cut from it.
void TreasureMap(cairo_t* cr) {
  ParchmentArea(cr, 0, 0, 232, 228, 801, true);
  // coastline of the treasure island, crossing all four quarters
  Blob(cr, 120, 118, 88, 80, 0.22, 802);
  SetColor(cr, Hex(0xd9c089), 0.9);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  Blob(cr, 120, 118, 96, 88, 0.22, 802);
  cairo_set_line_width(cr, 0.8);
  SetColor(cr, palette::Ink, 0.5);
  cairo_stroke(cr);
  // sea waves
  cairo_set_line_width(cr, 1);
  for (auto [x, y] : {Pt{20, 30}, Pt{200, 28}, Pt{16, 200}, Pt{210, 205}, Pt{30, 120}}) {
    cairo_move_to(cr, x - 6, y);
    cairo_curve_to(cr, x - 3, y - 3, x, y - 3, x, y);
    cairo_curve_to(cr, x + 3, y - 3, x + 6, y - 3, x + 6, y);
    SetColor(cr, palette::Ink, 0.6);
    cairo_stroke(cr);
  }
  CompassRose(cr, 40, 50, 22, palette::Ink);
  // skull-shaped rock
  const double sx = 160, sy = 66;
  Ellipse(cr, sx, sy, 13, 11);
  cairo_rectangle(cr, sx - 7, sy + 6, 14, 8);
  SetColor(cr, Hex(0xe8e0c8));
  cairo_fill(cr);
  Ellipse(cr, sx, sy, 13, 11);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  for (double ex : {-5.0, 5.0}) {
    cairo_arc(cr, sx + ex, sy, 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_move_to(cr, sx - 1.5, sy + 6);
  cairo_line_to(cr, sx, sy + 3);
  cairo_line_to(cr, sx + 1.5, sy + 6);
  cairo_fill(cr);
  for (double tx = -5; tx <= 5; tx += 3.3) {
    cairo_move_to(cr, sx + tx, sy + 9);
    cairo_line_to(cr, sx + tx, sy + 14);
  }
  cairo_stroke(cr);
  // palms
  InkPalm(cr, 84, 86, 22);
  InkPalm(cr, 100, 150, 20);
  InkPalm(cr, 178, 120, 18);
  // dotted path from the landing across the cuts to the treasure
  const double dashes[] = {4, 4};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::Ink);
  cairo_move_to(cr, 52, 132);
  cairo_curve_to(cr, 90, 110, 130, 60, 140, 92);
  cairo_curve_to(cr, 150, 124, 120, 140, 140, 160);
  cairo_curve_to(cr, 150, 172, 160, 168, 168, 166);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  RedX(cr, 176, 170, 8, 3.5);  // the treasure, in the bottom-right quarter
}

void DrawMiniMap(cairo_t* cr, int pattern, int w, int h) {
  cairo_translate(cr, -(pattern % 2) * w, -(pattern / 2) * h);
  TreasureMap(cr);
}

void DrawWorldMap(cairo_t* cr, int, int w, int h) {
  ParchmentArea(cr, 0, 0, w, h, 811, false);
  // sea tint and a border
  cairo_rectangle(cr, 14, 14, w - 28, h - 28);
  SetColor(cr, Hex(0xb8d0c4), 0.35);
  cairo_fill(cr);
  cairo_set_line_width(cr, 3);
  SetColor(cr, palette::Ink);
  cairo_rectangle(cr, 14, 14, w - 28, h - 28);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 20, 20, w - 40, h - 40);
  cairo_stroke(cr);
  // faint lines of latitude and longitude
  cairo_set_line_width(cr, 0.6);
  SetColor(cr, palette::Ink, 0.18);
  for (int x = 100; x < w; x += 100) {
    cairo_move_to(cr, x, 20);
    cairo_line_to(cr, x, h - 20);
  }
  for (int y = 100; y < h; y += 100) {
    cairo_move_to(cr, 20, y);
    cairo_line_to(cr, w - 20, y);
  }
  cairo_stroke(cr);

  // home port
  Blob(cr, 20, 585, 95, 70, 0.2, 812);
  SetColor(cr, Hex(0xd8c48a));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 40 + i * 10, 548 - (i % 2) * 6, 8, 8);
    SetColor(cr, palette::Ink);
    cairo_fill(cr);
  }
  SelectFace(cr, Face::Brush, 16);
  Text(cr, "Home port", 30, 576, Align::Left, palette::Ink);

  // four island groups with their fortresses
  struct Group {
    Pt Fort;
    const char* Numeral;
    Pt Label;
    uint32_t Seed;
  };
  const Group groups[4] = {{{235, 400}, "I", {280, 440}, 820},
                           {{200, 180}, "II", {160, 140}, 830},
                           {{538, 135}, "III", {580, 100}, 840},
                           {{725, 430}, "IV", {760, 480}, 850}};
  for (const Group& g : groups) {
    InkIsland(cr, g.Fort.X + 6, g.Fort.Y + 4, 42, 30, g.Seed);
    InkIsland(cr, g.Fort.X + 50, g.Fort.Y + 38, 16, 11, g.Seed + 2);
    InkIsland(cr, g.Fort.X - 44, g.Fort.Y + 30, 13, 9, g.Seed + 3);
  }
  // the lane, faint and dotted
  const double dots[] = {2, 6};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  SetColor(cr, palette::Ink, 0.45);
  for (int i = 0; i + 1 < kLanePoints; ++i) LaneSegment(cr, i, i == 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (const Group& g : groups) {
    FortressIcon(cr, g.Fort.X, g.Fort.Y);
    // plain serif numerals: the gothic ones do not read as I to IV
    SelectFace(cr, Face::SerifBold, 28);
    Text(cr, g.Numeral, g.Label.X, g.Label.Y, Align::Centre, palette::Ink);
  }
  CompassRose(cr, 420, 360, 58, palette::Ink);
  // cartouche
  RoundedRect(cr, 330, 500, 300, 66, 10);
  SetColor(cr, palette::Parchment);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  SelectFace(cr, Face::Brush, 30);
  Text(cr, "The Qorvane Seas", 480, 538, Align::Centre, palette::Ink);
  SelectFace(cr, Face::Brush, 13);
  Text(cr, "a chart of the voyage", 480, 557, Align::Centre, palette::Ink);
  // sea serpent doodle in open water
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, palette::Ink, 0.6);
  cairo_move_to(cr, 600, 300);
  cairo_curve_to(cr, 615, 285, 625, 315, 640, 300);
  cairo_curve_to(cr, 655, 285, 665, 315, 680, 300);
  cairo_stroke(cr);
}

// A bold red route over one leg of the lane, in the overlay's own pixels.
void DrawRoute(cairo_t* cr, int segment, double originX, double originY) {
  cairo_translate(cr, -originX, -originY);
  const double dots[] = {5, 5};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4.5);
  SetColor(cr, palette::RedInk);
  LaneSegment(cr, segment, true);
  cairo_stroke(cr);
}

void DrawStamp(cairo_t* cr, int, int w, int h) { RedX(cr, w / 2.0, h / 2.0, w / 2.0 - 7, 7); }

void DrawGameComplete(cairo_t* cr, int, int w, int h) {
  // sea above, beach below
  WaterArea(cr, 0, 0, w, 330, 861);
  cairo_move_to(cr, 0, 300);
  for (int x = 0; x <= w; x += 20) cairo_line_to(cr, x, 300 + 14 * std::sin(x * 0.02));
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  SetColor(cr, palette::Shallow);
  cairo_fill(cr);
  cairo_move_to(cr, 0, 318);
  for (int x = 0; x <= w; x += 20) cairo_line_to(cr, x, 318 + 14 * std::sin(x * 0.02 + 0.6));
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  SetColor(cr, palette::Sand);
  cairo_fill(cr);
  Random rnd(862);
  for (int i = 0; i < 300; ++i) {
    cairo_arc(cr, rnd.Range(0, w), rnd.Range(330, h), rnd.Range(0.5, 1.5), 0, 2 * M_PI);
    SetColor(cr, palette::SandDark, 0.7);
    cairo_fill(cr);
  }
  Palm(cr, 60, 470, 48, 863);
  Palm(cr, 740, 560, 40, 864);

  // the player's ship at anchor, left of the dialog
  cairo_surface_t* ship = PatternSurface("player", 0);
  cairo_save(cr);
  cairo_translate(cr, 6, 130);
  cairo_scale(cr, 1.0, 1.0);
  cairo_set_source_surface(cr, ship, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(ship);

  // the assembled treasure map, pinned on the right
  cairo_save(cr);
  cairo_translate(cr, 588, 100);
  cairo_scale(cr, 0.85, 0.85);
  TreasureMap(cr);
  cairo_restore(cr);

  // the open chest of gold on the beach
  const double cx = 600, cy = 330;
  RoundedRect(cr, cx + 20, cy + 14, 150, 30, 6);  // open lid, behind
  FillLit(cr, cx + 20, cy + 14, 150, 30, palette::WoodDark, 0.3);
  RoundedRect(cr, cx + 14, cy + 40, 162, 74, 6);
  cairo_save(cr);
  cairo_clip(cr);
  WoodPlanks(cr, cx + 14, cy + 40, 162, 74, palette::Wood, 12, false, 865);
  cairo_restore(cr);
  for (int i = 0; i < 60; ++i) {
    const double x = cx + 24 + rnd.Range(0, 142), y = cy + 36 + rnd.Range(0, 22);
    Ellipse(cr, x, y, 6, 4);
    SetColor(cr, rnd.Uniform() < 0.5 ? palette::Gold : palette::GoldLight);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, palette::GoldDark);
    cairo_stroke(cr);
  }
  for (double bx : {cx + 40, cx + 145}) {
    cairo_rectangle(cr, bx, cy + 40, 8, 74);
    FillLit(cr, bx, cy + 40, 8, 74, palette::IronLight, 0.3);
  }
  RoundedRect(cr, cx + 86, cy + 56, 18, 20, 3);
  FillLit(cr, cx + 86, cy + 56, 18, 20, palette::Gold, 0.35);

  // texts in the top and bottom bands
  FitText(cr, Face::Brush, 78, "VICTORY!", w - 44);
  OutlinedText(cr, "VICTORY!", w / 2.0, 78, Align::Centre, palette::GoldLight, palette::WoodDark, 3);
  RoundedRect(cr, 40, 456, 720, 132, 14);
  SetColor(cr, palette::Parchment, 0.92);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  SelectFace(cr, Face::Brush, 26);
  Text(cr, "All four pieces of the map are found", w / 2.0, 500, Align::Centre, palette::Ink);
  Text(cr, "and the treasure is yours.", w / 2.0, 536, Align::Centre, palette::Ink);
  SelectFace(cr, Face::Brush, 30);
  Text(cr, "Congratulations, Captain!", w / 2.0, 576, Align::Centre, palette::RedInk);
}

}  // namespace

void AddMapDrawers(DrawerMap& map) {
  map["minimap"] = DrawMiniMap;
  map["worldmap"] = DrawWorldMap;
  map["way1"] = [](cairo_t* cr, int, int, int) { DrawRoute(cr, 2, 87, 255); };
  map["way2"] = [](cairo_t* cr, int, int, int) { DrawRoute(cr, 5, 300, 137); };
  map["way3"] = [](cairo_t* cr, int, int, int) { DrawRoute(cr, 8, 654, 198); };
  map["ikes"] = DrawStamp;
  map["gamecompl"] = DrawGameComplete;
}

}  // namespace artgen
