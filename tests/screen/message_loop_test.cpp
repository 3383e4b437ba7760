// The program's message loop: a handler that throws is shown, and the loop
// goes on with the next message.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/platform/dialogs.h"
#include "engine/platform/sdl_app_loop.h"

TEST(MessageLoop, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn) {
  platform::SetHeadlessDialogs(true);
  std::vector<std::string> shown;
  platform::SetMessageBoxObserver(
      [&](platform::MessageBoxKind, const std::string&, const std::string& text) { shown.push_back(text); });
  platform::SdlAppLoop loop(nullptr);
  int handled = 0, after = 0;
  loop.OnMessage = [&](const platform::Message& m) {
    ++handled;
    if (m.Key == 'X') throw std::runtime_error("handler failed");
  };
  loop.AfterMessage = [&] {
    if (++after == 3) throw std::logic_error("after failed");
  };
  platform::Message m;
  m.Kind = platform::MessageKind::KeyDown;
  for (uint16_t key : {'A', 'X', 'B'}) {
    m.Key = key;
    EXPECT_NO_THROW(loop.Dispatch(m));
  }
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(after, 3);  // also after the message whose handler threw
  EXPECT_EQ(shown, (std::vector<std::string>{"handler failed", "after failed"}));
  platform::SetMessageBoxObserver(nullptr);
}
