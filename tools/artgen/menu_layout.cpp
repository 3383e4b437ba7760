/*
 * Lays out menu and dialog text and pictures without drawing them, and caches the results.
 * LayoutBuilder keeps a 1x1 scratch surface only for font metrics; each Line, Outlined, Paragraph,
 * Picture or Plain call appends a positioned item with its bounding box to the layout.
 * FindMenuLayout runs a registered maker once per name and keeps the result, and PaintLayout later
 * draws a finished layout, pictures first and texts on top.
 */
#include "tools/artgen/menu_layout.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <sstream>

#include "tools/artgen/picture.h"
#include "tools/artgen/picture_table.h"

namespace artgen {

LayoutBuilder::LayoutBuilder(double width, double height, double border)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      cr_(cairo_create(surface_)) {
  // the sheet's inner edge line is 1.5 px wide and lies on the border; on a
  // thin frame the lettering still keeps the margin of a full one, or a line
  // sits squeezed against the sheet's edge
  const double in = std::max(border, kFullFrameBorder) + 2;
  // Boxes are corner pairs {x0, y0, x1, y1}, so Inner is the sheet shrunk by in on every side.
  layout_.Inner = {in, in, width - in, height - in};
  // corner studs (or, on a thin frame, the rounded corners)
  const double c = border >= 5 ? 16 : border + 3;
  layout_.Plain.push_back({"top-left corner", {border, border, c, c}});
  layout_.Plain.push_back({"top-right corner", {width - c, border, width - border, c}});
  layout_.Plain.push_back({"bottom-left corner", {border, height - c, c, height - border}});
  layout_.Plain.push_back(
      {"bottom-right corner", {width - c, height - c, width - border, height - border}});
}

LayoutBuilder::LayoutBuilder(double width, double height, Box inner)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      cr_(cairo_create(surface_)) {
  // With an explicit inner box, no corner areas are recorded.
  layout_.Inner = inner;
}

LayoutBuilder::~LayoutBuilder() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

double LayoutBuilder::FitSize(Face face, double size, const std::string& text, double maxWidth) {
  return FitText(cr_, face, size, text, maxWidth);
}

double LayoutBuilder::Advance(Face face, double size, const std::string& text) {
  SelectFace(cr_, face, size);
  return TextWidth(cr_, text);
}

void LayoutBuilder::Add(LaidText t) {
  SelectFace(cr_, t.TextFace, t.Size);
  const double w = TextWidth(cr_, t.Text);
  // The left edge comes from the anchor: a centred 60 px wide text at X = 100 starts at 70.
  const double left = t.Anchor == Align::Left ? t.X : t.Anchor == Align::Centre ? t.X - w / 2 : t.X - w;
  cairo_text_extents_t e;
  cairo_text_extents(cr_, t.Text.c_str(), &e);
  const double o = t.Outline;
  // The ink box is the glyph extents placed at that left edge and baseline, grown by the outline
  // width on every side.
  t.Ink = {left + e.x_bearing - o, t.Baseline + e.y_bearing - o, left + e.x_bearing + e.width + o,
           t.Baseline + e.y_bearing + e.height + o};
  layout_.Texts.push_back(std::move(t));
}

LaidText LayoutBuilder::Text(Face face, double size, const std::string& text, double x,
                             double baseline, Align align, Rgb color) {
  // Only builds the record; nothing is measured or added until Add.
  LaidText t;
  t.Text = text;
  t.TextFace = face;
  t.Size = size;
  t.X = x;
  t.Baseline = baseline;
  t.Anchor = align;
  t.Color = color;
  return t;
}

void LayoutBuilder::Line(Face face, double size, const std::string& text, double x,
                         double baseline, Align align, Rgb color) {
  Add(Text(face, size, text, x, baseline, align, color));
}

void LayoutBuilder::Outlined(Face face, double size, const std::string& text, double x,
                             double baseline, Align align, Rgb fill, Rgb outline,
                             double outlineWidth) {
  LaidText t = Text(face, size, text, x, baseline, align, fill);
  t.Outline = outlineWidth;
  t.OutlineColor = outline;
  Add(std::move(t));
}

double LayoutBuilder::Paragraph(Face face, double size, const std::string& text, double x,
                                double baseline, double width, double lineHeight, Align align,
                                Rgb color) {
  SelectFace(cr_, face, size);
  std::istringstream words(text);
  std::string word, line;
  std::vector<std::string> lines;
  // Greedy wrap: a word joins the line unless that makes the line wider than width, and a word
  // wider than width still gets a line of its own.
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(cr_, candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  for (const std::string& l : lines) {
    Line(face, size, l, x, baseline, align, color);
    baseline += lineHeight;
  }
  // Returns the baseline below the last line, where the next text would go; text with no words
  // returns the baseline unchanged.
  return baseline;
}

void LayoutBuilder::Picture(const std::string& name, double x, double y, double scale) {
  const PictureSize* size = FindPictureSize(name);
  // The box covers one tile (one pattern) times scale, not the whole picture.
  layout_.Pictures.push_back(
      {name, x, y, scale, {x, y, x + size->TileWidth * scale, y + size->TileHeight * scale}});
}

void LayoutBuilder::Plain(const std::string& what, Box area) {
  layout_.Plain.push_back({what, area});
}

namespace {

struct Layouts {
  LayoutMap Makers;
  // unique_ptr keeps each layout at a fixed address, so returned pointers survive later
  // insertions.
  std::map<std::string, std::unique_ptr<MenuLayout>> Made;
  std::mutex Lock;
  Layouts() {
    AddMenuLayouts(Makers);
    AddDialogLayouts(Makers);
    AddMapLayouts(Makers);
  }
};

Layouts& TheLayouts() {
  static Layouts layouts;
  return layouts;
}

}  // namespace

const MenuLayout* FindMenuLayout(const std::string& name) {
  Layouts& all = TheLayouts();
  // The lock spans the maker call, so each name is built only once even with concurrent callers.
  std::lock_guard<std::mutex> hold(all.Lock);
  auto made = all.Made.find(name);
  if (made != all.Made.end()) return made->second.get();
  auto maker = all.Makers.find(name);
  if (maker == all.Makers.end()) return nullptr;
  // The maker receives the name it is registered under, and its MenuLayout is moved into the
  // cache.
  auto layout = std::make_unique<MenuLayout>(maker->second(name));
  return all.Made.emplace(name, std::move(layout)).first->second.get();
}

std::vector<std::string> MenuLayoutNames() {
  std::vector<std::string> names;
  for (const auto& m : TheLayouts().Makers) names.push_back(m.first);
  return names;
}

void PaintLayout(cairo_t* cr, const MenuLayout& layout) {
  for (const LaidPicture& p : layout.Pictures) {
    // Each picture is drawn from its pattern 0 with the BEST filter for scaling.
    cairo_surface_t* pic = PatternSurface(p.Name, 0);
    cairo_save(cr);
    cairo_translate(cr, p.X, p.Y);
    cairo_scale(cr, p.Scale, p.Scale);
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic);
  }
  for (const LaidText& t : layout.Texts) {
    SelectFace(cr, t.TextFace, t.Size);
    if (t.Outline > 0)
      OutlinedText(cr, t.Text, t.X, t.Baseline, t.Anchor, t.Color, t.OutlineColor, t.Outline);
    else
      Text(cr, t.Text, t.X, t.Baseline, t.Anchor, t.Color);
  }
}

}  // namespace artgen
