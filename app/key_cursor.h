#pragma once
// TKeyCurs: the keyboard cursor of the menus and dialogs. Each move it places
// itself beside the widget of the current keyboard position and marks the
// matching button highlighted.
#include "engine/sprite/sprite.h"

class TForm1;

class TKeyCurs : public TSprite {
 public:
  TKeyCurs(TTideSprite* engine, TForm1& form);
  const char* ClassName() const override { return "TKeyCurs"; }
  void DoMove(float MoveCount) override;

 private:
  void Place(float scale, float x, float y);
  // Highlights slot `on` (or none with -1) and clears the other listed slots.
  void Mark(int on, std::initializer_list<int> cleared);
  // On the questions: marks slot `on`, clears `other`, and stands the anchor
  // just left of the marked button, the one Return answers with.
  void Beside(int on, int other, float scale, float y);

  TForm1& form_;
};
