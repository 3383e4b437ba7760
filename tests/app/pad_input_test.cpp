/*
 * These tests check that TPadInput turns controller buttons, stick and trigger axes, and a pad's
 * removal into KeyDown and KeyUp messages, and that the key chosen depends on whether the game is
 * in play. They also check that ParseScript reads pad and focus lines. PadRecorder feeds one
 * message at a time to Handle and records every key message passed to the callback. Take returns
 * those keys and clears the list, so each step checks only its own output.
 */
#include "app/pad_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_options.h"

namespace {

using platform::Message;
using platform::MessageKind;

// The key messages a pad event turns into, as "+KEY" and "-KEY".
struct PadRecorder {
  TPadInput pad;
  std::vector<std::string> keys;
  // The axis position goes in X, the same field the script parser fills for an axis line;
  // ASSERT_TRUE requires Handle to claim every pad message.
  void Send(MessageKind kind, uint16_t code, int value = 0, bool inPlay = false) {
    Message m;
    m.Kind = kind;
    m.Key = code;
    m.X = value;
    ASSERT_TRUE(pad.Handle(m, inPlay, [this](const Message& k) {
      keys.push_back((k.Kind == MessageKind::KeyDown ? "+" : "-") + std::to_string(k.Key));
    }));
  }
  void Button(platform::TPadButton b, bool down, bool inPlay = false) {
    Send(down ? MessageKind::PadButtonDown : MessageKind::PadButtonUp, uint16_t(b), 0, inPlay);
  }
  void Axis(platform::TPadAxis a, int value) { Send(MessageKind::PadAxis, uint16_t(a), value); }
  std::vector<std::string> Take() { return std::exchange(keys, {}); }
};

std::string Down(uint16_t k) { return "+" + std::to_string(k); }
std::string Up(uint16_t k) { return "-" + std::to_string(k); }

TEST(PadInput, ButtonsStandForTheirKeysByScreen) {
  using B = platform::TPadButton;
  struct Case {
    B Button;
    bool InPlay;
    // A key of 0 means the button stands for nothing on that screen, and the expected list is then
    // empty.
    uint16_t Key;  // 0: nothing
  } cases[] = {
      {B::DpadUp, false, platform::VK_UP},       {B::DpadLeft, true, platform::VK_LEFT},
      {B::South, false, platform::VK_RETURN},    {B::South, true, platform::VK_CONTROL},
      // In play Start pauses (P) and Back asks to leave.
      {B::Start, false, platform::VK_ESCAPE},    {B::Start, true, 'P'},
      {B::Back, false, platform::VK_ESCAPE},     {B::Back, true, platform::VK_ESCAPE},
      {B::North, false, 0},
  };
  for (const Case& c : cases) {
    PadRecorder r;
    r.Button(c.Button, true, c.InPlay);
    r.Button(c.Button, false, c.InPlay);
    const std::vector<std::string> expected =
        c.Key ? std::vector<std::string>{Down(c.Key), Up(c.Key)} : std::vector<std::string>{};
    EXPECT_EQ(r.Take(), expected) << "button " << int(c.Button) << " in play " << c.InPlay;
  }
}

TEST(PadInput, TheKeyPressedIsTheKeyReleasedAcrossAScreenChange) {
  PadRecorder r;
  // Pressed in play and released outside it, the release still gives Control and not Return, so
  // the pad must remember which key it sent down.
  r.Button(platform::TPadButton::South, true, /*inPlay=*/true);
  r.Button(platform::TPadButton::South, false, /*inPlay=*/false);
  EXPECT_EQ(r.Take(), (std::vector<std::string>{Down(platform::VK_CONTROL), Up(platform::VK_CONTROL)}));
}

TEST(PadInput, StickHasADeadZoneAndSharesArrowsWithTheDpad) {
  using A = platform::TPadAxis;
  PadRecorder r;
  // One unit short of the dead zone's edge, so no key is sent.
  r.Axis(A::LeftX, -TPadInput::kDeadZone + 1);  // inside the dead zone
  EXPECT_TRUE(r.Take().empty());
  r.Axis(A::LeftX, -30000);
  // Left is already down, so a move further the same way is not repeated.
  r.Axis(A::LeftX, -31000);  // further the same way: no new key
  EXPECT_EQ(r.Take(), std::vector<std::string>{Down(platform::VK_LEFT)});
  // A single jump from -30000 to 30000 passes the dead zone in one step, and both changes come
  // from one message.
  r.Axis(A::LeftX, 30000);  // straight across: left up, right down
  EXPECT_EQ(r.Take(), (std::vector<std::string>{Up(platform::VK_LEFT), Down(platform::VK_RIGHT)}));
  // The d-pad holds Right too: the key stays down until both let go.
  r.Button(platform::TPadButton::DpadRight, true);
  // Centring the stick drops its hold on Right, but the d-pad still holds it, so no key goes up.
  r.Axis(A::LeftX, 0);
  EXPECT_TRUE(r.Take().empty());
  r.Button(platform::TPadButton::DpadRight, false);
  EXPECT_EQ(r.Take(), std::vector<std::string>{Up(platform::VK_RIGHT)});
  // A positive LeftY value maps to Down.
  r.Axis(A::LeftY, 32767);
  EXPECT_EQ(r.Take(), std::vector<std::string>{Down(platform::VK_DOWN)});
}

TEST(PadInput, TriggerFiresAndARemovedPadLetsGoOfEverything) {
  PadRecorder r;
  r.Axis(platform::TPadAxis::RightTrigger, 32767);
  // -32768, the lowest value an axis takes, lies beyond the dead zone.
  r.Axis(platform::TPadAxis::LeftX, -32768);
  EXPECT_EQ(r.Take(), (std::vector<std::string>{Down(platform::VK_CONTROL), Down(platform::VK_LEFT)}));
  r.Send(MessageKind::PadRemoved, 0);
  // Removal releases every held key, here in the reverse of the order in which they went down.
  EXPECT_EQ(r.Take(), (std::vector<std::string>{Up(platform::VK_LEFT), Up(platform::VK_CONTROL)}));
}

TEST(PadInput, OtherMessagesAreNotThePads) {
  TPadInput pad;
  Message m;
  m.Kind = MessageKind::KeyDown;
  // A keyboard message is not the pad's, so Handle returns false.
  EXPECT_FALSE(pad.Handle(m, false, [](const Message&) {}));
}

TEST(PadScript, PadAndFocusLinesParse) {
  std::vector<ScriptEvent> events;
  std::string error;
  // Each line is a tick followed by a pad button press or release, a pad axis with its value, or a
  // focus change.
  ASSERT_TRUE(ParseScript("5 pad down south\n6 pad up start\n7 pad axis lefty -32768\n8 focus lost\n", &events, &error))
      << error;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].Message.Kind, MessageKind::PadButtonDown);
  EXPECT_EQ(events[0].Message.Key, uint16_t(platform::TPadButton::South));
  EXPECT_EQ(events[1].Message.Key, uint16_t(platform::TPadButton::Start));
  EXPECT_EQ(events[2].Message.Kind, MessageKind::PadAxis);
  EXPECT_EQ(events[2].Message.X, -32768);
  EXPECT_EQ(events[3].Message.Kind, MessageKind::FocusLost);
  // Each bad line fails in exactly one place: an unknown button name, an axis value past 32767, an
  // unknown pad action, or an unknown focus state.
  for (const char* bad : {"5 pad down select\n", "5 pad axis leftx 40000\n", "5 pad push south\n", "5 focus gained\n"}) {
    events.clear();
    EXPECT_FALSE(ParseScript(bad, &events, &error)) << bad;
  }
}

}  // namespace
