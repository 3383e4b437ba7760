#pragma once
// The lettering of the menu and dialog pictures as data: every line of text
// with its face, place and inked box, the small pictures set among the text,
// the frame's inner area all of it keeps to, and the spots the game covers
// with its own buttons, fields and writing. The drawers paint from it and the
// tests check it, so a line that runs over its frame or over another line is
// caught before anyone sees it.
#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"

namespace artgen {

struct Box {
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Inside(const Box& outer) const {
    return X0 >= outer.X0 && Y0 >= outer.Y0 && X1 <= outer.X1 && Y1 <= outer.Y1;
  }
  bool Overlaps(const Box& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
};

// One line of lettering.
struct LaidText {
  std::string Text;
  Face TextFace = Face::Arial;
  double Size = 12;
  double X = 0, Baseline = 0;  // the anchor point, as Align says
  Align Anchor = Align::Left;
  Rgb Color = palette::Ink;
  double Outline = 0;  // outline width; 0 = plain ink
  Rgb OutlineColor = palette::Ink;
  Box Ink;  // what the line inks, outline included
};

// Another picture shown small among the text (the prizes on a help page).
struct LaidPicture {
  std::string Name;
  double X = 0, Y = 0, Scale = 1;  // top-left and scale of its first pattern
  Box Area;
};

// A spot that must stay free of lettering: the frame's corner studs, and
// where the game puts its buttons, fields, cursor and its own writing.
struct KeptPlain {
  std::string What;
  Box Area;
};

struct MenuLayout {
  Box Inner;  // inside the frame
  std::vector<LaidText> Texts;
  std::vector<LaidPicture> Pictures;
  std::vector<KeptPlain> Plain;
};

// Lays lines out with the real font metrics (on a scratch surface of the
// same kind the pictures are drawn on).
class LayoutBuilder {
 public:
  // A picture on a framed sheet (menu_kit's FramedSheet) of this size and border.
  LayoutBuilder(double width, double height, double border);
  // A picture without a sheet: the lettering keeps to `inner`.
  LayoutBuilder(double width, double height, Box inner);
  LayoutBuilder(const LayoutBuilder&) = delete;
  LayoutBuilder& operator=(const LayoutBuilder&) = delete;
  ~LayoutBuilder();

  double Width() const { return width_; }
  double Height() const { return height_; }
  // The largest size up to `size` at which the text fits maxWidth.
  double FitSize(Face face, double size, const std::string& text, double maxWidth);
  double Advance(Face face, double size, const std::string& text);
  void Line(Face face, double size, const std::string& text, double x, double baseline,
            Align align, Rgb color = palette::Ink);
  void Outlined(Face face, double size, const std::string& text, double x, double baseline,
                Align align, Rgb fill, Rgb outline, double outlineWidth);
  // Word-wrapped lines no wider than width, anchored at x as align says;
  // returns the baseline after the last line.
  double Paragraph(Face face, double size, const std::string& text, double x, double baseline,
                   double width, double lineHeight, Align align = Align::Left,
                   Rgb color = palette::Ink);
  void Picture(const std::string& name, double x, double y, double scale);
  void Plain(const std::string& what, Box area);
  MenuLayout Done() { return std::move(layout_); }

 private:
  static LaidText Text(Face face, double size, const std::string& text, double x, double baseline,
                       Align align, Rgb color);
  void Add(LaidText t);
  double width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  MenuLayout layout_;
};

using LayoutMaker = std::function<MenuLayout(const std::string& name)>;
using LayoutMap = std::map<std::string, LayoutMaker>;
void AddMenuLayouts(LayoutMap& map);
void AddDialogLayouts(LayoutMap& map);
void AddMapLayouts(LayoutMap& map);

// The border of a sheet with the full wooden frame.
inline constexpr double kFullFrameBorder = 7;

// The layout of a picture, laid out once and kept; nullptr for pictures
// without lettering of their own.
const MenuLayout* FindMenuLayout(const std::string& name);
// Every picture that has one.
std::vector<std::string> MenuLayoutNames();

// Paints the small pictures and then the lettering.
void PaintLayout(cairo_t* cr, const MenuLayout& layout);

// Where the game shows the high-score frame on the main background, and the
// frame's window (tile coordinates), where the clear-scores question shows
// through and the names are written on the background.
inline constexpr double kHighScoresX = 260, kHighScoresY = 190;
inline constexpr Box kScoreWindow = {50, 94, 410, 274};
// The last step of the high-score frame, on its finished texels.
void FadeScoreWindowEdge(Image& img);

}  // namespace artgen
