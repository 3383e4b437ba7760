#pragma once
// TTideButton: an image button with an optional caption. The game draws its
// buttons from pictures alone and clears every caption.
#include <string>

#include "engine/gui/tide_gui_component.h"

class TTideButton : public TTideGUIComponent {
 public:
  explicit TTideButton(TTideGUIList& list);
  const char* ClassName() const override { return "TTideButton"; }

  std::string Caption;  // the ID in decimal unless set
  bool CenterCaption = true;
  int32_t CaptionOffsetY = 0, CaptionOffsetX = 0;

  void DoKey(bool isCharacter, uint16_t& key, TShiftState shift) override;
  void Draw() override;
};
