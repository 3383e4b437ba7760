#pragma once
// Window messages as the game sees them: Windows virtual-key codes and message kinds.
#include <cstdint>

namespace platform {

// Virtual-key codes the game uses; letters and digits are their ASCII upper-case codes.
enum VirtualKey : uint16_t {
  VK_NONE = 0,
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_F1 = 112,
};

enum class MessageKind : uint8_t {
  KeyDown,      // Key holds the virtual-key code
  KeyUp,
  Char,         // Char holds one Windows-1252 character code (1..255)
  MouseMove,    // X, Y in window client pixels
  MouseDown,    // Button 0 left, 1 right, 2 middle
  MouseUp,
  MouseDoubleClick,
  Close,        // the window's close box
  FocusLost,    // the window lost the input focus
  PadButtonDown,  // Key holds a TPadButton
  PadButtonUp,
  PadAxis,      // Key holds a TPadAxis, X its position (-32768..32767)
  PadRemoved,   // a game controller went away: whatever it held is let go
};

// Buttons and axes of a game controller, in the usual layout (south button
// first); the numbers are those of SDL's game-controller interface.
enum class TPadButton : uint16_t {
  South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class TPadAxis : uint16_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum ShiftState : uint8_t { ssShift = 1, ssCtrl = 2, ssAlt = 4 };

struct Message {
  MessageKind Kind = MessageKind::KeyDown;
  uint16_t Key = 0;
  uint8_t Char = 0;
  uint8_t Button = 0;
  uint8_t Shift = 0;
  int X = 0;
  int Y = 0;
  uint32_t TimeMs = 0;  // platform millisecond clock when the message was made
};

// The character a key-down also types, as the desktop does for these keys; 0
// for the rest (their characters come as text input).
inline uint8_t TypedControlCharacter(uint16_t key) {
  return key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE ? uint8_t(key) : 0;
}

}  // namespace platform
