/*
 * Implements the widget base. Construction registers the widget with its list's GUI for an ID and
 * copies the GUI font's colour and scale. Destruction unregisters it. The event methods fire the
 * matching handler, and Draw chooses a state picture from the GUI's mouse state.
 */
#include "engine/gui/tide_gui_component.h"

#include "engine/gui/tide_bitmap_font.h"
#include "engine/gui/tide_gui.h"
#include "engine/gui/tide_gui_list.h"
#include "engine/gui/widget_drawing.h"

TTideGUIComponent::TTideGUIComponent(TTideGUIList& list) : list_(list) {
  TTideGUI& gui = list.GUI();
  id_ = gui.Register(this);
  // Widgets write with the GUI's font in the colour and scale it has now.
  Font = gui.TideBitmapFont();
  if (Font) {
    FontColor = Font->PackedColor();
    FontScaleX = Font->ScaleX;
    FontScaleY = Font->ScaleY;
  }
}

// Forget clears any hover, pressed or focus ID naming this widget and raises the GUI's destruction
// count.
TTideGUIComponent::~TTideGUIComponent() { list_.GUI().Forget(this); }

void TTideGUIComponent::BringToFront() { list_.MoveComponentToEnd(this); }

void TTideGUIComponent::DblClick() {
  FireEvent(OnDblClick, this);
}

void TTideGUIComponent::MouseEnter() {
  FireEvent(OnMouseEnter, this);
}

void TTideGUIComponent::MouseLeave() {
  FireEvent(OnMouseLeave, this);
}

void TTideGUIComponent::Click() {
  FireEvent(OnClick, this);
}

void TTideGUIComponent::DoKey(bool /*isCharacter*/, uint16_t& key, TShiftState shift) {
  FireEvent(OnKey, this, key, shift);
}

int TTideGUIComponent::CurrentState() const {
  const TMouseState& mouse = list_.GUI().MouseState();
  int state = 0;
  // Hovered with the left button down gives 2. If States[2] has no image, the state becomes 0, not
  // 1.
  if (mouse.HoverID == id_) state = mouse.LeftDown ? 2 : 1;
  if (!States[state].Image) state = 0;
  return state;
}

void TTideGUIComponent::Draw() {
  const TGUIStateImage& look = States[CurrentState()];
  // When even state 0 has no image, nothing is drawn.
  if (!look.Image) return;
  DrawStretched(*look.Image, *this, look);
}

void TTideGUIComponent::DrawHighlight(float angle) {
  // CurrentState never yields 3; that picture is drawn only through this call.
  const TGUIStateImage& overlay = States[3];
  if (!overlay.Image) return;
  DrawTile(*overlay.Image, *this, overlay, angle);
}
