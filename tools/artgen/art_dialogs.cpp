// The dialogs shown over the play scene: exit question, game over, name
// entry, sending the score, level and stage complete.
#include <cmath>
#include <string>

#include "tools/artgen/drawers.h"
#include "tools/artgen/menu_kit.h"
#include "tools/artgen/paint.h"

namespace artgen {

namespace {

void Caption(cairo_t* cr, const std::string& text, double cx, double baseline) {
  SelectFace(cr, Face::Brush, 16);
  Text(cr, text, cx, baseline, Align::Centre, palette::Ink);
}

void Body(cairo_t* cr, const std::string& text, double y, double size, double width = 400) {
  SelectFace(cr, Face::Arial, size);
  // centred, word-wrapped lines
  std::string line, word;
  std::string rest = text + " ";
  double baseline = y;
  size_t pos = 0;
  while ((pos = rest.find(' ')) != std::string::npos) {
    word = rest.substr(0, pos);
    rest.erase(0, pos + 1);
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(cr, candidate) > width) {
      Text(cr, line, 230, baseline, Align::Centre, palette::Ink);
      baseline += size * 1.3;
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) Text(cr, line, 230, baseline, Align::Centre, palette::Ink);
}

void DrawExitQuestion(cairo_t* cr, int, int w, int h) {
  FramedSheet(cr, 0, 0, w, h, 960);
  Title(cr, "Continue the voyage?", w / 2.0, 70, 34);
  Body(cr, "Yes \u2013 back to the battle.", 130, 17);
  Body(cr, "No \u2013 abandon this game and return to the main menu; its score is lost.", 165, 16, 380);
  Caption(cr, "main menu", 110, 326);
  Caption(cr, "sail on", 245, 326);
}

void DrawGameOver(cairo_t* cr, int, int w, int h) {
  FramedSheet(cr, 0, 0, w, h, 961);
  FitText(cr, Face::Brush, 76, "GAME OVER", w - 44);
  OutlinedText(cr, "GAME OVER", w / 2.0, 140, Align::Centre, palette::RedInk, palette::Ink, 1.5);
  // a sinking mast in the waves
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::Ink);
  for (int i = 0; i < 5; ++i) {
    const double x = 150 + i * 32;
    cairo_move_to(cr, x, 262);
    cairo_curve_to(cr, x + 8, 254, x + 16, 254, x + 32, 262);
  }
  cairo_stroke(cr);
  cairo_move_to(cr, 230, 258);
  cairo_line_to(cr, 236, 206);
  cairo_move_to(cr, 216, 226);
  cairo_line_to(cr, 252, 222);
  cairo_stroke(cr);
  Body(cr, "Your ship has gone down to Davy Jones' locker.", 200, 18, 420);
}

void DrawNameEntry(cairo_t* cr, int, int w, int h) {
  // a thin frame: the last line sits close to the bottom edge
  FramedSheet(cr, 0, 0, w, h, 962, 3);
  Title(cr, "Your score is", w / 2.0, 84, 32);
  // the game writes the score here on the plain parchment [110-350 x 98-140]
  Title(cr, "Enter your name, Captain:", w / 2.0, 264, 26);
  SelectFace(cr, Face::Arial, 12);
  Text(cr, "\u2026then press Enter", w / 2.0, 332, Align::Centre, palette::Ink);
}

void DrawSendQuestion(cairo_t* cr, int, int w, int h) {
  FramedSheet(cr, 0, 0, w, h, 963);
  SelectFace(cr, Face::Brush, 28);
  Text(cr, "Send your score to the", w / 2.0, 80, Align::Centre, palette::Ink);
  Text(cr, "world high-score table?", w / 2.0, 118, Align::Centre, palette::Ink);
  Body(cr, "Your name and score are sent over the internet.", 180, 14);
  Caption(cr, "don't send", 110, 326);
  Caption(cr, "send", 245, 326);
}

void DrawLevelComplete(cairo_t* cr, int, int w, int h) {
  FramedSheet(cr, 0, 0, w, h, 964);
  FitText(cr, Face::Brush, 54, "LEVEL COMPLETE!", w - 44);
  OutlinedText(cr, "LEVEL COMPLETE!", w / 2.0, 82, Align::Centre, palette::GoldLight, palette::Ink,
               2);
  Title(cr, "Well sailed, Captain!", w / 2.0, 130, 28);
}

void DrawStageComplete(cairo_t* cr, int, int w, int h) {
  FramedSheet(cr, 0, 0, w, h, 965);
  FitText(cr, Face::Brush, 54, "STAGE COMPLETE!", w - 44);
  OutlinedText(cr, "STAGE COMPLETE!", w / 2.0, 64, Align::Centre, palette::GoldLight, palette::Ink,
               2);
  SelectFace(cr, Face::Brush, 24);
  Text(cr, "The fortress has fallen \u2013", w / 2.0, 112, Align::Centre, palette::Ink);
  Text(cr, "a piece of the treasure map is yours!", w / 2.0, 146, Align::Centre, palette::Ink);
  // the empty frame where the map pieces fade in
  Recess(cr, 81, 182, 232, 228, Darker(palette::ParchmentDark, 0.08));
  // compass rose and quill beside it
  CompassRose(cr, 388, 250, 44, palette::Ink);
  cairo_save(cr);
  cairo_translate(cr, 388, 350);
  cairo_rotate(cr, -0.6);
  cairo_move_to(cr, 0, -48);
  cairo_curve_to(cr, 14, -30, 12, 10, 2, 40);
  cairo_line_to(cr, -2, 40);
  cairo_curve_to(cr, -12, 10, -14, -30, 0, -48);
  cairo_close_path(cr);
  SetColor(cr, palette::White);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetColor(cr, palette::Ink);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, -44);
  cairo_line_to(cr, 0, 50);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void AddDialogDrawers(DrawerMap& map) {
  map["scr_exitgame"] = DrawExitQuestion;
  map["scr_gameover"] = DrawGameOver;
  map["scr_youlose"] = DrawNameEntry;
  map["scr_send"] = DrawSendQuestion;
  map["scr_levcompl"] = DrawLevelComplete;
  map["scr_stagecompl"] = DrawStageComplete;
}

}  // namespace artgen
