/*
 * Composes finished pictures into review screenshots, laid out where the game places them, and
 * encodes each one as a PNG. Stage owns a cairo ARGB32 surface cleared to black. Its Put fetches
 * one pattern surface by picture name and paints it by the game's placement rules. Each scene
 * function is a fixed sequence of Put, Mark and Text calls at set coordinates, so later calls
 * cover earlier ones. DrawScenes runs every scene on a fresh Stage of that scene's size and
 * collects the encoded results by name, in table order.
 */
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
  // Starts fully opaque black, so any area no picture covers reads as black in the PNG.
  Stage(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
    cr_ = cairo_create(surface_);
    SetColor(cr_, palette::Black);
    cairo_paint(cr_);
  }
  // The context is destroyed before the surface it draws on.
  ~Stage() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* Cr() { return cr_; }

  // A scaleY of zero or less makes the vertical scale follow scale; a positive value stretches
  // separately, as the fish in the play scene use 0.3 across by 0.25 down. alpha fades the whole
  // tile.
  void Put(const std::string& name, int pattern, double x, double y, double scale = 1,
           double angleDeg = 0, double alpha = 1, double scaleY = 0) {
    cairo_surface_t* tile = PatternSurface(name, pattern);
    const double w = cairo_image_surface_get_width(tile), h = cairo_image_surface_get_height(tile);
    cairo_save(cr_);
    // The order matters. Translating first and then scaling keeps (x, y) as the tile's on-screen
    // top-left. The rotation then pivots on the tile's own centre (w / 2, h / 2 in unscaled tile
    // units), so a turned tile stays centred where an unturned one would be.
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scaleY > 0 ? scaleY : scale);
    if (angleDeg != 0) {
      cairo_translate(cr_, w / 2, h / 2);
      cairo_rotate(cr_, angleDeg * M_PI / 180);
      cairo_translate(cr_, -w / 2, -h / 2);
    }
    cairo_set_source_surface(cr_, tile, 0, 0);
    // Nearest-neighbour filtering at 2x and above keeps enlarged close-ups blocky and pixel-exact.
    // Smaller scales, such as the half-size minimap, use bilinear filtering instead.
    cairo_pattern_set_filter(cairo_get_source(cr_), scale >= 2 ? CAIRO_FILTER_NEAREST
                                                               : CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    // The surface is released only after restore has dropped it as the source; a fresh one is
    // fetched for each Put.
    cairo_surface_destroy(tile);
  }

  // A thin marker at a point the rules name (gun muzzles and such).
  void Mark(double x, double y) {
    // A magenta cross 8 px across and 1 px wide, drawn in unscaled stage coordinates so it stays
    // thin over enlarged ships.
    cairo_set_line_width(cr_, 1);
    SetColor(cr_, Hex(0xff00ff));
    cairo_move_to(cr_, x - 4, y);
    cairo_line_to(cr_, x + 4, y);
    cairo_move_to(cr_, x, y - 4);
    cairo_line_to(cr_, x, y + 4);
    cairo_stroke(cr_);
  }

  // Reads the surface back as straight RGBA and encodes it. DrawScenes calls this only after the
  // scene has finished drawing.
  std::vector<uint8_t> Png() {
    Image img = FromSurface(surface_);
    return EncodePng(img);
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void Sea(Stage& s) {
  // Two copies of the 1218 x 599 sea, one below the other, cover 1198 rows. x = -209 centres them
  // on an 800-wide view, since (1218 - 800) / 2 = 209.
  for (int k = 0; k <= 1; ++k) s.Put("more", 0, -209, k * 599);
}

void ShipsCloseUp(Stage& s) {
  s.Put("more", 0, 0, 0);
  s.Put("more", 0, 0, 599);
  // Every piece is drawn at three times size. Because Put scales about the top-left, a tile point
  // (mx, my) lands at origin + m * 3, and each Mark sits on that point; for example, the player's
  // (32, 27) lands at (106, 91).
  const double k = 3;
  // The wake starts 100 tile pixels below the player's top, also scaled, and is drawn first at
  // half alpha so the ship covers it.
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
  s.Put("enemypula", 0, 1540, 300, k);
}

// Every pattern of the named pictures, enlarged, in rows on the sea.
void Gallery(Stage& s, const std::vector<std::string>& names, double k, bool onSea = true) {
  // Sea rows at x = 0 and y = 0, 599, 1198 and 1797 reach down 2396 rows, more than any scene
  // height in the table.
  if (onSea)
    for (int y = 0; y < 2000; y += 599) s.Put("more", 0, 0, y);
  double x = 8, y = 8, rowH = 0;
  // Rows wrap against the stage's own width, read back from the cairo target.
  const double width = cairo_image_surface_get_width(cairo_get_target(s.Cr()));
  for (const std::string& name : names) {
    const PictureSize* p = FindPictureSize(name);
    for (int i = 0; i < p->Patterns; ++i) {
      // When the next scaled tile would pass width - 8, a new row starts below the tallest tile so
      // far. For example, in megafort_pieces (k = 2, width 1400) the gates1 tiles are 360 wide and
      // go at x = 8, 376 and 744. The fourth would end at 1472 > 1392, so it opens the second row.
      if (x + p->TileWidth * k > width - 8) {
        x = 8;
        y += rowH + 8;
        rowH = 0;
      }
      s.Put(name, i, x, y, k);
      x += p->TileWidth * k + 8;
      rowH = std::max(rowH, p->TileHeight * k);
    }
    // Adds 16 px more between one picture's last pattern and the next picture's first.
    x += 16;
  }
}

// A shore fort with every piece at its offset, the house at the given stage
// and the palisades at the given damage; and a gun island of each type.
void FortScene(Stage& s, int damage) {
  Sea(s);
  const double fx = 40, fy = 100;
  s.Put("fortback", 0, fx, fy);
  // damage is the pattern index of the house and all four palisade pieces. Each has six patterns,
  // so damage runs from 0 to 5.
  s.Put("forthouse", damage, fx + 120, fy + 140);
  s.Put("zaborup", damage, fx + 160, fy + 105);
  s.Put("zaborright", damage, fx + 185, fy + 175);
  s.Put("zabordown", damage, fx + 85, fy + 205);
  s.Put("zaborleft", damage, fx + 75, fy + 110);
  // Each row is {x offset, y offset, turn in degrees} for one fort cannon; the four face a quarter
  // turn apart.
  const double cannons[4][3] = {{130, 105, -90}, {220, 160, 0}, {160, 240, 90}, {75, 185, 180}};
  for (const auto& c : cannons) s.Put("fortpushki", 0, fx + c[0], fy + c[1], 1, c[2]);
  // Only the last damage stage adds fire above the house.
  if (damage == 5) s.Put("fire", 0, fx + 120 + 20, fy + 140 - 10);
  // gun islands of type 1 and 3
  s.Put("ostrovbok", 0, 300, 20);
  s.Put("fortpushki", 0, 300 + 100, 20 + 120, 1, 90);
  s.Put("ostrovbok", 0, 300, 300);
  for (auto [gx, gy] : {std::pair{60.0, 80.0}, {75.0, 175.0}, {135.0, 126.0}})
    s.Put("fortpushki", 0, 300 + gx, 300 + gy, 1, 90 + gx / 4);
  // The 235-wide panel at x = 565 fills the view out to its right edge at 800.
  s.Put("panel", 0, 565, 0);
}

// A fortress of one stage with every piece at the game's offsets, at one
// damage stage and gate pattern; SX is chosen so the fortress fits the view.
void MegaFortScene(Stage& s, int level, int stage, int gate) {
  // Holds per-level x positions: the two halves, the big guns on each side, the small guns with
  // their shared y, the minimap and the arrow. Level 1's list of small guns is empty.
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
  // level must be 1 to 4. It indexes kLayouts, gives the digit in the side picture names and picks
  // the minimap pattern level - 1.
  const Layout& l = kLayouts[level - 1];
  const double sx = -100, by = 120;
  Sea(s);
  const std::string n = std::to_string(level);
  s.Put("minimap", level - 1, sx + l.MapX, by + 50, 0.5);
  // stage picks one of the six damage patterns of each side picture.
  s.Put("megafortleftside" + n, stage, sx + l.LeftX, by);
  s.Put("megafortrightside" + n, stage, sx + l.RightX, by);
  // The draw order layers the gateway: the arch, then the gates, then (for gate pattern 3) the
  // player and the faded arrow, and arcup last on top of them.
  s.Put("arc1", 0, sx + 462, by + 115);
  s.Put("gates1", gate, sx + 447, by + 173);
  if (gate == 3) {
    s.Put("player", 0, sx + 487, by + 140);
    s.Put("arrow", 0, sx + l.ArrowX, by + 270, 1, 0, 0.7);
  }
  s.Put("arcup", 0, sx + 467, by + 124);
  // Gun damage follows the fort's stage: stages 0 to 2 use pattern 0, stages 3 and 4 use pattern
  // 1, and stage 5 uses pattern 2.
  const int gunStage = stage == 5 ? 2 : stage >= 3 ? 1 : 0;
  for (double x : l.BigLeft) s.Put("megafortgunleft", gunStage, sx + x, by + 170);
  for (double x : l.BigRight) s.Put("megafortgunright", gunStage, sx + x, by + 170);
  // Small guns left of x = 537 turn 20 degrees and the rest turn -20.
  for (double x : l.Small) s.Put("fortminigun", gunStage, sx + x, by + l.SmallY, 1, x < 537 ? 20 : -20);
  if (stage >= 3) s.Put("fire", 0, sx + l.LeftX + 80, by + 160);
}

// The cursor tile is 64 wide, so the scale is w / 64; w = 38 gives 0.59375.
void Cursor(Stage& s, double x, double y, double w) { s.Put("cursor", 0, x, y, w / 64.0); }

void MainMenu(Stage& s) {
  s.Put("mainback", 0, 0, 0);
  const struct {
    const char* Name;
    double X, Y, CursorX, CursorY;
  } buttons[] = {{"b_stgame", 335, 200, 575, 193}, {"b_opt", 355, 260, 555, 254},
                 {"b_hiscr", 320, 320, 595, 315},  {"b_help", 395, 380, 515, 376},
                 {"b_visit", 305, 440, 607, 437},  {"b_exit", 400, 500, 510, 498}};
  // Each button row also carries the spot where the cursor would sit beside it, but only the first
  // button's cursor is drawn.
  for (const auto& b : buttons) s.Put(b.Name, 0, b.X, b.Y);
  Cursor(s, buttons[0].CursorX, buttons[0].CursorY, 38);
}

void OptionsScreen(Stage& s) {
  s.Put("mainback", 0, 0, 0);
  s.Put("scr_opt", 0, 250, 220);
  // Index 1 or 0 picks one of the two tiles stacked in each two-pattern button sheet.
  s.Put("b_on", 1, 580, 302);
  s.Put("b_off", 1, 580, 352);
  s.Put("b_on", 1, 580, 402);
  s.Put("Edit", 0, 430, 452);
  s.Put("b_apply", 1, 275, 520);
  s.Put("b_cancel", 0, 480, 520);
  Cursor(s, 530, 305, 26);
  Cursor(s, 340, 518, 19);
}

void HighScoreScreen(Stage& s, bool question) {
  s.Put("mainback", 0, 0, 0);
  if (question) {
    s.Put("scr_clearhiscr", 0, 310, 284);
    s.Put("b_yes", 1, 380, 394);
    s.Put("b_no", 0, 510, 399);
    Cursor(s, 465, 400, 26);
  }
  s.Put("scr_hiscr", 0, 260, 190);
  if (!question) {
    SelectFace(s.Cr(), Face::Arial, 16);
    for (int i = 0; i < 10; ++i) {
      // Ten rows, 20 px apart from y = 287. The sample scores fall by 7300 a row, from 99000 down
      // to 33300.
      const double y = 271 + 20 * i + 16;
      Text(s.Cr(), std::to_string(i + 1), 300, y, Align::Centre, Hex(0x101010));
      Text(s.Cr(), "Captain Flint", 480, y, Align::Centre, Hex(0x101010));
      Text(s.Cr(), std::to_string(99000 - i * 7300), 680, y, Align::Centre, Hex(0x101010));
    }
  }
  s.Put("b_clrhiscr", 0, 330, 495);
  s.Put("b_viewwhiscr", 0, 290, 520);
  s.Put("b_back", 1, 390, 545);
}

void HelpScreen(Stage& s, const char* page) {
  s.Put("mainback", 0, 0, 0);
  s.Put(page, 0, 300, 200);
  s.Put("b_prev", 0, 305, 490);
  s.Put("b_next", 1, 540, 490);
  s.Put("b_back", 0, 305, 530);
  Cursor(s, 520, 486, 19);
}

void ExitScreen(Stage& s) {
  s.Put("mainback", 0, 0, 0);
  s.Put("scr_ExitTheGame", 0, 310, 270);
  s.Put("b_no", 0, 370, 390);
  s.Put("b_yes", 1, 540, 385);
  Cursor(s, 500, 395, 19);
}

// The play scene: sea, a fort, islands, mines, enemies, the player with its
// wake and flashes, the prize indicator, the panel and the health bar.
void PlayScene(Stage& s) {
  Sea(s);
  s.Put("ostrovbok", 0, 330, -60);
  s.Put("fortpushki", 0, 430, 60, 1, 110);
  s.Put("ostrov", 0, 40, 40);
  s.Put("bomb", 7, 250, 260);
  s.Put("bomb", 3, 120, 330, 1, 0, 0.5);
  // Each wake is placed at the ship's half width minus half the 100-wide wake tile: enemyship1
  // (132 wide) gives 80 + 66 - 50, and enemyship2 (106 wide) gives 450 + 53 - 50. Each wake is
  // turned 180 degrees and drawn at alpha 50/255 before its ship.
  s.Put("shleif", 0, 80 + 66 - 50, 150 - 40, 1, 180, 50 / 255.0);
  s.Put("enemyship1", 0, 80, 150);
  s.Put("shootfire", 1, 80 + 79, 150 + 110, 1, 180);
  s.Put("enemypula", 0, 80 + 32, 150 + 140);
  s.Put("shleif", 1, 450 + 53 - 50, 260 - 40, 1, 180, 50 / 255.0);
  s.Put("enemyship2", 0, 450, 260);
  s.Put("boat", 0, 360, 200);
  s.Put("money", 0, 300, 400);
  s.Put("heart", 0, 340, 420);
  s.Put("priz2", 0, 180, 420);
  s.Put("exploidsmall", 2, 230, 300);
  s.Put("shleif", 2, 240, 430 + 100, 1, 0, 50 / 255.0);
  s.Put("player", 0, 240, 430);
  // The 32-high flash tiles end 18 px below the player's top edge, so y = 430 + 18 - 32.
  s.Put("shootfire", 1, 240 + 23, 430 + 18 - 32);
  s.Put("shootfire", 1, 240 + 59, 430 + 18 - 32);
  s.Put("playerpula2", 0, 240 + 23, 430 - 60);
  s.Put("playerpula2", 0, 240 + 59, 430 - 60);
  s.Put("ptitsa", 2, 500, 400);
  s.Put("fish", 0, 60, 500, 0.3, 0, 0.6, 0.25);
  s.Put("priz1", 0, 15, 515);
  s.Put("panel", 0, 565, 0);
  s.Put("blood", 0, 647, 224);
  // The panel figures and the level banner are set as text. Each SelectFace applies to the Text
  // calls that follow it.
  SelectFace(s.Cr(), Face::Brush, 24);
  Text(s.Cr(), "3", 715, 86, Align::Centre, palette::Black);
  Text(s.Cr(), "1234567", 715, 172, Align::Centre, palette::Black);
  Text(s.Cr(), "3", 737, 338, Align::Left, palette::Black);
  SelectFace(s.Cr(), Face::Arial, 16);
  Text(s.Cr(), "10", 45, 575, Align::Centre, palette::Black);
  SelectFace(s.Cr(), Face::Brush, 35);
  Text(s.Cr(), "Level 3", 250, 295, Align::Left, palette::White);
}

void DialogScene(Stage& s, const char* dialog, bool buttons) {
  // Each dialog scene draws the whole play scene first and lays its dialog at (25, 75) over it.
  PlayScene(s);
  s.Put(dialog, 0, 25, 75);
  if (buttons) {
    s.Put("b_no1", 0, 95, 330);
    s.Put("b_yes1", 1, 230, 330);
    Cursor(s, 187, 342, 19);
  }
}

void NameEntryScene(Stage& s) {
  PlayScene(s);
  s.Put("scr_youlose", 0, 25, 75);
  s.Put("editname", 0, 95, 351);
  SelectFace(s.Cr(), Face::Brush, 24);
  // x = 25 + 230 is the middle of the 460-wide scr_youlose dialog. The score sits 102 + 24 below
  // the dialog's top.
  Text(s.Cr(), "48250", 25 + 230, 75 + 102 + 24, Align::Centre, palette::Black);
}

void StageCompleteScene(Stage& s) {
  PlayScene(s);
  s.Put("scr_stagecompl", 0, 25, 75);
  // The four minimap patterns form a 2 by 2 grid at full size, exactly one 116 x 114 tile apart.
  const double spots[4][2] = {{106, 257}, {222, 257}, {106, 371}, {222, 371}};
  for (int i = 0; i < 4; ++i) s.Put("minimap", i, spots[i][0], spots[i][1]);
}

void WorldMapScene(Stage& s) {
  s.Put("worldmap", 0, 0, 0);
  s.Put("way1", 0, 87, 255);
  s.Put("way2", 0, 300, 137);
  s.Put("way3", 0, 654, 198);
  for (auto [x, y] : {std::pair{215.0, 380.0}, {180.0, 160.0}, {518.0, 115.0}}) s.Put("ikes", 0, x, y);
}

void SplashScene(Stage& s) { s.Put("logo", 0, 220, 170); }

// Draw is a std::function, so table rows can hold plain scene functions or lambdas that fix extra
// arguments.
struct SceneMaker {
  const char* Name;
  int Width, Height;
  std::function<void(Stage&)> Draw;
};

}  // namespace

// Scenes are drawn one at a time in table order. Each gets its own Stage of the listed size, freed
// when its loop iteration ends.
std::vector<Scene> DrawScenes() {
  const std::vector<SceneMaker> makers = {
      {"ships_closeup", 1600, 1000, ShipsCloseUp},
      {"play", 800, 600, PlayScene},
      {"splash", 800, 600, SplashScene},
      {"main_menu", 800, 600, MainMenu},
      {"options", 800, 600, OptionsScreen},
      {"high_scores", 800, 600, [](Stage& s) { HighScoreScreen(s, false); }},
      {"clear_scores", 800, 600, [](Stage& s) { HighScoreScreen(s, true); }},
      {"help1", 800, 600, [](Stage& s) { HelpScreen(s, "scr_help"); }},
      {"help2", 800, 600, [](Stage& s) { HelpScreen(s, "scr_help2"); }},
      {"help3", 800, 600, [](Stage& s) { HelpScreen(s, "scr_help3"); }},
      {"help4", 800, 600, [](Stage& s) { HelpScreen(s, "scr_help4"); }},
      {"exit_question", 800, 600, ExitScreen},
      {"ingame_exit", 800, 600, [](Stage& s) { DialogScene(s, "scr_exitgame", true); }},
      {"game_over", 800, 600, [](Stage& s) { DialogScene(s, "scr_gameover", false); }},
      {"name_entry", 800, 600, NameEntryScene},
      {"send_score", 800, 600, [](Stage& s) { DialogScene(s, "scr_send", true); }},
      {"level_complete", 800, 600, [](Stage& s) { DialogScene(s, "scr_levcompl", false); }},
      {"stage_complete", 800, 600, StageCompleteScene},
      {"world_map", 800, 600, WorldMapScene},
      {"game_complete", 800, 600, [](Stage& s) {
         // The end scene reuses the scr_youlose dialog and the name field over the end picture.
         s.Put("gamecompl", 0, 0, 0);
         s.Put("scr_youlose", 0, 110, 100);
         s.Put("editname", 0, 180, 376);
       }},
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
    // A scene that throws a std::exception is reported on stderr and left out of the result while
    // the rest still run, so the result can be shorter than the table.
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
