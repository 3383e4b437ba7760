// The sea chart of the voyage with its routes and stamps, the treasure map
// in four pieces, and the picture of the found treasure.
#include <cmath>

#include "tools/artgen/drawers.h"
#include "tools/artgen/menu_layout.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"
#include "tools/artgen/picture_table.h"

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

// The chart's inner frame line; everything on the chart keeps inside it.
constexpr double kChartFrame = 20;

// An islet of a group: its centre from the fortress, radii and seed offset.
struct Islet {
  Pt Offset;
  double Rx, Ry;
  uint32_t SeedOffset;
};

// The four island groups: fortress (where the game's stamps and routes
// expect it), three islets round it, and the numeral clear of them all.
struct IslandGroup {
  Pt Fort;
  const char* Numeral;
  Pt Label;  // centre of the numeral's baseline
  uint32_t Seed;
  Islet Islets[3];
};
const IslandGroup kGroups[4] = {
    {{235, 400}, "I", {312, 412}, 820, {{{6, 4}, 42, 30, 0}, {{50, 38}, 16, 11, 2}, {{-44, 30}, 13, 9, 3}}},
    {{200, 180}, "II", {160, 140}, 830, {{{6, 4}, 42, 30, 0}, {{50, 38}, 16, 11, 2}, {{-44, 30}, 13, 9, 3}}},
    {{538, 135}, "III", {580, 100}, 840, {{{6, 4}, 42, 30, 0}, {{50, 38}, 16, 11, 2}, {{-44, 30}, 13, 9, 3}}},
    {{725, 430}, "IV", {700, 532}, 850, {{{-4, 4}, 42, 30, 0}, {{-50, 52}, 16, 11, 2}, {{-64, 2}, 13, 9, 3}}},
};

// Places on the chart the game draws over.
constexpr struct {
  const char* What;
  Box Area;
} kOverlaySpots[] = {
    {"route to II", {87, 255, 237, 385}},  {"route to III", {300, 137, 510, 197}},
    {"route to IV", {654, 198, 754, 398}}, {"stamp on I", {215, 380, 255, 420}},
    {"stamp on II", {180, 160, 220, 200}}, {"stamp on III", {518, 115, 558, 155}},
};

constexpr double kCompassX = 420, kCompassY = 360, kCompassR = 58;

// The outline of an islet's shallows, which reach 5 px past its shore.
void IsletShallows(cairo_t* cr, const IslandGroup& g, const Islet& i) {
  Blob(cr, g.Fort.X + i.Offset.X, g.Fort.Y + i.Offset.Y, i.Rx + 5, i.Ry + 5, 0.3, g.Seed + i.SeedOffset);
}

MenuLayout WorldMapLayout(const std::string& name) {
  const PictureSize& p = *FindPictureSize(name);
  const double w = p.Width, h = p.Height;
  LayoutBuilder b(w, h, Box{kChartFrame + 1, kChartFrame + 1, w - kChartFrame - 1, h - kChartFrame - 1});
  // What the lettering must leave alone, measured on the drawn outlines.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  for (const IslandGroup& g : kGroups) {
    for (const Islet& i : g.Islets) {
      cairo_new_path(cr);
      IsletShallows(cr, g, i);
      Box box;
      cairo_fill_extents(cr, &box.X0, &box.Y0, &box.X1, &box.Y1);
      b.Plain(std::string("islet of ") + g.Numeral, box);
    }
    b.Plain(std::string("fortress ") + g.Numeral, {g.Fort.X - 11, g.Fort.Y - 19, g.Fort.X + 11, g.Fort.Y + 7});
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  for (const auto& spot : kOverlaySpots) b.Plain(spot.What, spot.Area);
  b.Plain("compass rose", {kCompassX - kCompassR, kCompassY - kCompassR * 1.4, kCompassX + kCompassR,
                           kCompassY + kCompassR});
  b.Plain("sea serpent", {598, 284, 682, 316});
  b.Plain("cartouche", {330, 500, 630, 566});

  // plain serif numerals: the gothic ones do not read as I to IV
  for (const IslandGroup& g : kGroups) b.Line(Face::SerifBold, 28, g.Numeral, g.Label.X, g.Label.Y, Align::Centre);
  b.Line(Face::Brush, 16, "Home port", 30, 566, Align::Left);
  // the chart waits for a key before the stage starts
  b.Line(Face::Brush, 16, "press any key", w - kChartFrame - 10, h - kChartFrame - 8, Align::Right);
  return b.Done();
}

void DrawWorldMap(cairo_t* cr, int, int w, int h) {
  ParchmentArea(cr, 0, 0, w, h, 811, false);
  // sea tint between and inside the frame lines
  cairo_rectangle(cr, 14, 14, w - 28, h - 28);
  SetColor(cr, Hex(0xb8d0c4), 0.35);
  cairo_fill(cr);
  // the chart itself keeps inside its inner frame
  cairo_save(cr);
  cairo_rectangle(cr, kChartFrame, kChartFrame, w - 2 * kChartFrame, h - 2 * kChartFrame);
  cairo_clip(cr);
  // faint lines of latitude and longitude
  cairo_set_line_width(cr, 0.6);
  SetColor(cr, palette::Ink, 0.18);
  for (int x = 100; x < w; x += 100) {
    cairo_move_to(cr, x, kChartFrame);
    cairo_line_to(cr, x, h - kChartFrame);
  }
  for (int y = 100; y < h; y += 100) {
    cairo_move_to(cr, kChartFrame, y);
    cairo_line_to(cr, w - kChartFrame, y);
  }
  cairo_stroke(cr);

  // home port, a coast reaching in from the chart's corner
  Blob(cr, 20, 585, 130, 72, 0.2, 812);  // wide enough to carry its name
  SetColor(cr, Hex(0xd8c48a));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 40 + i * 10, 538 - (i % 2) * 6, 8, 8);
    SetColor(cr, palette::Ink);
    cairo_fill(cr);
  }

  // four island groups with their fortresses
  for (const IslandGroup& g : kGroups)
    for (const Islet& i : g.Islets)
      InkIsland(cr, g.Fort.X + i.Offset.X, g.Fort.Y + i.Offset.Y, i.Rx, i.Ry, g.Seed + i.SeedOffset);
  // the lane, faint and dotted
  const double dots[] = {2, 6};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  SetColor(cr, palette::Ink, 0.45);
  for (int i = 0; i + 1 < kLanePoints; ++i) LaneSegment(cr, i, i == 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (const IslandGroup& g : kGroups) FortressIcon(cr, g.Fort.X, g.Fort.Y);
  CompassRose(cr, kCompassX, kCompassY, kCompassR, palette::Ink);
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
  cairo_restore(cr);

  // the frame over everything
  cairo_set_line_width(cr, 3);
  SetColor(cr, palette::Ink);
  cairo_rectangle(cr, 14, 14, w - 28, h - 28);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);  // on pixel centres: one crisp row of ink
  cairo_rectangle(cr, kChartFrame + 0.5, kChartFrame + 0.5, w - 2 * kChartFrame - 1, h - 2 * kChartFrame - 1);
  cairo_stroke(cr);
  PaintLayout(cr, *FindMenuLayout("worldmap"));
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

void AddMapLayouts(LayoutMap& map) { map["worldmap"] = WorldMapLayout; }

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
