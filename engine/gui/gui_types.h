#pragma once
// Small types shared by the GUI manager and its widgets.
#include <cstdint>
#include <functional>
#include <utility>

class TTideGUI;
class TTideGUIComponent;
class TImageListItem;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held while an event happened.
struct TShiftState {
  bool Shift = false, Alt = false, Ctrl = false;
  bool Left = false, Right = false, Middle = false;
  bool Double = false;
};

struct TMouseState {
  int32_t MouseX = 0, MouseY = 0;  // back-buffer pixels
  int32_t HoverID = -1;            // widget under the mouse; 0 none, -1 before the first move
  int32_t PressedID = 0;           // widget under the mouse when the left button went down
  int32_t FocusID = 0;             // widget with the keyboard focus; 0 or -1 none
  bool LeftDown = false, RightDown = false, MiddleDown = false;
};

// The look of a widget in one state: 0 normal, 1 hover, 2 pressed, 3 highlight overlay.
struct TGUIStateImage {
  TImageListItem* Image = nullptr;
  int32_t PatternIndex = -1;  // -1: the whole image
  bool Animate = false;
  int32_t StartPattern = 0;
  int32_t PatternCount = 0;
  float Speed = 0.0f;
  bool Loop = false, Reverse = false, Ended = false;
  uint32_t Color = 0xFFFFFFFF;
  int32_t DrawMode = 0;
};

using TNotifyEvent = std::function<void(TTideGUIComponent* sender)>;

// Calls an event handler through a copy of it: a handler may destroy the
// widget that holds it (a menu button that leaves its screen), and the copy
// keeps the handler alive until it returns.
template <class Handler, class... Args>
void FireEvent(const Handler& handler, Args&&... args) {
  if (!handler) return;
  Handler keep = handler;
  keep(std::forward<Args>(args)...);
}
// Sender is the GUI manager; X and Y are back-buffer pixels.
using TMouseEvent =
    std::function<void(TTideGUI* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y)>;
// Key may be changed by the handler (an edit field then works with the new code).
using TKeyEvent = std::function<void(TTideGUIComponent* sender, uint16_t& key, TShiftState shift)>;
