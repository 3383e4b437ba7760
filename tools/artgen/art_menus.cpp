// The menu screens: background, splash logo, the anchor cursor, buttons and
// switches, text fields, help pages, options and the high-score frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/drawers.h"
#include "tools/artgen/menu_layout.h"
#include "tools/artgen/menu_kit.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"
#include "tools/artgen/picture_table.h"

namespace artgen {

namespace {

// The wooden border of every menu sheet (menu_kit's FramedSheet default).
constexpr double kSheetBorder = kFullFrameBorder;

// Paints the main menu backdrop in layers, and each later layer covers part of an earlier one.
// First a dark sea gradient over the whole picture, then a planked title band 180 px tall with a
// gold rule along its foot. Next comes the title layout, then a 240 px water column holding the
// player's ship, and last a parchment content panel. The pattern argument is ignored.
void DrawMainBack(cairo_t* cr, int, int w, int h) {
  // dark sea-blue ground
  cairo_rectangle(cr, 0, 0, w, h);
  // Vertical gradient from y 0 to h, lighter at the top and darker at the bottom.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.16, 0.24);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.09, 0.14);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // title band
  WoodPlanks(cr, 0, 0, w, 180, palette::WoodDark, 30, false, 901);
  // The path is set to the same 4 px strip that FillLit is given, just below the 180 px band.
  cairo_rectangle(cr, 0, 176, w, 4);
  FillLit(cr, 0, 176, w, 4, palette::Gold, 0.3);
  // The title comes from the layout that AddMenuLayouts registers under "mainback", which fits the
  // name into the band above this rule.
  PaintLayout(cr, *FindMenuLayout("mainback"));
  // left column: a ship under full sail, seen from above, on the dark sea
  WaterArea(cr, 0, 180, 240, h - 180, 902);
  // A 35 % black veil over the water column lets the ship stand out against the sea.
  cairo_rectangle(cr, 0, 180, 240, h - 180);
  SetColor(cr, palette::Black, 0.35);
  cairo_fill(cr);
  // The surface returned here is released at the end of this block.
  cairo_surface_t* ship = PatternSurface("player", 0);
  cairo_save(cr);
  // The ship's corner sits at (20, 230), and the next line doubles its size.
  cairo_translate(cr, 20, 230);
  cairo_scale(cr, 2.0, 2.0);
  cairo_set_source_surface(cr, ship, 0, 0);
  // The filter applies to the source pattern just set, so it must follow cairo_set_source_surface;
  // it smooths the 2× upscale.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(ship);
  // A 6 px gold divider at x 240–246 separates the ship column from the content panel, which
  // starts at x 250.
  cairo_rectangle(cr, 240, 180, 6, h - 180);
  FillLit(cr, 240, 180, 6, h - 180, palette::Gold, 0.3);
  // content: calm light parchment
  cairo_save(cr);
  cairo_rectangle(cr, 250, 185, 540, 405);
  // The clip keeps the vignette inside the panel, because cairo_paint below would otherwise cover
  // the whole picture.
  cairo_clip(cr);
  cairo_rectangle(cr, 250, 185, 540, 405);
  SetColor(cr, palette::Parchment);
  cairo_fill(cr);
  // The circles are centred on the panel's middle: 250 + 540 / 2 = 520 and 185 + 405 / 2 ≈ 387.
  // The vignette is clear out to radius 120 and darkens to 65 % alpha at radius 360.
  cairo_pattern_t* v = cairo_pattern_create_radial(520, 387, 120, 520, 387, 360);
  cairo_pattern_add_color_stop_rgba(v, 0, 0.88, 0.79, 0.58, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0.78, 0.66, 0.42, 0.65);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  // The restore drops the clip before the border is stroked.
  cairo_restore(cr);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::WoodDark);
  // The rectangle is inset by 1 px so that the 2 px line lies wholly inside the 540 × 405 panel.
  cairo_rectangle(cr, 251, 186, 538, 403);
  cairo_stroke(cr);
}

// Draws the title picture from back to front: a compass rose, two crossed cutlasses behind the
// name, the name in gradient gold with a dark outline, and a tagline under it. Only the width
// argument is used.
void DrawLogo(cairo_t* cr, int, int w, int) {
  // The rose's "N" stands above its north point: the rose is sized to keep
  // it inside the picture.
  CompassRose(cr, w / 2.0, 118, 84, Hex(0x8a6a2a));
  // crossed cutlasses behind the name
  for (int side = -1; side <= 1; side += 2) {
    // The loop runs with side = −1 and then +1, so each blade is turned 0.6 rad one way about the
    // same point (w / 2, 120) and the two form a mirrored cross.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, 120);
    cairo_rotate(cr, side * 0.6);
    // The blade's back runs straight at x −4 up to y −60, curves to the tip at (12, −104), and the
    // edge comes back down at x 6. A guard spans y 60–66 and the grip spans y 66–92.
    cairo_move_to(cr, -4, 90);
    cairo_line_to(cr, -4, -60);
    cairo_curve_to(cr, -4, -90, 10, -100, 12, -104);
    cairo_curve_to(cr, 8, -80, 6, -60, 6, -40);
    cairo_line_to(cr, 6, 90);
    cairo_close_path(cr);
    // The lit box (−10..14 × −104..96) encloses the whole blade path, so the shading spans it.
    FillLit(cr, -10, -104, 24, 200, Hex(0xc8ccd2), 0.35);
    cairo_rectangle(cr, -14, 60, 28, 6);
    FillLit(cr, -14, 60, 28, 6, palette::Gold, 0.3);
    cairo_rectangle(cr, -3, 66, 6, 26);
    SetColor(cr, palette::WoodDark);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // the brush letters and their outline reach past the advance: room on both sides
  FitText(cr, Face::Brush, 84, "QORVANE", w - 40);
  // The gradient runs from y 80 to 160, covering the letters above their baseline at 158.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 80, 0, 160);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.62);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.9, 0.7, 0.25);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.42, 0.12);
  // The width is measured after FitText has picked the size, so the centring uses the fitted
  // letters.
  const double tw = TextWidth(cr, "QORVANE");
  cairo_move_to(cr, (w - tw) / 2, 158);
  cairo_text_path(cr, "QORVANE");
  // The 6 px outline is stroked first with the path kept, then filled over. The fill hides the
  // stroke's inner half, which leaves a 3 px rim outside the letters.
  cairo_set_line_width(cr, 6);
  SetColor(cr, Hex(0x2a1808));
  cairo_stroke_preserve(cr);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  SelectFace(cr, Face::Brush, 22);
  OutlinedText(cr, "A voyage of cannons and treasure", w / 2.0, 236, Align::Centre,
               palette::GoldLight, Hex(0x2a1808), 2);
}

// Golden anchor, left-right symmetric, filling the tile.
void DrawAnchor(cairo_t* cr, int, int w, int h) {
  // The gold helper strokes the current path twice: first a dark stroke 3 px wider, then the
  // gradient stroke on top, which leaves a 1.5 px dark edge on each side. Each part is built and
  // then stroked at once, because cairo_stroke clears the path.
  const double cx = w / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto gold = [&](double width) {
    cairo_set_line_width(cr, width + 3);
    SetColor(cr, Hex(0x6a4a10));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    // The gradient runs corner to corner across the whole tile, so every part of the anchor is
    // shaded as one piece.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.92, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.92, 0.72, 0.22);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.7, 0.48, 0.1);
    cairo_set_source(cr, g);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  };
  cairo_arc(cr, cx, 12, 8, 0, 2 * M_PI);  // ring
  gold(5);
  // The shank starts at y 21, just below the ring's bottom at 12 + 8 = 20.
  cairo_move_to(cr, cx, 21);  // shank
  cairo_line_to(cr, cx, 90);
  gold(8);
  cairo_move_to(cr, cx - 20, 32);  // stock
  cairo_line_to(cr, cx + 20, 32);
  gold(7);
  // The arms run from (6, 62) down through (cx, 94) and up to (w − 6, 62). Their control points
  // mirror about cx, which keeps the anchor symmetric.
  cairo_move_to(cr, 6, 62);  // arms
  cairo_curve_to(cr, 8, 84, 22, 94, cx, 94);
  cairo_curve_to(cr, w - 22, 94, w - 8, 84, w - 6, 62);
  gold(7);
  for (int side = -1; side <= 1; side += 2) {  // flukes
    // Each fluke is a small triangle at an arm's end, pointing up to y 52.
    const double fx = side < 0 ? 6 : w - 6;
    cairo_move_to(cr, fx - 6, 68);
    cairo_line_to(cr, fx, 52);
    cairo_line_to(cr, fx + 6, 68);
    cairo_close_path(cr);
    gold(2);
  }
}

// Draws an ON/OFF switch on a blank sign button: a lamp at (22, h / 2) with radius 11 that glows
// green when on and is a dark ball when off, a gold ring round it, and the word centred at x 60.
// When pattern is 0, a 40 % black rounded rectangle is laid over everything.
void DrawSwitch(cairo_t* cr, int pattern, int w, int h, bool on) {
  // pattern 1 is the look the game shows; pattern 0 is a dimmed copy
  SignButton(cr, w, h, "", false);
  const double lx = 22, ly = h / 2.0;
  if (on) {
    // The highlight's focus sits 3 px up and to the left of the lamp centre, so the lamp looks lit
    // from the top left.
    cairo_pattern_t* g = cairo_pattern_create_radial(lx - 3, ly - 3, 1, lx, ly, 11);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.55, 0.95, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.15, 0.5, 0.1);
    cairo_arc(cr, lx, ly, 11, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  } else {
    ShadedBall(cr, lx, ly, 11, Hex(0x3a2a24));
  }
  // The ring is drawn after either branch, so both states share the same gold rim.
  cairo_arc(cr, lx, ly, 11, 0, 2 * M_PI);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::GoldDark);
  cairo_stroke(cr);
  SelectFace(cr, Face::ArialBold, 20);
  OutlinedText(cr, on ? "ON" : "OFF", 60, ly + 7, Align::Centre,
               on ? Hex(0xffe25a) : palette::Parchment, palette::WoodDark, 1.5);
  if (pattern == 0) {
    RoundedRect(cr, 1, 1, w - 2, h - 2, 8);
    SetColor(cr, palette::Black, 0.4);
    cairo_fill(cr);
  }
}

// A text-entry box: a dark wooden rounded rim with a light recess inset 3 px on every side. The
// pattern argument is ignored.
void DrawField(cairo_t* cr, int, int w, int h) {
  RoundedRect(cr, 1, 1, w - 2, h - 2, 4);
  SetColor(cr, palette::WoodDark);
  cairo_fill(cr);
  Recess(cr, 3, 3, w - 6, h - 6, Hex(0xf8f0da));
}

// The help pages: a parchment page of the help book each, title on top and
// the page number in the bottom-right corner.
void HelpPageTitle(LayoutBuilder& b, const std::string& title, const std::string& page) {
  // The title is centred at y 44. The page number is right-aligned 22 px from the right edge and
  // 16 px above the bottom.
  b.Line(Face::Brush, 28, title, b.Width() / 2.0, 44, Align::Centre);
  b.Line(Face::Brush, 16, page, b.Width() - 22, b.Height() - 16, Align::Right);
}

struct HelpLine {
  std::string Key;   // key name, in the left column
  std::string Text;
};

// Writes the lines down the page. A keyed line puts its key in bold at x 22 and wraps its text
// from keyColumn. A keyless line wraps from x 22 across the full width. Each wrap ends 22 px short
// of the right edge: with keyColumn 80 the text is Width − 102 wide. Paragraph returns the y after
// the last wrapped line, and 3 px more separates entries.
void BodyLines(LayoutBuilder& b, double y, double lineHeight, const std::vector<HelpLine>& lines,
               double keyColumn, double size) {
  for (const HelpLine& l : lines) {
    if (!l.Key.empty()) b.Line(Face::SansBold, size, l.Key, 22, y, Align::Left);
    const double x = l.Key.empty() ? 22 : keyColumn;
    y = b.Paragraph(Face::Arial, size, l.Text, x, y, b.Width() - 22 - x, lineHeight) + 3;
  }
}

MenuLayout Help1Layout(const std::string& name) {
  // The builder takes the page's size from its picture entry, so the layout matches the tile being
  // drawn.
  const PictureSize& p = *FindPictureSize(name);
  LayoutBuilder b(p.Width, p.Height, kSheetBorder);
  // Body text starts at y 68 with 16 px lines, keys at x 80, in 13 pt.
  HelpPageTitle(b, "Captain's orders", "1/4");
  BodyLines(b, 68, 16,
            {{"", "Your ship sails north through hostile waters. Sink enemy ships, storm their forts "
                  "and win back the lost treasure map, one piece at a time."},
             {"\u2190 \u2192", "steer \u2013 the ship heels and the sea slides beneath you"},
             {"\u2191 \u2193", "sail ahead / fall back"},
             {"Ctrl", "fire the cannons \u2013 hold it down to keep firing"},
             {"Esc", "pause and ask whether to leave the game"},
             {"", "In the menus: arrow keys to choose, Enter to confirm, Esc to go back."},
             {"", "You start with three lives. When the health bar runs dry you lose a life; your "
                  "ship then blinks for a while and nothing can hurt it."}},
            80, 13);
  return b.Done();
}

MenuLayout Help2Layout(const std::string& name) {
  const PictureSize& p = *FindPictureSize(name);
  LayoutBuilder b(p.Width, p.Height, kSheetBorder);
  const double w = b.Width();
  HelpPageTitle(b, "Prizes", "2/4");
  // The intro wraps from x 22 over w − 44, which leaves 22 px margins on both sides.
  b.Paragraph(Face::Arial, 12.5,
              "Shoot a floating mine and it leaves a prize. Sail over a prize to take it.", 22, 66,
              w - 44, 15);
  struct Row {
    const char* Picture;
    const char* Text;
  };
  const Row rows[] = {
      {"priz1", "Double shot \u2013 both cannons fire at once. 10 shots."},
      {"priz2", "Rapid fire \u2013 your cannons reload four times as fast. 20 shots."},
      {"priz3", "Heavy shot \u2013 red-hot balls that hit twice as hard. 10 shots."},
      {"heart", "Health \u2013 mends 20 points of damage."},
      {"prizlife", "Extra life."},
      {"money", "Gold coin \u2013 10 points."},
      {"rom", "Rum \u2013 beware! Your steering turns backwards and wild for a while."},
  };
  // one row a prize, its picture at about 70 % in a 44 x 24 slot
  double y = 74;
  for (const Row& r : rows) {
    const PictureSize* pic = FindPictureSize(r.Picture);
    // Scales the picture to 0.7 of its size but caps the scaled height at 24. A 32 px tall tile
    // gets 24 / 22.4 > 1, so s = 0.7 and it is 22.4 px tall. A 48 px tall one gets 24 / 33.6 ≈
    // 0.714, so s = 0.5 and it is exactly 24 px tall.
    const double s = 0.7 * std::min(1.0, 24.0 / (pic->TileHeight * 0.7));
    // The picture is centred in the slot from x 22 to 66, and vertically in the 24 px row.
    b.Picture(r.Picture, 22 + (44 - pic->TileWidth * s) / 2, y + (24 - pic->TileHeight * s) / 2, s);
    // The text starts at x 74, 8 px past the slot, with its baseline 16 px into the row.
    b.Line(Face::Arial, 12.5, r.Text, 74, y + 16, Align::Left);
    y += 24;
  }
  // the closing note wraps short of the page number's column
  b.Paragraph(Face::Arial, 12,
              "You carry one special weapon at a time; its shots left are shown at the bottom left.",
              22, y + 12, w - 84, 14);
  return b.Done();
}

MenuLayout Help3Layout(const std::string& name) {
  const PictureSize& p = *FindPictureSize(name);
  LayoutBuilder b(p.Width, p.Height, kSheetBorder);
  // Body text starts at y 68 with 15 px lines and keys at x 80 in 13 pt, though every entry here
  // is keyless.
  HelpPageTitle(b, "Enemies and forts", "3/4");
  BodyLines(b, 68, 15,
            {{"", "Enemy ships sail down to meet you and fire from their bows. Sink them and collect "
                  "the chest they leave: 20 to 200 points. Ramming one costs you dearly."},
             {"", "Mines rise from the deep. Keep clear, or blast them from afar."},
             {"", "Islands: running onto the rocks hurts \u2013 the sandy shallows are safe."},
             {"", "Shore forts: smash the palisades (50 points each), silence the cannons (20) and "
                  "set the fort house ablaze (200). Don't run aground on the fort!"},
             {"", "Gun islands: their cannons sweep the sea \u2013 shoot them first (15 points "
                  "each)."},
             {"", "Every cannon ball that hits you costs 12 points of health."}},
            80, 13);
  return b.Done();
}

MenuLayout Help4Layout(const std::string& name) {
  const PictureSize& p = *FindPictureSize(name);
  LayoutBuilder b(p.Width, p.Height, kSheetBorder);
  // Body text starts at y 70 with 16 px lines in 13.5 pt.
  HelpPageTitle(b, "The great fortress", "4/4");
  BodyLines(b, 70, 16,
            {{"", "Every third level ends before a mighty fortress that bars your way."},
             {"", "Destroy all of its guns and batter both walls into ruins. Then the gates swing "
                  "open and a blinking arrow shows the way."},
             {"", "Sail through the gate and take the piece of the treasure map waiting behind it."},
             {"", "Four fortresses guard the four pieces of the map. Collect them all and the "
                  "treasure is yours!"},
             {"", "Twelve levels in four stages \u2013 fair winds, Captain!"}},
            80, 13.5);
  return b.Done();
}

// Each help page is the framed sheet with the layout registered under the same name painted over
// it. All four pages pass the same value, 920.
void DrawHelpPage(cairo_t* cr, const std::string& name, int w, int h) {
  FramedSheet(cr, 0, 0, w, h, 920);
  PaintLayout(cr, *FindMenuLayout(name));
}

MenuLayout OptionsLayout(const std::string& name) {
  const PictureSize& p = *FindPictureSize(name);
  LayoutBuilder b(p.Width, p.Height, kSheetBorder);
  const double w = b.Width();
  // The title is centred at y 48, with a one-line note under it at y 72.
  b.Line(Face::Brush, 34, "Options", w / 2.0, 48, Align::Centre);
  b.Line(Face::Arial, 12, "Full screen changes when you press Apply.", w / 2.0, 72, Align::Centre);
  // Each label is right-aligned at Right, with its baseline 8 px below CentreY. The CentreY values
  // match the middles of the boxes set below: the first switch spans y 82–124, and its centre is
  // 103.
  const struct {
    const char* Label;
    double Right, CentreY;
  } labels[] = {{"Full screen", 270, 103}, {"Music", 270, 153}, {"Sound effects", 270, 203},
                {"Extra info:", 170, 254}};
  for (const auto& l : labels)
    b.Line(Face::Brush, 22, l.Label, l.Right, l.CentreY + 8, Align::Right);
  // the hint under the last label, clear of the bottom border
  b.Line(Face::Arial, 11, "(sent along with your score)", 90, 278, Align::Centre);
  // the switches, the text field and the cursor beside each
  for (double top : {82, 132, 182}) {
    // Each switch occupies x 330–420 and is 42 px tall. Its cursor spot lies just left of it at x
    // 280–306, 3 px lower and 40 px tall.
    b.Plain("switch", {330, top, 420, top + 42});
    b.Plain("cursor", {280, top + 3, 306, top + 43});
  }
  // The text field takes the fourth row. Unlike the switches, its cursor stands to its right, at x
  // 360.
  b.Plain("text field", {180, 232, 350, 280});
  b.Plain("cursor", {360, 238, 386, 278});
  return b.Done();
}

void DrawOptions(cairo_t* cr, int, int w, int h) {
  // The options picture is the framed sheet plus the "scr_opt" layout from OptionsLayout.
  FramedSheet(cr, 0, 0, w, h, 930);
  PaintLayout(cr, *FindMenuLayout("scr_opt"));
}

MenuLayout HighScoresLayout(const std::string& name) {
  const PictureSize& p = *FindPictureSize(name);
  LayoutBuilder b(p.Width, p.Height, kSheetBorder);
  // The headings are centred at x 40, 220 and 420. The place and score column boxes below (x 20–60
  // and 375–465) are centred under the first and third.
  b.Line(Face::Brush, 30, "High scores", b.Width() / 2.0, 38, Align::Centre);
  b.Line(Face::Brush, 19, "Place", 40, 74, Align::Centre);
  b.Line(Face::Brush, 19, "Name", 220, 74, Align::Centre);
  b.Line(Face::Brush, 19, "Score", 420, 74, Align::Centre);
  b.Plain("window", kScoreWindow);
  // the game writes ten rows at tile y 81, 101, ... 261, about 21 px tall
  b.Plain("place column", {20, 81, 60, 283});
  b.Plain("score column", {375, 81, 465, 283});
  return b.Done();
}

// High-score frame: parchment all round a fully transparent window. The
// parchment is the main background's own, cut from where the frame lies, so
// the window's edges leave no seam where the rows run across them.
void DrawHighScores(cairo_t* cr, int, int w, int h) {
  // The callback paints the "mainback" picture shifted by (−kHighScoresX, −kHighScoresY). This
  // lines the frame's own pixels up with the part of the main background that lies under it.
  FramedSheet(cr, 0, 0, w, h, 940, kSheetBorder, [](cairo_t* c) {
    cairo_surface_t* back = PatternSurface("mainback", 0);
    cairo_set_source_surface(c, back, -kHighScoresX, -kHighScoresY);
    cairo_paint(c);
    cairo_surface_destroy(back);
  });
  PaintLayout(cr, *FindMenuLayout("scr_hiscr"));
  // no ink line round the window: the place and score columns run across its edges
  cairo_rectangle(cr, kScoreWindow.X0, kScoreWindow.Y0, kScoreWindow.X1 - kScoreWindow.X0,
                  kScoreWindow.Y1 - kScoreWindow.Y0);
  // CLEAR makes the window rectangle fully transparent, whatever was painted there before. The
  // operator goes back to OVER so that later drawing on this context blends normally.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

// Works on the rendered frame image. It visits the ring of texels just outside the score window:
// columns X0 − 1 and X1, and rows Y0 − 1 and Y1. Each ring texel copies its colour bytes from its
// outward neighbour and gets 1 at index 3. The top and bottom rows include the corners, so the
// side loops skip y0 and y1. The reads reach one texel past the ring, so the window must leave at
// least two texels clear on the left and top, and one texel clear on the right and bottom.
void FadeScoreWindowEdge(Image& img) {
  // The game draws the frame half a pixel larger than its texels and filters
  // linearly, so the texels along the window's edge blend with the window's
  // (0, 0, 0, 0) ones: an opaque edge would show as a dark line across the
  // first and last rows. The ring of texels round the window is all but
  // transparent and keeps the parchment's colour, so the frame fades into the
  // window without passing through black.
  const int x0 = int(kScoreWindow.X0) - 1, x1 = int(kScoreWindow.X1);
  const int y0 = int(kScoreWindow.Y0) - 1, y1 = int(kScoreWindow.Y1);
  auto fade = [&](int x, int y, int fromX, int fromY) {
    uint8_t* p = img.At(x, y);
    const uint8_t* from = img.At(fromX, fromY);
    p[0] = from[0];
    p[1] = from[1];
    p[2] = from[2];
    p[3] = 1;
  };
  for (int x = x0; x <= x1; ++x) {
    fade(x, y0, x, y0 - 1);
    fade(x, y1, x, y1 + 1);
  }
  for (int y = y0 + 1; y < y1; ++y) {
    fade(x0, y, x0 - 1, y);
    fade(x1, y, x1 + 1, y);
  }
}

namespace {

// The two menu questions: a title and one line under it, above the buttons.
MenuLayout QuestionLayout(const std::string& name, const std::string& title,
                          const std::string& line, Box yes, Box no, Box yesCursor,
                          Box noCursor) {
  // The title is fitted to w − 30 at up to 28 pt and centred at y 52. The explanatory line is
  // fitted to w − 30 at up to 14 pt and centred at y 84. Each Box is {X0, Y0, X1, Y1} in the
  // question's tile coordinates.
  const PictureSize& p = *FindPictureSize(name);
  LayoutBuilder b(p.Width, p.Height, kSheetBorder);
  const double w = b.Width();
  b.Line(Face::Brush, b.FitSize(Face::Brush, 28, title, w - 30), title, w / 2.0, 52,
         Align::Centre);
  b.Line(Face::Arial, b.FitSize(Face::Arial, 14, line, w - 30), line, w / 2.0, 84, Align::Centre);
  b.Plain("Yes button", yes);
  b.Plain("No button", no);
  b.Plain("cursor at Yes", yesCursor);
  b.Plain("cursor at No", noCursor);
  return b.Done();
}

// The seed is passed straight to FramedSheet, so each question can get its own sheet from the
// value it passes.
void DrawMenuQuestion(cairo_t* cr, const std::string& name, int w, int h, uint32_t seed) {
  FramedSheet(cr, 0, 0, w, h, seed);
  PaintLayout(cr, *FindMenuLayout(name));
}

}  // namespace

// Registers a drawer under each picture name. Each drawer takes the pattern index, width and
// height. Button and help-page lambdas capture their own std::string copy of the label or name, so
// the closure keeps its text after the loop variable is gone.
void AddMenuDrawers(DrawerMap& map) {
  map["mainback"] = DrawMainBack;
  map["logo"] = DrawLogo;
  map["cursor"] = DrawAnchor;
  const struct {
    const char* Name;
    const char* Label;
  } big[] = {{"b_stgame", "Start game"}, {"b_opt", "Options"},        {"b_hiscr", "High scores"},
             {"b_help", "Help"},         {"b_visit", "Visit web site"}, {"b_exit", "Exit"}};
  for (const auto& b : big) {
    const std::string label = b.Label;
    // Big buttons never show the highlighted look, whatever the pattern.
    map[b.Name] = [label](cairo_t* cr, int, int w, int h) { SignButton(cr, w, h, label, false); };
  }
  const struct {
    const char* Name;
    const char* Label;
  } small[] = {{"b_apply", "Apply"},   {"b_cancel", "Cancel"},
               {"b_back", "Back"},     {"b_next", "Next \u00bb"},
               {"b_prev", "\u00ab Previous"}, {"b_clrhiscr", "Clear high scores"},
               {"b_viewwhiscr", "View world high scores"},
               {"b_yes", "Yes"},       {"b_no", "No"},
               {"b_yes1", "Yes"},      {"b_no1", "No"}};
  for (const auto& b : small) {
    const std::string label = b.Label;
    // Pattern 1 draws the highlighted sign. Buttons 24 px tall or less use ArialBold, and taller
    // ones use Brush: a 22 px tall button gets ArialBold, a 40 px tall one gets Brush.
    map[b.Name] = [label](cairo_t* cr, int k, int w, int h) {
      SignButton(cr, w, h, label, k == 1, h <= 24 ? Face::ArialBold : Face::Brush);
    };
  }
  // The switch drawers forward the pattern, so pattern 0 gets the dimmed copy.
  map["b_on"] = [](cairo_t* cr, int k, int w, int h) { DrawSwitch(cr, k, w, h, true); };
  map["b_off"] = [](cairo_t* cr, int k, int w, int h) { DrawSwitch(cr, k, w, h, false); };
  map["Edit"] = DrawField;
  map["editname"] = DrawField;
  for (const char* page : {"scr_help", "scr_help2", "scr_help3", "scr_help4"}) {
    const std::string name = page;
    // Each help page's drawer looks up its layout by the captured name.
    map[name] = [name](cairo_t* cr, int, int w, int h) { DrawHelpPage(cr, name, w, h); };
  }
  map["scr_opt"] = DrawOptions;
  map["scr_hiscr"] = DrawHighScores;
  // The two questions share one drawer and differ only in their layout name and seed, 950 or 951.
  map["scr_clearhiscr"] = [](cairo_t* cr, int, int w, int h) {
    DrawMenuQuestion(cr, "scr_clearhiscr", w, h, 950);
  };
  map["scr_ExitTheGame"] = [](cairo_t* cr, int, int w, int h) {
    DrawMenuQuestion(cr, "scr_ExitTheGame", w, h, 951);
  };
}

void AddMenuLayouts(LayoutMap& map) {
  map["mainback"] = [](const std::string& name) {
    const PictureSize& p = *FindPictureSize(name);
    // the name in the title band, above the gold rule at y 176
    LayoutBuilder b(p.Width, p.Height, Box{0, 0, double(p.Width), 176});
    b.Outlined(Face::Brush, b.FitSize(Face::Brush, 112, "QORVANE", 520), "QORVANE", 500, 132,
               Align::Centre, palette::GoldLight, Hex(0x2a1808), 4);
    return b.Done();
  };
  map["scr_help"] = Help1Layout;
  map["scr_help2"] = Help2Layout;
  map["scr_help3"] = Help3Layout;
  map["scr_help4"] = Help4Layout;
  map["scr_opt"] = OptionsLayout;
  map["scr_hiscr"] = HighScoresLayout;
  // buttons and cursor spots in tile coordinates of each question
  map["scr_clearhiscr"] = [](const std::string& name) {
    // The Yes button spans x 70–150 and the No button x 200–280, with the cursor spots at x
    // 155–181 and x 20–46.
    return QuestionLayout(name, "Keep these high scores?",
                          "Yes \u2013 keep the table.   No \u2013 wipe it clean.",
                          {70, 110, 150, 160}, {200, 115, 280, 155}, {155, 116, 181, 156},
                          {20, 116, 46, 156});
  };
  map["scr_ExitTheGame"] = [](const std::string& name) {
    // Here Yes stands on the right (x 230–310) and No on the left (x 60–140), with cursors 19 px
    // wide at x 190 and x 10.
    return QuestionLayout(name, "Leave the game?", "Do you really want to quit Qorvane?",
                          {230, 115, 310, 165}, {60, 120, 140, 160}, {190, 125, 209, 155},
                          {10, 125, 29, 155});
  };
}

}  // namespace artgen
