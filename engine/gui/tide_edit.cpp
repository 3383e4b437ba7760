#include "engine/gui/tide_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/tide_bitmap_font.h"
#include "engine/gui/tide_gui.h"
#include "engine/gui/tide_gui_list.h"
#include "engine/platform/messages.h"

namespace {
int32_t Round(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// The Windows-1252 letters with an accent that the field knows, upper case;
// each lower-case partner is 32 above.
constexpr uint16_t kAccentedUpper[] = {196, 209, 214, 220};  // Ä Ñ Ö Ü
}  // namespace

bool IsEditUpperLetter(uint16_t code) {
  if (code >= 'A' && code <= 'Z') return true;
  return std::find(std::begin(kAccentedUpper), std::end(kAccentedUpper), code) !=
         std::end(kAccentedUpper);
}

bool IsEditLowerLetter(uint16_t code) { return code >= 32 && IsEditUpperLetter(code - 32); }

void TTideEdit::ReleaseFocus() { List().GUI().SetFocusID(-1); }

void TTideEdit::Click() {
  TTideGUI& gui = List().GUI();
  const int32_t id = ID();
  TTideGUIComponent::Click();
  // The click handler may have destroyed the field: focus only one that is still there.
  if (gui.Component(id) == this) gui.SetFocusID(id);
}

void TTideEdit::DoKey(bool isCharacter, uint16_t& key, TShiftState shift) {
  TTideGUI& gui = List().GUI();
  const int32_t id = ID();
  TTideGUIComponent::DoKey(isCharacter, key, shift);
  if (gui.Component(id) != this || ReadOnly) return;
  if (isCharacter) {
    TypeCharacter(key);
  } else {
    EditKey(key);
  }
}

void TTideEdit::EditKey(uint16_t key) {
  const int32_t length = GetTextLength();
  switch (key) {
    case platform::VK_END: CaretPos = length; break;
    case platform::VK_HOME: CaretPos = 0; break;
    case platform::VK_LEFT: CaretPos = std::max(CaretPos, 1) - 1; break;
    case platform::VK_RIGHT: CaretPos = std::min(CaretPos + 1, length); break;
    case platform::VK_DELETE:
      if (!Text.empty() && CaretPos >= 0 && CaretPos < length) Text.erase(CaretPos, 1);
      break;
    default: break;
  }
}

void TTideEdit::TypeCharacter(uint16_t& key) {
  const int32_t length = GetTextLength();
  if (key == platform::VK_BACK) {
    if (CaretPos >= 1) {
      // A caret past the end removes nothing but still moves back.
      if (CaretPos <= length) Text.erase(CaretPos - 1, 1);
      --CaretPos;
    }
    return;
  }
  if (key == platform::VK_RETURN) return;
  if (MaxLength >= 0 && length >= MaxLength) return;
  if (CharFilter == cfToUpper && IsEditLowerLetter(key)) key -= 32;
  if (CharFilter == cfToLower && IsEditUpperLetter(key)) key += 32;
  if (CharFilter == cfUpperOnly && !IsEditUpperLetter(key)) return;
  if (CharFilter == cfLowerOnly && !IsEditLowerLetter(key)) return;
  if (CharFilter == cfDigitsOnly && !(key >= '0' && key <= '9')) return;
  // Only what the font can draw gets in: control characters never do.
  if (key > 255 || !Font || Font->Characters().find(static_cast<char>(key)) == std::string::npos) return;
  const size_t at = static_cast<size_t>(std::clamp(CaretPos, 0, length));
  Text.insert(at, 1, static_cast<char>(key));
  ++CaretPos;
}

void TTideEdit::Draw() {
  TTideGUIComponent::Draw();
  TTideGUI& gui = List().GUI();
  const bool focused = gui.FocusID() == ID();
  if (Font) {
    const int32_t x = Left + TextMargin;
    const int32_t y = Top + Height / 2 - static_cast<int32_t>(std::trunc(Font->CellHeight() * double(FontScaleY))) / 2;
    // Only what fits inside the field is drawn. A focused field scrolls so
    // that the caret stays in view; an unfocused one shows the start.
    const bool caretShown = ShowCaret && focused;
    const auto width = [&](const std::string& s) { return Round(Font->TextWidth(s) * double(FontScaleX)); };
    const int32_t room = Width - 2 * TextMargin;
    const size_t caret = static_cast<size_t>(std::clamp(CaretPos, 0, GetTextLength()));
    const int32_t caretWidth = caretShown ? width(CaretText) : 0;
    size_t first = 0;
    if (caretShown)
      while (first < caret && width(Text.substr(first, caret - first)) + caretWidth > room) ++first;
    std::string shown = Text.substr(first);
    while (!shown.empty() && width(shown) > room && (!caretShown || first + shown.size() > caret))
      shown.pop_back();
    Font->TextOut(float(x), float(y), Angle, FontScaleX, FontScaleY, FontColor, shown, TextDrawMode);
    if (caretShown) {
      const int32_t caretX = x + width(Text.substr(first, caret - first));
      Font->TextOut(float(caretX), float(y), CharAngle, FontScaleX, FontScaleY, FontColor, CaretText,
                    TextDrawMode);
    }
    Font->CenterX = 0.0f;
    Font->CenterY = 0.0f;
  }
  if (Highlighted || focused) DrawHighlight(Angle);
}
