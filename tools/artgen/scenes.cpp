#include "tools/artgen/scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>

#include "tools/artgen/paint.h"
#include "tools/artgen/picture.h"
#include "tools/artgen/png_encode.h"

namespace artgen {

namespace {

// A screen to put pictures on, the way the game draws its sprites: top-left
// at (x, y), scaled about the top-left, turned about the tile centre.
class Stage {
 public:
  Stage(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
    cr_ = cairo_create(surface_);
    SetColor(cr_, palette::Black);
    cairo_paint(cr_);
  }
  ~Stage() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* Cr() { return cr_; }

  void Put(const std::string& name, int pattern, double x, double y, double scale = 1,
           double angleDeg = 0, double alpha = 1, double scaleY = 0) {
    cairo_surface_t* tile = PatternSurface(name, pattern);
    const double w = cairo_image_surface_get_width(tile), h = cairo_image_surface_get_height(tile);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scaleY > 0 ? scaleY : scale);
    if (angleDeg != 0) {
      cairo_translate(cr_, w / 2, h / 2);
      cairo_rotate(cr_, angleDeg * M_PI / 180);
      cairo_translate(cr_, -w / 2, -h / 2);
    }
    cairo_set_source_surface(cr_, tile, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), scale >= 2 ? CAIRO_FILTER_NEAREST
                                                               : CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    cairo_surface_destroy(tile);
  }

  // A thin marker at a point the rules name (gun muzzles and such).
  void Mark(double x, double y) {
    cairo_set_line_width(cr_, 1);
    SetColor(cr_, Hex(0xff00ff));
    cairo_move_to(cr_, x - 4, y);
    cairo_line_to(cr_, x + 4, y);
    cairo_move_to(cr_, x, y - 4);
    cairo_line_to(cr_, x, y + 4);
    cairo_stroke(cr_);
  }

  std::vector<uint8_t> Png() {
    Image img = FromSurface(surface_);
    return EncodePng(img);
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void Sea(Stage& s) {
  for (int k = 0; k <= 1; ++k) s.Put("more", 0, -209, k * 599);
}

void ShipsCloseUp(Stage& s) {
  s.Put("more", 0, 0, 0);
  s.Put("more", 0, 0, 599);
  const double k = 3;
  s.Put("shleif", 0, 10, 10 + 100 * k, k, 0, 0.5);
  s.Put("player", 0, 10, 10, k);
  for (double mx : {32.0, 68.0}) s.Mark(10 + mx * k, 10 + 27 * k);
  s.Put("enemyship1", 0, 320, 10, k);
  for (auto [mx, my] : {std::pair{91.0, 121.0}, {41.0, 121.0}}) s.Mark(320 + mx * k, 10 + my * k);
  s.Put("enemyship2", 0, 730, 10, k);
  for (auto [mx, my] : {std::pair{76.0, 103.0}, {66.0, 119.0}, {41.0, 119.0}, {29.0, 103.0}})
    s.Mark(730 + mx * k, 10 + my * k);
  s.Put("enemyship3", 0, 1060, 10, k);
  for (auto [mx, my] : {std::pair{74.0, 147.0}, {36.0, 147.0}}) s.Mark(1060 + mx * k, 10 + my * k);
  s.Put("boat", 0, 1400, 10, k);
  s.Put("playerpula", 0, 1400, 300, k);
  s.Put("playerpula2", 0, 1470, 300, k);
}

// Every pattern of the named pictures, enlarged, in rows on the sea.
void Gallery(Stage& s, const std::vector<std::string>& names, double k, bool onSea = true) {
  if (onSea)
    for (int y = 0; y < 2000; y += 599) s.Put("more", 0, 0, y);
  double x = 8, y = 8, rowH = 0;
  const double width = cairo_image_surface_get_width(cairo_get_target(s.Cr()));
  for (const std::string& name : names) {
    const PictureSize* p = FindPictureSize(name);
    for (int i = 0; i < p->Patterns; ++i) {
      if (x + p->TileWidth * k > width - 8) {
        x = 8;
        y += rowH + 8;
        rowH = 0;
      }
      s.Put(name, i, x, y, k);
      x += p->TileWidth * k + 8;
      rowH = std::max(rowH, p->TileHeight * k);
    }
    x += 16;
  }
}

// A shore fort with every piece at its offset, the house at the given stage
// and the palisades at the given damage; and a gun island of each type.
void FortScene(Stage& s, int damage) {
  Sea(s);
  const double fx = 40, fy = 100;
  s.Put("fortback", 0, fx, fy);
  s.Put("forthouse", damage, fx + 120, fy + 140);
  s.Put("zaborup", damage, fx + 160, fy + 105);
  s.Put("zaborright", damage, fx + 185, fy + 175);
  s.Put("zabordown", damage, fx + 85, fy + 205);
  s.Put("zaborleft", damage, fx + 75, fy + 110);
  const double cannons[4][3] = {{130, 105, -90}, {220, 160, 0}, {160, 240, 90}, {75, 185, 180}};
  for (const auto& c : cannons) s.Put("fortpushki", 0, fx + c[0], fy + c[1], 1, c[2]);
  if (damage == 5) s.Put("fire", 0, fx + 120 + 20, fy + 140 - 10);
  // gun islands of type 1 and 3
  s.Put("ostrovbok", 0, 300, 20);
  s.Put("fortpushki", 0, 300 + 100, 20 + 120, 1, 90);
  s.Put("ostrovbok", 0, 300, 300);
  for (auto [gx, gy] : {std::pair{60.0, 80.0}, {75.0, 175.0}, {135.0, 126.0}})
    s.Put("fortpushki", 0, 300 + gx, 300 + gy, 1, 90 + gx / 4);
  s.Put("panel", 0, 565, 0);
}

// A fortress of one stage with every piece at the game's offsets, at one
// damage stage and gate pattern; SX is chosen so the fortress fits the view.
void MegaFortScene(Stage& s, int level, int stage, int gate) {
  struct Layout {
    double LeftX, RightX;
    std::vector<double> BigLeft, BigRight, Small;
    double SmallY, MapX, ArrowX;
  };
  static const Layout kLayouts[4] = {
      {150, 570, {340, 410}, {620, 690}, {}, 0, 500, 500},
      {133, 565, {387, 425}, {605, 643}, {285, 335, 715, 765}, 180, 510, 499},
      {135, 575, {285, 340, 395}, {635, 690, 745}, {325, 390, 650, 715}, 80, 495, 513},
      {145, 570, {285, 340, 395}, {635, 690, 745}, {275, 345, 410, 640, 705, 775}, 120, 510, 500},
  };
  const Layout& l = kLayouts[level - 1];
  const double sx = -100, by = 120;
  Sea(s);
  const std::string n = std::to_string(level);
  s.Put("minimap", level - 1, sx + l.MapX, by + 50, 0.5);
  s.Put("megafortleftside" + n, stage, sx + l.LeftX, by);
  s.Put("megafortrightside" + n, stage, sx + l.RightX, by);
  s.Put("arc1", 0, sx + 462, by + 115);
  s.Put("gates1", gate, sx + 447, by + 173);
  if (gate == 3) {
    s.Put("player", 0, sx + 487, by + 140);
    s.Put("arrow", 0, sx + l.ArrowX, by + 270, 1, 0, 0.7);
  }
  s.Put("arcup", 0, sx + 467, by + 124);
  const int gunStage = stage == 5 ? 2 : stage >= 3 ? 1 : 0;
  for (double x : l.BigLeft) s.Put("megafortgunleft", gunStage, sx + x, by + 170);
  for (double x : l.BigRight) s.Put("megafortgunright", gunStage, sx + x, by + 170);
  for (double x : l.Small) s.Put("fortminigun", gunStage, sx + x, by + l.SmallY, 1, x < 537 ? 20 : -20);
  if (stage >= 3) s.Put("fire", 0, sx + l.LeftX + 80, by + 160);
}

struct SceneMaker {
  const char* Name;
  int Width, Height;
  std::function<void(Stage&)> Draw;
};

}  // namespace

std::vector<Scene> DrawScenes() {
  const std::vector<SceneMaker> makers = {
      {"ships_closeup", 1600, 1000, ShipsCloseUp},
      {"megafort1", 1100, 600, [](Stage& s) { MegaFortScene(s, 1, 0, 0); }},
      {"megafort2", 1100, 600, [](Stage& s) { MegaFortScene(s, 2, 0, 0); }},
      {"megafort3", 1100, 600, [](Stage& s) { MegaFortScene(s, 3, 0, 0); }},
      {"megafort4", 1100, 600, [](Stage& s) { MegaFortScene(s, 4, 0, 0); }},
      {"megafort1_breached", 1100, 600, [](Stage& s) { MegaFortScene(s, 1, 3, 1); }},
      {"megafort2_ruined", 1100, 600, [](Stage& s) { MegaFortScene(s, 2, 5, 3); }},
      {"megafort_damage", 1500, 1000,
       [](Stage& s) { Gallery(s, {"megafortleftside3", "megafortrightside4"}, 0.7); }},
      {"megafort_pieces", 1400, 700,
       [](Stage& s) {
         Gallery(s, {"gates1", "arc1", "arcup", "arrow", "megafortgunleft", "megafortgunright",
                     "fortminigun"}, 2);
       }},
      {"fort_intact", 800, 600, [](Stage& s) { FortScene(s, 0); }},
      {"fort_damaged", 800, 600, [](Stage& s) { FortScene(s, 3); }},
      {"fort_ruined", 800, 600, [](Stage& s) { FortScene(s, 5); }},
      {"fort_closeup", 1500, 900,
       [](Stage& s) {
         Gallery(s, {"forthouse", "zaborleft", "zaborright", "zaborup", "zabordown", "fortpushki"},
                 2.5);
       }},
      {"items_closeup", 1400, 900,
       [](Stage& s) {
         Gallery(s, {"priz1", "priz2", "priz3", "rom", "heart", "prizlife", "money", "sunduk",
                     "bomb", "ostrov"}, 3);
       }},
      {"effects_closeup", 1400, 1000,
       [](Stage& s) {
         Gallery(s, {"shootfire", "exploidsmall", "fire", "fortsmoke", "ptitsa", "fish", "shleif",
                     "exploid"}, 2);
       }},
  };
  std::vector<Scene> out;
  for (const SceneMaker& m : makers) {
    try {
      Stage stage(m.Width, m.Height);
      m.Draw(stage);
      out.push_back({m.Name, stage.Png()});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "artgen: scene %s skipped: %s\n", m.Name, e.what());
    }
  }
  return out;
}

}  // namespace artgen
