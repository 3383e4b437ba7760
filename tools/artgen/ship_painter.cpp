/*
 * Paints a top-down ship into a tile with cairo from a ShipLook: oars, the hull with planked deck
 * and gunwale, ports, a hatch, an optional stern cabin, deck guns, sails and a pennant, each
 * covering the parts drawn before it. Shapes are given in bow-up coordinates measured from the bow
 * tip and placed through ShipFrame. ShipFrame mirrors them for a ship whose bow points down the
 * tile. Each path is built between Begin and End, and its colour or gradient is set only
 * afterwards. PaintBarrel draws one tapered cannon and takes tile coordinates directly.
 */
#include "tools/artgen/ship_painter.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Builds a path given in bow-up coordinates (y = distance from the bow tip)
// in tile space. The path is built under the flip and filled without it, so
// the shading keeps the game's one light.
class ShipFrame {
 public:
  // Holds the context pointer and a reference to the look, so both must outlive the frame.
  ShipFrame(cairo_t* cr, const ShipLook& s) : cr_(cr), s_(s) {}
  // Begin and End must pair. Begin saves cairo state and moves the origin to (CentreX, BowY),
  // mirroring y when BowDown. cairo keeps a built path in device space, so the path survives End's
  // restore, while a source set after End is laid out in the unflipped space.
  void Begin() {
    cairo_save(cr_);
    cairo_translate(cr_, s_.CentreX, s_.BowDown ? s_.BowY : s_.BowY);
    if (s_.BowDown) cairo_scale(cr_, 1, -1);
  }
  void End() { cairo_restore(cr_); }

 private:
  cairo_t* cr_;
  const ShipLook& s_;
};

// Taken as an absolute value, so the length is right whichever way the bow points.
double Length(const ShipLook& s) { return std::fabs(s.SternY - s.BowY); }

void HullPath(cairo_t* cr, const ShipLook& s, double inset) {
  const double L = Length(s), hw = s.HalfBeam - inset;
  const double top = inset * 1.4, bottom = L - inset;
  cairo_move_to(cr, 0, top);
  cairo_curve_to(cr, hw * 0.55, top + L * 0.06, hw, top + L * 0.2, hw, L * 0.4);
  cairo_line_to(cr, hw, L * 0.78);
  cairo_curve_to(cr, hw, L * 0.9, hw * 0.85, bottom, hw * 0.7, bottom);
  cairo_line_to(cr, -hw * 0.7, bottom);
  cairo_curve_to(cr, -hw * 0.85, bottom, -hw, L * 0.9, -hw, L * 0.78);
  cairo_line_to(cr, -hw, L * 0.4);
  cairo_curve_to(cr, -hw, top + L * 0.2, -hw * 0.55, top + L * 0.06, 0, top);
  cairo_close_path(cr);
}

}  // namespace

// (mx, my) is the muzzle and angleDeg the way it points, in cairo's y-down sense: 0 points right
// and 90 points down. The breech sits length back along that line, so angle 0 with length 10 puts
// it at (mx - 10, my).
void PaintBarrel(cairo_t* cr, double mx, double my, double angleDeg, double length, double width) {
  const double a = angleDeg * M_PI / 180;
  const double dx = std::cos(a), dy = std::sin(a);
  const double bx = mx - dx * length, by = my - dy * length;
  // This is the unit normal to the barrel, which carries the half widths.
  const double nx = -dy, ny = dx;
  // tapered barrel: wider at the breech
  cairo_move_to(cr, bx + nx * width * 0.6, by + ny * width * 0.6);
  // Near the muzzle the outline steps 1 px and then 0.2 px back along the axis. This leaves a
  // small square lip 0.45 of the width against 0.6 at the breech.
  cairo_line_to(cr, mx + nx * width * 0.45 - dx, my + ny * width * 0.45 - dy);
  cairo_line_to(cr, mx + nx * width * 0.45 - dx * 0.2, my + ny * width * 0.45 - dy * 0.2);
  cairo_line_to(cr, mx - nx * width * 0.45 - dx * 0.2, my - ny * width * 0.45 - dy * 0.2);
  cairo_line_to(cr, mx - nx * width * 0.45 - dx, my - ny * width * 0.45 - dy);
  cairo_line_to(cr, bx - nx * width * 0.6, by - ny * width * 0.6);
  cairo_close_path(cr);
  SetColor(cr, palette::Iron);
  cairo_fill(cr);
  // highlight along the lit side
  const double side = (nx * kLightX + ny * kLightY) > 0 ? 1 : -1;
  cairo_set_line_width(cr, std::max(0.8, width * 0.18));
  SetColor(cr, palette::IronLight);
  cairo_move_to(cr, bx + side * nx * width * 0.25, by + side * ny * width * 0.25);
  cairo_line_to(cr, mx + side * nx * width * 0.2 - dx * 1.5, my + side * ny * width * 0.2 - dy * 1.5);
  cairo_stroke(cr);
  // breech knob
  ShadedBall(cr, bx, by, width * 0.55, palette::Iron);
}

void PaintShip(cairo_t* cr, const ShipLook& s) {
  const double L = Length(s);
  // Top-left of the hull's box in tile space, used by the fills set after End. min takes whichever
  // of bow and stern is higher in the tile.
  const double boxX = s.CentreX - s.HalfBeam, boxY = std::min(s.BowY, s.SternY);
  ShipFrame frame(cr, s);

  // oars first, under the hull
  if (s.Oars > 0) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < s.Oars; ++i) {
      // Oars spread evenly from 0.35 L to 0.8 L; with four they sit at 0.35, 0.5, 0.65 and 0.8.
      // max(1, ...) keeps a single oar at 0.35 L rather than dividing by zero.
      const double y = L * (0.35 + 0.45 * i / std::max(1, s.Oars - 1));
      for (int side = -1; side <= 1; side += 2) {
        frame.Begin();
        // Each oar is two strokes: a thin shaft from inside the hull out to its reach, then a
        // thicker blade over its last 35 percent. The hull drawn later covers the inner ends.
        cairo_move_to(cr, side * s.HalfBeam * 0.6, y);
        cairo_line_to(cr, side * (s.HalfBeam + s.OarReach), y + L * 0.06);
        frame.End();
        cairo_set_line_width(cr, 2.2);
        SetColor(cr, palette::WoodLight);
        cairo_stroke(cr);
        frame.Begin();
        cairo_move_to(cr, side * (s.HalfBeam + s.OarReach * 0.65), y + L * 0.04);
        cairo_line_to(cr, side * (s.HalfBeam + s.OarReach), y + L * 0.06);
        frame.End();
        cairo_set_line_width(cr, 4);
        SetColor(cr, palette::Wood);
        cairo_stroke(cr);
      }
    }
  }

  // hull and gunwale
  frame.Begin();
  HullPath(cr, s, 0);
  frame.End();
  // The full outline is filled with the hull colour. The inset path then serves as a clip, so the
  // 3.5 px rim outside it stays hull colour and shows as the gunwale.
  FillLit(cr, boxX, boxY, s.HalfBeam * 2, L, s.Hull, 0.3);
  frame.Begin();
  HullPath(cr, s, 3.5);
  frame.End();
  cairo_save(cr);
  // cairo_clip consumes the path, and the surrounding save and restore drop the clip before the
  // next parts.
  cairo_clip(cr);
  WoodPlanks(cr, boxX, boxY, s.HalfBeam * 2, L, s.Deck, 5, true, 11);
  // shade under the gunwale on the side away from the light
  cairo_pattern_t* g = cairo_pattern_create_linear(boxX, 0, boxX + s.HalfBeam * 2, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.12);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.25);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);

  // gun ports along the sides
  for (int i = 0; i < s.GunPorts; ++i) {
    // Ports are spaced like the oars, from 0.3 L to 0.8 L, as 3 by 4 black marks centred 1.5 px
    // inside each side.
    const double y = L * (0.3 + 0.5 * i / std::max(1, s.GunPorts - 1));
    for (int side = -1; side <= 1; side += 2) {
      frame.Begin();
      cairo_rectangle(cr, side * (s.HalfBeam - 1.5) - 1.5, y - 2, 3, 4);
      frame.End();
      SetColor(cr, palette::Black);
      cairo_fill(cr);
    }
  }

  // hatch in the waist
  frame.Begin();
  cairo_rectangle(cr, -s.HalfBeam * 0.28, L * 0.6, s.HalfBeam * 0.56, L * 0.1);
  frame.End();
  SetColor(cr, Darker(s.Deck, 0.45));
  cairo_fill(cr);

  // raised stern cabin with its windows' skylight
  if (s.SternCabin) {
    frame.Begin();
    RoundedRect(cr, -s.HalfBeam * 0.7, L * 0.82, s.HalfBeam * 1.4, L * 0.14, 3);
    frame.End();
    // The fill box covers the stern end of the tile: its top 20 percent when the bow points down,
    // otherwise the part from 0.8 L below the top.
    FillLit(cr, boxX, boxY + (s.BowDown ? 0 : L * 0.8), s.HalfBeam * 2, L * 0.2, s.Trim, 0.3);
    frame.Begin();
    cairo_rectangle(cr, -s.HalfBeam * 0.25, L * 0.86, s.HalfBeam * 0.5, L * 0.05);
    frame.End();
    SetColor(cr, Darker(s.Trim, 0.5));
    cairo_fill(cr);
  }

  // deck guns
  for (const ShipGun& gun : s.Guns) PaintBarrel(cr, gun.MuzzleX, gun.MuzzleY, gun.AngleDeg,
                                                gun.Length, 5.5);

  // masts, yards and the swelling canvas
  for (const ShipMast& m : s.Masts) {
    // The sail is a crescent. Its forward edge bows toward the bow through control points at 1.1
    // Bulge, and its aft edge lies 2 px behind the yard with a shallower 0.3 Bulge curve.
    frame.Begin();
    cairo_move_to(cr, -m.YardHalf, m.Y);
    cairo_curve_to(cr, -m.YardHalf * 0.7, m.Y - m.Bulge * 1.1, m.YardHalf * 0.7,
                   m.Y - m.Bulge * 1.1, m.YardHalf, m.Y);
    cairo_line_to(cr, m.YardHalf, m.Y + 2);
    cairo_curve_to(cr, m.YardHalf * 0.6, m.Y - m.Bulge * 0.3 + 2, -m.YardHalf * 0.6,
                   m.Y - m.Bulge * 0.3 + 2, -m.YardHalf, m.Y + 2);
    cairo_close_path(cr);
    frame.End();
    // This is where the sail gradient starts in tile space. For a bow-down ship the next line
    // replaces it with the mirrored yard position BowY - m.Y - 2.
    double sy = s.BowDown ? s.BowY + (m.Y - m.Bulge) : s.BowY + m.Y - m.Bulge;
    if (s.BowDown) sy = s.BowY - m.Y - 2;
    cairo_pattern_t* cg = cairo_pattern_create_linear(s.CentreX - m.YardHalf, sy,
                                                      s.CentreX + m.YardHalf, sy + m.Bulge);
    const Rgb hi = Lighter(s.Sail, 0.25), lo = Darker(s.Sail, 0.3);
    cairo_pattern_add_color_stop_rgb(cg, 0, hi.R, hi.G, hi.B);
    cairo_pattern_add_color_stop_rgb(cg, 0.45, s.Sail.R, s.Sail.G, s.Sail.B);
    cairo_pattern_add_color_stop_rgb(cg, 1, lo.R, lo.G, lo.B);
    cairo_set_source(cr, cg);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(cg);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, Darker(s.Sail, 0.45));
    cairo_stroke(cr);
    // seams of the canvas
    for (int k = -2; k <= 2; ++k) {
      frame.Begin();
      const double x = m.YardHalf * k / 3.0;
      // Five seams sit at -2/3, -1/3, 0, 1/3 and 2/3 of the yard. Each runs forward along a
      // parabola, 0.8 Bulge deep at the centre and 0.8 * 5/9, about 0.44 Bulge, at the outer pair.
      const double depth = m.Bulge * (1 - (x * x) / (m.YardHalf * m.YardHalf)) * 0.8;
      cairo_move_to(cr, x, m.Y);
      cairo_line_to(cr, x * 1.02, m.Y - depth);
      frame.End();
      cairo_set_line_width(cr, 0.6);
      SetColor(cr, Darker(s.Sail, 0.3), 0.7);
      cairo_stroke(cr);
    }
    // the yard
    frame.Begin();
    cairo_move_to(cr, -m.YardHalf, m.Y + 1);
    cairo_line_to(cr, m.YardHalf, m.Y + 1);
    frame.End();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6);
    SetColor(cr, palette::WoodDark);
    cairo_stroke(cr);
    frame.Begin();
    double mx = 0, my = m.Y + 4;
    // The mast head, 4 px aft of the yard, is taken through the open frame with
    // cairo_user_to_device. The ball is then drawn at that point after End, so its shading is not
    // mirrored.
    cairo_user_to_device(cr, &mx, &my);
    frame.End();
    ShadedBall(cr, mx, my, 3.2, palette::Wood);
  }

  // pennant at the top of the main mast
  if (s.Flag && !s.Masts.empty()) {
    // The pennant hangs from the last mast in the list, waving aft from m.Y + 4 to m.Y + 18. A
    // ship with no masts gets no pennant.
    const ShipMast& m = s.Masts.back();
    frame.Begin();
    cairo_move_to(cr, 0, m.Y + 4);
    cairo_curve_to(cr, 3, m.Y + 9, -3, m.Y + 13, 1, m.Y + 18);
    cairo_line_to(cr, -2, m.Y + 5);
    cairo_close_path(cr);
    frame.End();
    SetColor(cr, s.FlagColour);
    cairo_fill(cr);
  }
}

}  // namespace artgen
