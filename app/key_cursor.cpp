/*
 * Places the keyboard cursor sprite on each move, using the form's current screen and MenuIndex
 * and fixed coordinates and scales for each screen, and sets the Highlighted flags of the form's
 * MenuButtons to match. Mark switches highlights and Place sets scale and position. Beside
 * combines Mark with a position taken from the marked button's Left edge. Screens without a case
 * leave both the cursor and the highlights unchanged.
 */
#include "app/key_cursor.h"

#include "app/form.h"
#include "engine/graphics/image_list.h"
#include "engine/gui/tide_button.h"
#include "game/level_rules.h"

// The size comes from one tile of the cursor picture; with no picture, the width and height stay
// as the base sprite set them.
TKeyCurs::TKeyCurs(TTideSprite* engine, TForm1& form) : TSprite(engine), form_(form) {
  TImageListItem* image = form.Picture("cursor");
  SetImage(image);
  SetName("keycurs");
  SetPatternIndex(0);
  Collisioned = true;
  PixelCheck = true;
  SetZ(2300);
  if (image) {
    SetWidth(image->TileWidth);
    SetHeight(image->TileHeight);
  }
}

void TKeyCurs::Place(float scale, float x, float y) {
  ScaleX = scale;
  ScaleY = scale;
  SetX(x);
  SetY(y);
}

void TKeyCurs::Mark(int on, std::initializer_list<int> cleared) {
  for (int slot : cleared)
    if (TTideButton* b = form_.MenuButtons[size_t(slot)]) b->Highlighted = false;
  if (on >= 0)
    if (TTideButton* b = form_.MenuButtons[size_t(on)]) b->Highlighted = true;
}

void TKeyCurs::Beside(int on, int other, float scale, float y) {
  Mark(on, {other});
  const TTideButton* b = form_.MenuButtons[size_t(on)];
  if (!b) return;
  // Close enough that it can be read as belonging to no other button.
  constexpr float kAnchorGap = 6;
  // The cursor's scaled right edge ends kAnchorGap left of the button. For example, Left 300,
  // Width 100 and scale 0.3 give x = 300 - 6 - 30 = 264.
  Place(scale, float(b->Left) - kAnchorGap - float(Width) * scale, y);
}

void TKeyCurs::DoMove(float) {
  const int p = form_.MenuIndex;
  switch (form_.CurrentScreen) {
    case TScreenId::InGameExit:
      if (p == 0) Beside(0, 1, 0.3f, 342);
      if (p == 1) Beside(1, 0, 0.3f, 342);
      break;
    case TScreenId::MainMenu: {
      static constexpr float kX[6] = {575, 555, 595, 515, 607, 510};
      // With p at -1, the cursor keeps its place and scale. Rows are 61 apart starting at 193, so
      // index 2 gives y 315.
      if (p != -1) {
        ScaleX = ScaleY = 0.6f;
        SetY(float(193 + 61 * p));
      }
      if (p >= 0 && p <= 5) SetX(kX[p]);
      break;
    }
    case TScreenId::Help:
      if (p == 0) Mark(0, {1, 2}), Place(0.3f, 370, 526);
      if (p == 1) Mark(1, {0, 2}), Place(0.3f, 520, 486);
      if (p == 2) Mark(2, {0, 1}), Place(0.3f, 420, 486);
      break;
    case TScreenId::Options:
      if (p == 0) Mark(0, {4}), Place(0.3f, 340, 518);
      // Positions 1 to 3 stand by the switches, 48 apart from y 305. On these and on position 4 no
      // button is lit, because Mark(-1) clears Apply and Cancel in slots 0 and 4.
      if (p >= 1 && p <= 3) Mark(-1, {0, 4}), Place(0.4f, 530, float(257 + 48 * p));
      if (p == 4) Mark(-1, {0, 4}), Place(0.4f, 610, 458);
      if (p == 5) Mark(4, {0}), Place(0.3f, 435, 518);
      break;
    case TScreenId::HighScores:
      if (p == 0) Mark(0, {1, 2}), Place(0.24f, 520, 496);
      if (p == 1) Mark(1, {0, 2}), Place(0.24f, 549, 520);
      if (p == 2) Mark(2, {0, 1}), Place(0.24f, 450, 546);
      break;
    case TScreenId::ClearScores:
      if (p == 0) Beside(0, 1, 0.4f, 400);
      if (p == 1) Beside(1, 0, 0.4f, 400);
      break;
    case TScreenId::ExitQuestion:
      MirrorX = false;
      if (p == 0) Beside(0, 1, 0.3f, 395);
      if (p == 1) Beside(1, 0, 0.3f, 395);
      break;
    case TScreenId::GameOver: {
      MirrorX = false;
      const float y = IsGameWon(form_.Level) ? 367 : 342;
      if (p == 0) Beside(0, 1, 0.3f, y);
      if (p == 1) Beside(1, 0, 0.3f, y);
      break;
    }
    default:
      break;  // no place on this screen: the cursor stays where it is
  }
}
