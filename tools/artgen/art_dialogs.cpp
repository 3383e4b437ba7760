// The dialogs shown over the play scene: exit question, game over, name
// entry, sending the score, level and stage complete.
#include <cmath>
#include <string>

#include "tools/artgen/drawers.h"
#include "tools/artgen/menu_kit.h"
#include "tools/artgen/menu_layout.h"
#include "tools/artgen/paint.h"
#include "tools/artgen/picture_table.h"

namespace artgen {

namespace {

// Centred, word-wrapped lines about the sheet's middle.
double Body(LayoutBuilder& b, const std::string& text, double y, double size, double width = 400) {
  // Line spacing is 1.3 times the size; for example, size 16 gives 20.8. Callers here ignore the
  // returned value.
  return b.Paragraph(Face::Arial, size, text, 230, y, width, size * 1.3, Align::Centre);
}

// Small captions under the two button spots of a question.
void Captions(LayoutBuilder& b, const std::string& no, const std::string& yes) {
  // The captions sit at y 326, below the buttons that end at 305. No is centred at x 110 over its
  // box (70 to 150), and Yes at 245 (205 to 285).
  b.Line(Face::Brush, 16, no, 110, 326, Align::Centre);
  b.Line(Face::Brush, 16, yes, 245, 326, Align::Centre);
  b.Plain("No button", {70, 255, 150, 305});
  b.Plain("Yes button", {205, 255, 285, 305});
  // Each cursor box lies just left of its button: 162 to 181 before Yes at 205, and 25 to 44
  // before No at 70.
  b.Plain("cursor at Yes", {162, 267, 181, 297});
  b.Plain("cursor at No", {25, 267, 44, 297});
}

// The FindPictureSize result is dereferenced without a check, so name must be listed in the
// picture table. The default border of 7 matches DrawPlainSheet's default.
LayoutBuilder SheetOf(const std::string& name, double border = 7) {
  const PictureSize& p = *FindPictureSize(name);
  return LayoutBuilder(p.Width, p.Height, border);
}

MenuLayout ExitQuestionLayout(const std::string& name) {
  LayoutBuilder b = SheetOf(name);
  b.Line(Face::Brush, 34, "Continue the voyage?", 230, 70, Align::Centre);
  Body(b, "Yes \u2013 back to the battle.", 130, 17);
  Body(b, "No \u2013 abandon this game and return to the main menu; its score is lost.", 165, 16, 380);
  Captions(b, "main menu", "sail on");
  return b.Done();
}

MenuLayout GameOverLayout(const std::string& name) {
  LayoutBuilder b = SheetOf(name);
  // The size comes from FitSize, given 76 and the sheet width less 44, which leaves 22 on each
  // side.
  b.Outlined(Face::Brush, b.FitSize(Face::Brush, 76, "GAME OVER", b.Width() - 44), "GAME OVER",
             230, 140, Align::Centre, palette::RedInk, palette::Ink, 1.5);
  Body(b, "Your ship has gone down to Davy Jones' locker.", 200, 18, 420);
  b.Plain("sinking mast", {150, 205, 310, 263});
  return b.Done();
}

void DrawGameOver(cairo_t* cr, int, int w, int h) {
  // The frame and the drawing come first and the layout's text is painted last, so the text lies
  // over the mast.
  FramedSheet(cr, 0, 0, w, h, 961);
  // a sinking mast in the waves
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::Ink);
  // Five arcs, each 32 wide, span x 150 to 310, inside the box that the layout names "sinking
  // mast"; one stroke draws them all.
  for (int i = 0; i < 5; ++i) {
    const double x = 150 + i * 32;
    cairo_move_to(cr, x, 262);
    cairo_curve_to(cr, x + 8, 254, x + 16, 254, x + 32, 262);
  }
  cairo_stroke(cr);
  // The mast leans from the waterline up to y 206, and a yard crosses it.
  cairo_move_to(cr, 230, 258);
  cairo_line_to(cr, 236, 206);
  cairo_move_to(cr, 216, 226);
  cairo_line_to(cr, 252, 222);
  cairo_stroke(cr);
  // The layout is dereferenced, so scr_gameover must be registered in AddDialogLayouts.
  PaintLayout(cr, *FindMenuLayout("scr_gameover"));
}

// a thin frame: the last line sits close to the bottom edge
constexpr double kNameEntryBorder = 3;

MenuLayout NameEntryLayout(const std::string& name) {
  // This sheet is drawn with the same kNameEntryBorder in AddDialogDrawers, so the layout's margin
  // and the painted frame agree.
  LayoutBuilder b = SheetOf(name, kNameEntryBorder);
  b.Line(Face::Brush, 32, "Your score is", 230, 84, Align::Centre);
  b.Plain("score", {110, 98, 350, 140});
  // The game's field leaves no room below it on the sheet: the hint stands
  // between the prompt and the field.
  b.Line(Face::Brush, 26, "Enter your name, Captain:", 230, 234, Align::Centre);
  // The hint at y 262 stays above the name field, whose box starts at 276.
  b.Line(Face::Arial, 13, "\u2026then press Enter", 230, 262, Align::Centre);
  b.Plain("name field", {70, 276, 390, 316});
  return b.Done();
}

MenuLayout SendQuestionLayout(const std::string& name) {
  LayoutBuilder b = SheetOf(name);
  b.Line(Face::Brush, 28, "Send your score to the", 230, 80, Align::Centre);
  b.Line(Face::Brush, 28, "world high-score table?", 230, 118, Align::Centre);
  Body(b, "Your name, your score and the recording of this game are sent over the internet and "
          "published with the score. A game played with the development keys cannot be verified.",
       162, 13);
  Captions(b, "don't send", "send");
  return b.Done();
}

MenuLayout LevelCompleteLayout(const std::string& name) {
  LayoutBuilder b = SheetOf(name);
  b.Outlined(Face::Brush, b.FitSize(Face::Brush, 54, "LEVEL COMPLETE!", b.Width() - 44),
             "LEVEL COMPLETE!", 230, 82, Align::Centre, palette::GoldLight, palette::Ink, 2);
  b.Line(Face::Brush, 28, "Well sailed, Captain!", 230, 130, Align::Centre);
  return b.Done();
}

MenuLayout StageCompleteLayout(const std::string& name) {
  LayoutBuilder b = SheetOf(name);
  b.Outlined(Face::Brush, b.FitSize(Face::Brush, 54, "STAGE COMPLETE!", b.Width() - 44),
             "STAGE COMPLETE!", 230, 64, Align::Centre, palette::GoldLight, palette::Ink, 2);
  b.Line(Face::Brush, 24, "The fortress has fallen \u2013", 230, 112, Align::Centre);
  b.Line(Face::Brush, 24, "a piece of the treasure map is yours!", 230, 146, Align::Centre);
  // These boxes match DrawStageComplete: its recess at 81,182, sized 232 by 228, ends at 313,410,
  // and the rose and quill are centred on x 388, the middle of 330 to 446.
  b.Plain("map frame", {81, 182, 313, 410});
  b.Plain("compass and quill", {330, 190, 446, 410});
  return b.Done();
}

void DrawPlainSheet(cairo_t* cr, const std::string& name, int w, int h, uint32_t seed,
                    double border = 7) {
  // The seed is passed on to FramedSheet; each sheet in AddDialogDrawers gives its own.
  FramedSheet(cr, 0, 0, w, h, seed, border);
  PaintLayout(cr, *FindMenuLayout(name));
}

void DrawStageComplete(cairo_t* cr, int, int w, int h) {
  FramedSheet(cr, 0, 0, w, h, 965);
  // Here the text is painted before the recess and drawings, so these cover any text that overlaps
  // them.
  PaintLayout(cr, *FindMenuLayout("scr_stagecompl"));
  // the empty frame where the map pieces fade in
  Recess(cr, 81, 182, 232, 228, Darker(palette::ParchmentDark, 0.08));
  // compass rose and quill beside it
  CompassRose(cr, 388, 250, 44, palette::Ink);
  // The quill is drawn about an origin at 388,350, turned -0.6 radians. Save and restore keep that
  // transform from reaching later drawing.
  cairo_save(cr);
  cairo_translate(cr, 388, 350);
  cairo_rotate(cr, -0.6);
  // The feather outline is filled white and stroked in ink, then a shaft is drawn from y -44 to
  // 50.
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

// The drawers look up their layouts by these same keys, so a key added here needs a matching entry
// in AddDialogLayouts.
void AddDialogDrawers(DrawerMap& map) {
  map["scr_exitgame"] = [](cairo_t* cr, int, int w, int h) {
    DrawPlainSheet(cr, "scr_exitgame", w, h, 960);
  };
  map["scr_gameover"] = DrawGameOver;
  // Only the name-entry sheet uses the thin border; the others keep the default of 7.
  map["scr_youlose"] = [](cairo_t* cr, int, int w, int h) {
    DrawPlainSheet(cr, "scr_youlose", w, h, 962, kNameEntryBorder);
  };
  map["scr_send"] = [](cairo_t* cr, int, int w, int h) {
    DrawPlainSheet(cr, "scr_send", w, h, 963);
  };
  map["scr_levcompl"] = [](cairo_t* cr, int, int w, int h) {
    DrawPlainSheet(cr, "scr_levcompl", w, h, 964);
  };
  map["scr_stagecompl"] = DrawStageComplete;
}

// Maps each key to the function that builds its layout, which is given the sheet name.
void AddDialogLayouts(LayoutMap& map) {
  map["scr_exitgame"] = ExitQuestionLayout;
  map["scr_gameover"] = GameOverLayout;
  map["scr_youlose"] = NameEntryLayout;
  map["scr_send"] = SendQuestionLayout;
  map["scr_levcompl"] = LevelCompleteLayout;
  map["scr_stagecompl"] = StageCompleteLayout;
}

}  // namespace artgen
