// Fire and smoke: muzzle flashes, explosions, flames, gun smoke; and the sea
// life that passes by: fish and gulls.
#include <cmath>

#include "tools/artgen/drawers.h"
#include "tools/artgen/paint.h"

namespace artgen {

namespace {

// Paints a filled disc of radius r with a radial gradient. The inner colour sits at full alpha in
// the centre and the outer colour at 0.8 alpha halfway out. At r it is fully transparent, so the
// glow has no hard edge. The pattern is destroyed once the fill has used it.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, inner.R, inner.G, inner.B, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.5, outer.R, outer.G, outer.B, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, outer.R, outer.G, outer.B, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A soft cloud of overlapping puffs.
void Cloud(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c, double alpha,
           uint32_t seed, int puffs) {
  Random rnd(seed);
  for (int i = 0; i < puffs; ++i) {
    // d is the square root of a uniform draw, which spreads puff centres evenly over the ellipse's
    // area instead of crowding them at its centre.
    const double a = rnd.Range(0, 2 * M_PI), d = std::sqrt(rnd.Uniform());
    // puffs stay inside the rx by ry ellipse, so nothing is cut at the tile edge
    const double r = std::min(rx, ry) * rnd.Range(0.3, 0.5);
    const double px = cx + std::cos(a) * (rx - r) * d, py = cy + std::sin(a) * (ry - r) * d;
    // The gradient's focal point sits 0.3 r up and to the left of the puff centre, so each puff is
    // lit from the top left; the colour stops then fade it to transparent at its rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(px - r * 0.3, py - r * 0.3, 0, px, py, r);
    const Rgb hi = Lighter(c, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.R, hi.G, hi.B, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, c.R, c.G, c.B, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, c.R, c.G, c.B, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// A tongue of flame from (cx, base) up to height h.
void Flame(cairo_t* cr, double cx, double base, double halfWidth, double height, double lean,
           double alpha) {
  // The outline runs from the left foot up to the tip at (cx + lean, base - height) and back down
  // to the right foot. lean shifts only the tip and its nearby control points, so the base stays
  // centred on cx.
  cairo_move_to(cr, cx - halfWidth, base);
  cairo_curve_to(cr, cx - halfWidth * 1.1, base - height * 0.45, cx + lean - halfWidth * 0.3,
                 base - height * 0.7, cx + lean, base - height);
  cairo_curve_to(cr, cx + lean + halfWidth * 0.3, base - height * 0.7, cx + halfWidth * 1.1,
                 base - height * 0.45, cx + halfWidth, base);
  cairo_close_path(cr);
  // The gradient runs along y only, from pale yellow at the base to dark red at the tip with a
  // fifth of alpha, so a flame fades out at its top. It is set in absolute coordinates, so it must
  // take this flame's own base and height.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, base, 0, base - height);
  cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.95, 0.6, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.35, 1.0, 0.7, 0.12, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.75, 0.9, 0.28, 0.05, alpha * 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.1, 0.02, alpha * 0.2);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Muzzle flash bursting towards the top, its core a little below the centre.
void DrawMuzzleFlash(cairo_t* cr, int pattern, int w, int h) {
  // The flash sits below the tile centre so that flames, which grow upwards from just below cy,
  // have room above it; for h = 48, cy is about 29.8.
  const double cx = w / 2.0, cy = h * 0.62;
  // Patterns 0 to 3 pick a stage and any other value falls to the fading wisp; each cloud gets its
  // own fixed seed, so a stage looks the same on every call.
  switch (pattern) {
    case 0:  // spark
      Glow(cr, cx, cy, 7, palette::White, Hex(0xffd24a), 1);
      break;
    case 1:  // full flash
      Glow(cr, cx, cy, 11, palette::White, Hex(0xffb020), 1);
      // The wider flame goes first and the narrower one is painted over it, giving a bright core.
      Flame(cr, cx, cy + 4, 8, 26, 0, 1);
      Flame(cr, cx, cy + 2, 4, 20, 0, 1);
      break;
    case 2:  // flash and smoke
      Cloud(cr, cx, cy - 4, 11, 14, Hex(0x9a9a9a), 0.8, 5, 8);
      Flame(cr, cx, cy + 2, 6, 18, 0, 0.9);
      break;
    case 3:  // smoke puff
      Cloud(cr, cx, cy - 4, 11, 15, Hex(0xb4b4b4), 0.8, 6, 10);
      break;
    default:  // fading wisp
      Cloud(cr, cx, cy - 6, 11, 13, Hex(0xcdcdcd), 0.4, 7, 8);
      break;
  }
}

// Explosion: white flash, fireball, fireball with debris, black smoke,
// thinning smoke, last wisps.
void DrawExplosion(cairo_t* cr, int pattern, int w, int, uint32_t seed) {
  // The explosion fills a w-wide square: c serves as both centre coordinates and r leaves a 2 px
  // margin, so for w = 96, c = 48 and r = 46. The height argument is ignored.
  const double c = w / 2.0, r = w / 2.0 - 2;
  switch (pattern) {
    case 0:
      Glow(cr, c, c, r * 0.9, palette::White, Hex(0xfff0a0), 1);
      Glow(cr, c, c, r * 0.5, palette::White, palette::White, 1);
      break;
    case 1:
      // The stages use seed, seed + 1 up to seed + 5, so each stage of one explosion has its own
      // puff layout.
      Cloud(cr, c, c, r * 0.8, r * 0.8, Hex(0xff8a1a), 1, seed, 14);
      Glow(cr, c, c, r * 0.55, Hex(0xffffc0), Hex(0xffc030), 1);
      break;
    case 2: {
      Cloud(cr, c, c, r * 0.9, r * 0.9, Hex(0xd8501a), 0.95, seed + 1, 16);
      Glow(cr, c, c, r * 0.45, Hex(0xffe070), Hex(0xff8a1a), 0.9);
      Random rnd(seed + 2);
      for (int i = 0; i < 9; ++i) {
        const double a = rnd.Range(0, 2 * M_PI), d = rnd.Range(0.55, 0.92) * r;
        // Debris size scales with the tile width: at w = 96 the factor is 2, so s lies between 3
        // and 7 and each chunk is a 2s by s rectangle.
        const double s = rnd.Range(1.5, 3.5) * w / 96.0 * 2;
        cairo_save(cr);
        cairo_translate(cr, c + std::cos(a) * d, c + std::sin(a) * d);
        cairo_rotate(cr, rnd.Range(0, M_PI));
        // The rectangle is added under the translated and rotated matrix, and cairo keeps paths in
        // device space. It therefore stays rotated after cairo_restore, and the colour and fill
        // then run in the restored state.
        cairo_rectangle(cr, -s, -s * 0.5, 2 * s, s);
        cairo_restore(cr);
        SetColor(cr, Hex(0x2a1a10));
        cairo_fill(cr);
      }
      break;
    }
    case 3:
      Cloud(cr, c, c, r * 0.9, r * 0.9, Hex(0x2a2624), 0.95, seed + 3, 16);
      Glow(cr, c, c, r * 0.3, Hex(0xd86020), Hex(0x5a2a10), 0.6);
      break;
    case 4:
      Cloud(cr, c, c, r * 0.95, r * 0.95, Hex(0x4a4644), 0.6, seed + 4, 14);
      break;
    default:
      Cloud(cr, c, c, r * 0.95, r * 0.95, Hex(0x7a7674), 0.25, seed + 5, 10);
      break;
  }
}

// Draws a camp fire whose base is 8 px above the tile bottom; pattern 0 leans the flames left and
// every other pattern leans them right.
void DrawFire(cairo_t* cr, int pattern, int w, int h) {
  const double cx = w / 2.0, base = h - 8;
  // embers
  Random rnd(50);
  // The ember generator has a fixed seed, so the embers are identical in every pattern and only
  // the flames change between frames; embers 0, 3 and 6 glow red, the rest are dark.
  for (int i = 0; i < 9; ++i) {
    const double x = cx + rnd.Range(-15, 15), y = base + rnd.Range(-2, 5);
    Ellipse(cr, x, y, rnd.Range(3, 5), rnd.Range(2, 3));
    SetColor(cr, i % 3 ? Hex(0x3a2214) : Hex(0xd8401a));
    cairo_fill(cr);
  }
  const double sway = pattern == 0 ? -3 : 3;
  // Heights trade between patterns: pattern 0 gives 30, 32, 50 and 28, any other gives 34, 28, 47
  // and 28, so the side flames flicker against each other. The tall centre flame comes after the
  // side flames and the small core last, on top.
  Flame(cr, cx - 9, base, 7, 30 + (pattern ? 4 : 0), sway - 2, 0.95);
  Flame(cr, cx + 9, base, 7, 32 - (pattern ? 4 : 0), sway + 2, 0.95);
  Flame(cr, cx, base + 1, 11, 50 - (pattern ? 3 : 0), sway * 1.6, 1);
  Flame(cr, cx, base, 5, 28, sway, 1);
}

// Big gun smoke billowing towards the top of the tile.
void DrawGunSmoke(cairo_t* cr, int pattern, int w, int h) {
  // Patterns 0 to 3 widen the cloud while its alpha goes 0.85, 0.9, 0.75, 0.5, and the default
  // thins to 0.25; only pattern 0 adds the flash, painted over its smoke.
  const double cx = w / 2.0, cy = h / 2.0;
  switch (pattern) {
    case 0:
      Cloud(cr, cx, cy - 4, 24, 24, Hex(0x8a8684), 0.85, 61, 12);
      Glow(cr, cx, cy - 2, 18, palette::White, Hex(0xffa020), 1);
      break;
    case 1:
      Cloud(cr, cx, cy - 4, 32, 30, Hex(0x8e8a88), 0.9, 62, 18);
      break;
    case 2:
      Cloud(cr, cx, cy - 4, 36, 31, Hex(0xa09c9a), 0.75, 63, 20);
      break;
    case 3:
      Cloud(cr, cx, cy - 4, 38, 32, Hex(0xb6b2b0), 0.5, 64, 18);
      break;
    default:
      Cloud(cr, cx, cy - 6, 38, 30, Hex(0xcac6c4), 0.25, 65, 12);
      break;
  }
}

// Dark fish seen from above, head up; the tail swings left or right.
void DrawFish(cairo_t* cr, int pattern, int w, int h) {
  // Pattern 0 swings the tail left (swing = -1) and every other pattern swings it right. All y
  // coordinates are fixed, from 6 to 124, so the height argument is not read.
  const double cx = w / 2.0, swing = pattern == 0 ? -1 : 1;
  const Rgb body = Hex(0x163240);
  // body: head at the top, tapering to the tail, bent a little
  cairo_move_to(cr, cx, 6);
  // The path goes from the head down the right flank to the tail tip at (cx + 12 swing, 100) and
  // back up the left flank; the flanks bend with swing only below y = 80.
  cairo_curve_to(cr, cx + 20, 14, cx + 20, 50, cx + 10 + swing * 4, 80);
  cairo_curve_to(cr, cx + 5 + swing * 8, 92, cx + swing * 10, 98, cx + swing * 12, 100);
  cairo_curve_to(cr, cx - 5 + swing * 8, 92, cx - 10 + swing * 4, 80, cx - 10 + swing * 4, 80);
  cairo_curve_to(cr, cx - 20, 50, cx - 20, 14, cx, 6);
  cairo_close_path(cr);
  SetColor(cr, body);
  cairo_fill(cr);
  // tail fin
  const double tx = cx + swing * 12, ty = 98;
  cairo_move_to(cr, tx, ty);
  cairo_curve_to(cr, tx - 18 + swing * 8, ty + 10, tx - 20 + swing * 14, ty + 24, tx - 16 + swing * 18,
                 ty + 26);
  cairo_line_to(cr, tx + swing * 16, ty + 12);
  cairo_line_to(cr, tx + 16 + swing * 18, ty + 26);
  cairo_curve_to(cr, tx + 20 + swing * 14, ty + 24, tx + 18 + swing * 8, ty + 10, tx, ty);
  cairo_close_path(cr);
  // The tail and side fins are filled with the body colour still set as the source, since
  // cairo_fill leaves the source unchanged.
  cairo_fill(cr);
  // side fins
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * 14, 34);
    cairo_curve_to(cr, cx + side * 28, 36, cx + side * 30, 48, cx + side * 26, 54);
    cairo_curve_to(cr, cx + side * 20, 48, cx + side * 16, 44, cx + side * 12, 44);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // a faint sheen along the back, towards the light
  cairo_move_to(cr, cx - 3, 14);
  // The sheen follows the left flank and bends with swing at its lower end, so it stays on the
  // body in both patterns.
  cairo_curve_to(cr, cx - 10, 30, cx - 9, 55, cx - 4 + swing * 3, 76);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Hex(0x4a7080), 0.8);
  cairo_stroke(cr);
  (void)h;
}

// Seagull from above, head up; wing-beat: up, half up, level, half down, down.
void DrawGull(cairo_t* cr, int pattern, int w, int h) {
  // pattern indexes these five-entry tables, so it must lie in 0 to 4. kSpan scales the wing
  // length against half the width less 2 px; kSweep moves the wing tip down when positive and up
  // when negative.
  static const double kSpan[5] = {0.52, 0.78, 1.0, 0.86, 0.66};
  static const double kSweep[5] = {-7, -3, 2, 6, 9};
  const double cx = w / 2.0, cy = h / 2.0 + 2;
  // For w = 64 and pattern 2 the span is 30 px and the tip sits 2 px below cy; pattern 0 shortens
  // it to 15.6 px and raises the tip 7 px above cy.
  const double span = (w / 2.0 - 2) * kSpan[pattern], sweep = kSweep[pattern];
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * 3, cy - 5);
    cairo_curve_to(cr, cx + side * span * 0.4, cy - 10 + sweep * 0.3, cx + side * span * 0.8,
                   cy - 6 + sweep, cx + side * span, cy + sweep);
    cairo_curve_to(cr, cx + side * span * 0.7, cy + 1 + sweep * 0.8, cx + side * span * 0.35,
                   cy + 3, cx + side * 3, cy + 4);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xf4f4f0));
    // fill_preserve keeps the wing path, so the grey outline strokes exactly the filled shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColor(cr, Hex(0x8a8c90));
    cairo_stroke(cr);
    // dark wing tips
    cairo_move_to(cr, cx + side * span * 0.78, cy - 3 + sweep * 0.8);
    cairo_line_to(cr, cx + side * span, cy + sweep);
    cairo_line_to(cr, cx + side * span * 0.76, cy + 1 + sweep * 0.8);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x2a2a2e));
    cairo_fill(cr);
  }
  // Body, head, beak and tail are drawn after the wings, so they cover the wing roots at cx ± 3.
  Ellipse(cr, cx, cy, 4, 11);
  SetColor(cr, palette::White);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.8);
  SetColor(cr, Hex(0x8a8c90));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy - 11, 3.4, 0, 2 * M_PI);
  SetColor(cr, palette::White);
  cairo_fill(cr);
  // The beak is a small triangle pointing up from the head, from cy - 14 to cy - 19.
  cairo_move_to(cr, cx - 1.3, cy - 14);
  cairo_line_to(cr, cx, cy - 19);
  cairo_line_to(cr, cx + 1.3, cy - 14);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xf0b030));
  cairo_fill(cr);
  // tail
  cairo_move_to(cr, cx - 3, cy + 9);
  cairo_line_to(cr, cx - 4, cy + 17);
  cairo_line_to(cr, cx + 4, cy + 17);
  cairo_line_to(cr, cx + 3, cy + 9);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xdcdcd8));
  cairo_fill(cr);
  (void)h;
}

}  // namespace

void AddEffectDrawers(DrawerMap& map) {
  map["shootfire"] = DrawMuzzleFlash;
  // Both explosion keys share one drawer. Their lambdas fill in different seeds, 100 and 200, so
  // the two sizes get different clouds, and they adapt it to the four-argument drawer signature.
  map["exploid"] = [](cairo_t* cr, int k, int w, int h) { DrawExplosion(cr, k, w, h, 100); };
  map["exploidsmall"] = [](cairo_t* cr, int k, int w, int h) { DrawExplosion(cr, k, w, h, 200); };
  map["fire"] = DrawFire;
  map["fortsmoke"] = DrawGunSmoke;
  map["fish"] = DrawFish;
  map["ptitsa"] = DrawGull;
}

}  // namespace artgen
