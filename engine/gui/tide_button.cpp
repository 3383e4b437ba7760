#include "engine/gui/tide_button.h"

#include <cmath>
#include <string>

#include "engine/gui/tide_bitmap_font.h"
#include "engine/gui/tide_gui.h"
#include "engine/gui/tide_gui_list.h"
#include "engine/platform/messages.h"

namespace {
int32_t Round(double value) { return static_cast<int32_t>(std::nearbyint(value)); }
}  // namespace

TTideButton::TTideButton(TTideGUIList& list) : TTideGUIComponent(list) {
  Caption = std::to_string(ID());
  FontColor = 0xFFFFFFFF;  // captions are white whatever the font's colour
}

void TTideButton::DoKey(bool isCharacter, uint16_t& key, TShiftState shift) {
  TTideGUI& gui = List().GUI();
  const int32_t id = ID();
  TTideGUIComponent::DoKey(isCharacter, key, shift);
  if (gui.Component(id) != this) return;  // the key handler destroyed the button
  if (!isCharacter && (key == platform::VK_RETURN || key == platform::VK_SPACE)) Click();
}

void TTideButton::Draw() {
  TTideGUIComponent::Draw();
  if (Highlighted) DrawHighlight(0.0f);
  // An empty caption still goes through the font: it leaves draw mode 0 set,
  // as every button draw does.
  if (!Font) return;
  const int32_t y = Top + CaptionOffsetY + Height / 2 - Round(Font->TextHeight() * double(FontScaleY)) / 2;
  const int32_t x = CenterCaption ? Left + CaptionOffsetX + Width / 2 -
                                        Round(Font->TextWidth(Caption) * double(FontScaleX)) / 2
                                  : Left + CaptionOffsetX + Width / 4;
  Font->TextOut(float(x), float(y), 0.0f, FontScaleX, FontScaleY, FontColor, Caption, 0);
}
