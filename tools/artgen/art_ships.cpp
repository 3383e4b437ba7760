// The player's ship, the enemy ships, cannon balls and the foam wake.
#include <cmath>

#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/ship_painter.h"

namespace artgen {

namespace {

// Bow at y = 2 above the stern at 117 with BowDown false, so the player's ship points up; every
// enemy below sets BowDown and has its bow at the larger y.
ShipLook PlayerShip() {
  ShipLook s;
  s.CentreX = 50;
  s.BowY = 2;
  s.SternY = 117;
  s.HalfBeam = 32;  // hull x 18..82
  s.BowDown = false;
  s.Hull = Hex(0x7a4a24);
  s.Deck = Hex(0xc79a5e);
  s.Sail = palette::Canvas;
  s.Trim = Hex(0x8a5a2c);
  s.Masts = {{64, 49, 21}, {98, 45, 19}};
  // bow cannons firing ahead, muzzles where the balls leave
  s.Guns = {{32, 27, 270, 17}, {68, 27, 270, 17}};
  s.FlagColour = Hex(0x1f4fa8);
  return s;
}

// Pattern and tile size are ignored; ShipLook coordinates are absolute pixels in the tile.
void DrawPlayer(cairo_t* cr, int, int, int) { PaintShip(cr, PlayerShip()); }

void DrawBrig(cairo_t* cr, int, int, int) {
  ShipLook s;
  s.CentreX = 66;
  s.BowY = 129;
  s.SternY = 8;
  s.HalfBeam = 36;
  s.BowDown = true;
  s.Hull = Hex(0x3a2a20);
  s.Deck = Hex(0x6e5038);
  s.Sail = Hex(0x2c2c30);
  s.Trim = Hex(0x4a3426);
  s.Masts = {{50, 62, 22}, {96, 58, 21}};
  s.Guns = {{91, 121, 85, 18}, {41, 121, 100, 18}};
  s.FlagColour = palette::Black;
  PaintShip(cr, s);
}

void DrawGalley(cairo_t* cr, int, int, int) {
  ShipLook s;
  s.CentreX = 53;
  s.BowY = 126;
  s.SternY = 6;
  s.HalfBeam = 25;
  s.BowDown = true;
  s.Hull = Hex(0x5a3a22);
  s.Deck = Hex(0x9a7a52);
  s.Sail = Hex(0xa4382a);
  s.Trim = Hex(0x6a4428);
  s.Masts = {{68, 44, 22}};
  // Six oars reaching 24 px; the boat below uses the same two fields with 2 and 10.
  s.Oars = 6;
  s.OarReach = 24;
  s.Guns = {{76, 103, 60, 14}, {66, 119, 75, 14}, {41, 119, 105, 14}, {29, 103, 120, 14}};
  s.FlagColour = palette::Black;
  PaintShip(cr, s);
}

void DrawManOfWar(cairo_t* cr, int, int, int) {
  ShipLook s;
  s.CentreX = 55;
  s.BowY = 157;
  s.SternY = 4;
  s.HalfBeam = 36;
  s.BowDown = true;
  s.Hull = Hex(0x2a211c);
  s.Deck = Hex(0x6a5440);
  s.Sail = Hex(0x5e1c18);
  s.Trim = Hex(0x3c2a20);
  s.Masts = {{52, 50, 19}, {94, 54, 20}, {132, 46, 17}};
  s.Guns = {{74, 147, 87, 20}, {36, 147, 93, 20}};
  // The longest hull here, y 4..157, with three masts and GunPorts set to 7.
  s.GunPorts = 7;
  s.FlagColour = palette::Black;
  PaintShip(cr, s);
}

void DrawBoat(cairo_t* cr, int, int, int) {
  ShipLook s;
  s.CentreX = 25;
  s.BowY = 77;
  s.SternY = 5;
  s.HalfBeam = 13;
  s.BowDown = true;
  s.Hull = Hex(0x6a4426);
  s.Deck = Hex(0xa88256);
  s.Sail = Hex(0xb9a98a);
  s.Trim = Hex(0x6a4426);
  s.Masts = {{38, 20, 12}};
  s.Oars = 2;
  s.OarReach = 10;
  // Stern cabin and flag are both switched off, so FlagColour is left at its default.
  s.SternCabin = false;
  s.Flag = false;
  PaintShip(cr, s);
}

// The player's ball and the enemies' are one circle: only the paint
// differs, so both collide alike.
constexpr double kBallCentre = 9, kBallRadius = 6.6;

// The circle spans 2.4..15.6 on both axes about centre 9.
void DrawIronBall(cairo_t* cr, int, int, int) {
  ShadedBall(cr, kBallCentre, kBallCentre, kBallRadius, Hex(0x34363c));
}

// Enemy fire: a red-hot ball with a white-yellow core, bright on the dark sea.
void DrawEnemyBall(cairo_t* cr, int, int, int) {
  const double c = kBallCentre, r = kBallRadius;
  // The focal circle sits 0.2 r = 1.32 px up-left of centre with radius 0.33 px, giving an
  // off-centre hot spot that fades from white-yellow to red at the rim.
  cairo_pattern_t* g = cairo_pattern_create_radial(c - r * 0.2, c - r * 0.2, r * 0.05, c, c, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 0.92);
  cairo_pattern_add_color_stop_rgb(g, 0.3, 1.0, 0.92, 0.35);
  cairo_pattern_add_color_stop_rgb(g, 0.62, 1.0, 0.38, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.06, 0.1);
  // Clears any current point, so the arc does not begin with a line drawn from it.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void DrawHotBall(cairo_t* cr, int, int, int) {
  // Uses its own fixed numbers rather than kBallCentre and kBallRadius: radius 7.2 against 6.6,
  // with the gradient reaching 7.5 and its focus 1.5 px up-left.
  cairo_pattern_t* g = cairo_pattern_create_radial(7.5, 7.5, 0.5, 9, 9, 7.5);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 0.85);
  cairo_pattern_add_color_stop_rgb(g, 0.35, 1.0, 0.85, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 0.7, 0.95, 0.35, 0.05);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 0.6, 0.08, 0.02);
  cairo_arc(cr, 9, 9, 7.2, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Foam wake: a V from the apex at the top centre to the full width below.
// The three shapes move the foam along the arms a third of a step each.
void DrawWake(cairo_t* cr, int pattern, int w, int h) {
  // Patterns 0, 1, 2 give phase 0, 1/3, 2/3; divided by 26 this moves every blob a third of the
  // 1/26 spacing. The seed is the same for every pattern, so the jitter stays put and only the
  // phase moves.
  const double phase = pattern / 3.0;
  Random rnd(900);
  for (int arm = -1; arm <= 1; arm += 2) {
    for (int i = 0; i < 26; ++i) {
      // fmod keeps t in 0..1, so a blob pushed past the wide end comes back at the apex.
      const double t = std::fmod(i / 26.0 + phase / 26.0 + rnd.Range(0, 0.02), 1.0);
      // t carries a blob from the apex (w/2, 1) to 5 px inside the side at y = h - 3; with w = 40
      // and t = 0.5, x is 20 ± 7.5.
      const double x = w / 2.0 + arm * t * (w / 2.0 - 5), y = t * (h - 4) + 1;
      // Blobs grow from r = 1.5 at the apex to at most 6 and fade from alpha 0.9 to 0.55.
      const double r = 1.5 + t * 4.5 * rnd.Range(0.6, 1.0);
      Ellipse(cr, x + rnd.Range(-1.5, 1.5), y + rnd.Range(-1, 1), r * 1.2, r * 0.8);
      SetColor(cr, palette::Foam, 0.9 - t * 0.35);
      cairo_fill(cr);
    }
  }
  // churned water in the middle of the V
  Random mid(901 + pattern);
  for (int i = 0; i < 22; ++i) {
    const double t = mid.Range(0.05, 1.0);
    const double x = w / 2.0 + mid.Range(-0.5, 0.5) * t * w * 0.6, y = t * h;
    Ellipse(cr, x, y, mid.Range(1, 3.5) * (0.5 + t), mid.Range(0.8, 2) * (0.5 + t));
    SetColor(cr, palette::Foam, 0.55 - t * 0.3);
    cairo_fill(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.4);
  // Each arm gets a white Bezier edge from the apex to 3 px inside its bottom corner.
  for (int arm = -1; arm <= 1; arm += 2) {
    cairo_move_to(cr, w / 2.0, 1);
    cairo_curve_to(cr, w / 2.0 + arm * 10, h * 0.3, w / 2.0 + arm * (w / 2.0 - 12), h * 0.7,
                   w / 2.0 + arm * (w / 2.0 - 3), h - 2);
    SetColor(cr, palette::White, 0.95);
    cairo_stroke(cr);
  }
}

}  // namespace

void AddShipDrawers(DrawerMap& map) {
  map["player"] = DrawPlayer;
  map["enemyship1"] = DrawBrig;
  map["enemyship2"] = DrawGalley;
  map["enemyship3"] = DrawManOfWar;
  map["boat"] = DrawBoat;
  map["playerpula"] = DrawIronBall;
  map["playerpula2"] = DrawHotBall;
  map["enemypula"] = DrawEnemyBall;
  map["shleif"] = DrawWake;
}

}  // namespace artgen
