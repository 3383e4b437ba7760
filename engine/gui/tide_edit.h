#pragma once
// TTideEdit: a one-line text field drawn with the bitmap font. It takes the
// keyboard focus when clicked and accepts only what the font can draw.
#include <string>

#include "engine/gui/tide_gui_component.h"

// What CharFilter lets through.
enum TEditCharFilter : uint8_t {
  cfAny = 0,
  cfUpperOnly = 1,
  cfLowerOnly = 2,
  cfDigitsOnly = 3,
  cfToUpper = 4,
  cfToLower = 5,
};

class TTideEdit : public TTideGUIComponent {
 public:
  explicit TTideEdit(TTideGUIList& list) : TTideGUIComponent(list) {}
  const char* ClassName() const override { return "TTideEdit"; }

  int32_t MaxLength = -1;  // -1: unlimited
  bool ReadOnly = false;
  uint8_t CharFilter = cfAny;
  std::string Text;        // Windows-1252
  int32_t CaretPos = 0;    // characters before the caret; may lie past the end
  int32_t TextDrawMode = 0;
  int32_t TextMargin = 5;
  std::string CaretText = "_";
  bool ShowCaret = true;

  // Gives the keyboard focus back: no widget has it any more.
  void ReleaseFocus();
  int32_t GetTextLength() const { return static_cast<int32_t>(Text.size()); }

  void Click() override;
  void DoKey(bool isCharacter, uint16_t& key, TShiftState shift) override;
  void Draw() override;

 private:
  void EditKey(uint16_t key);
  void TypeCharacter(uint16_t& key);
};

// Letters as the edit field knows them: A-Z, a-z and the Windows-1252 pairs
// Ä/ä, Ñ/ñ, Ö/ö and Ü/ü.
bool IsEditUpperLetter(uint16_t code);
bool IsEditLowerLetter(uint16_t code);
