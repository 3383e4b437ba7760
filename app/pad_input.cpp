#include "app/pad_input.h"

using platform::Message;
using platform::MessageKind;
using platform::TPadAxis;
using platform::TPadButton;

void TPadInput::Hold(Source source, uint16_t key, const Send& send) {
  const uint16_t before = held_[source];
  if (before == key) return;
  held_[source] = key;
  auto heldByAny = [this](uint16_t k) {
    for (uint16_t h : held_)
      if (h == k) return true;
    return false;
  };
  Message m;
  // Let go of the old key unless another source still holds it.
  if (before && !heldByAny(before)) {
    m.Kind = MessageKind::KeyUp;
    m.Key = before;
    send(m);
  }
  // Press the new one unless another source already held it down.
  if (key) {
    held_[source] = 0;
    const bool already = heldByAny(key);
    held_[source] = key;
    if (!already) {
      m.Kind = MessageKind::KeyDown;
      m.Key = key;
      send(m);
    }
  }
}

void TPadInput::ReleaseAll(const Send& send) {
  for (int s = 0; s < kSourceCount; ++s) Hold(Source(s), 0, send);
}

bool TPadInput::Handle(const Message& message, bool inPlay, const Send& send) {
  using namespace platform;
  switch (message.Kind) {
    case MessageKind::PadButtonDown:
    case MessageKind::PadButtonUp: {
      const bool down = message.Kind == MessageKind::PadButtonDown;
      switch (TPadButton(message.Key)) {
        case TPadButton::DpadUp: Hold(kDpadUp, down ? VK_UP : 0, send); break;
        case TPadButton::DpadDown: Hold(kDpadDown, down ? VK_DOWN : 0, send); break;
        case TPadButton::DpadLeft: Hold(kDpadLeft, down ? VK_LEFT : 0, send); break;
        case TPadButton::DpadRight: Hold(kDpadRight, down ? VK_RIGHT : 0, send); break;
        // The key is chosen when the button goes down; letting go releases that
        // same key, even when the screen changed in between.
        case TPadButton::South: Hold(kSouth, down ? (inPlay ? VK_CONTROL : VK_RETURN) : 0, send); break;
        // In play Start pauses, and Back asks to leave.
        case TPadButton::Start: Hold(kStart, down ? (inPlay ? kPauseKey : uint16_t(VK_ESCAPE)) : 0, send); break;
        case TPadButton::Back: Hold(kBack, down ? VK_ESCAPE : 0, send); break;
        default: break;
      }
      return true;
    }
    case MessageKind::PadAxis: {
      const int v = message.X;
      switch (TPadAxis(message.Key)) {
        case TPadAxis::LeftX:
          Hold(kStickX, v <= -kDeadZone ? VK_LEFT : v >= kDeadZone ? VK_RIGHT : 0, send);
          break;
        case TPadAxis::LeftY:
          Hold(kStickY, v <= -kDeadZone ? VK_UP : v >= kDeadZone ? VK_DOWN : 0, send);
          break;
        case TPadAxis::RightTrigger: Hold(kTrigger, v >= kTriggerPress ? VK_CONTROL : 0, send); break;
        default: break;
      }
      return true;
    }
    case MessageKind::PadRemoved:
      ReleaseAll(send);
      return true;
    default:
      return false;
  }
}
