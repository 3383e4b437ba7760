/*
 * Checks the screen and timer each main-menu entry leads to, reached by arrow keys with Return and
 * by a mouse click on its button; it also checks that the cursor wraps and that a click released
 * on another button does nothing.
 */
#include <gtest/gtest.h>

#include "game_run.h"

namespace {
// Position is the entry's index on the menu; Screen and Timer are the values the dump should show
// once the entry is chosen.
struct Entry {
  int Position;
  int Screen;
  const char* Timer;
};
// Where each main-menu entry leads; the web-site entry stays on the menu.
constexpr Entry kEntries[] = {{0, 16, "game"}, {1, 6, "menu"}, {2, 7, "menu"},
                              {3, 5, "menu"},  {4, 3, "menu"}, {5, 9, "menu"}};
constexpr int kStart = kMenuTick + 2;
}  // namespace

TEST(MainMenu, EveryEntryByArrowsAndReturn) {
  for (const Entry& e : kEntries) {
    GameRun run;
    std::string script;
    int t = kStart;
    // Presses are two ticks apart so each release comes before the next press; for Position 3,
    // Down falls at kStart, +2 and +4, and Return at kStart + 6.
    for (int i = 0; i < e.Position; ++i, t += 2) script += Press(t, "Down");
    script += Press(t, "Return");
    // The dump at t - 1 is taken just before Return, so it shows where the cursor came to rest.
    ASSERT_EQ(run.Run(script, t + 4, {t - 1, t + 4}), 0);
    EXPECT_EQ(run.Dump(t - 1).at("MenuIndex"), e.Position);
    EXPECT_EQ(run.Dump(t + 4).at("CurrentScreen"), e.Screen) << "entry " << e.Position;
    EXPECT_EQ(run.Dump(t + 4).at("Timer"), e.Timer) << "entry " << e.Position;
  }
}

TEST(MainMenu, EveryEntryByMouse) {
  // One probe run reads the buttons' layout; each entry is then clicked in a fresh run, so every
  // click starts from the main menu.
  GameRun probe;
  ASSERT_EQ(probe.Run("", kStart, {kStart}), 0);
  for (const Entry& e : kEntries) {
    const auto* button = Widget(probe.Dump(kStart), std::to_string(e.Position));
    ASSERT_NE(button, nullptr);
    // The button's centre uses integer halves: a Left of 300 with a Width of 201 gives x = 400.
    const int x = (*button)["Left"].get<int>() + (*button)["Width"].get<int>() / 2;
    const int y = (*button)["Top"].get<int>() + (*button)["Height"].get<int>() / 2;
    GameRun run;
    ASSERT_EQ(run.Run(ClickAt(kStart, x, y), kStart + 5, {kStart + 5}), 0);
    EXPECT_EQ(run.Dump(kStart + 5).at("CurrentScreen"), e.Screen) << "entry " << e.Position;
    EXPECT_EQ(run.Dump(kStart + 5).at("Timer"), e.Timer) << "entry " << e.Position;
  }
}

TEST(MainMenu, ArrowsWrapAndPressingOnOneButtonReleasingOnAnotherDoesNothing) {
  GameRun run;
  const std::string script = Press(kStart, "Up") + Press(kStart + 2, "Down") + Press(kStart + 4, "Down") +
                             At(kStart + 6, "mouse move 450 220") + At(kStart + 7, "mouse down left") +
                             At(kStart + 8, "mouse move 450 280") + At(kStart + 9, "mouse up left");
  ASSERT_EQ(run.Run(script, kStart + 12, {kStart + 1, kStart + 3, kStart + 12}), 0);
  EXPECT_EQ(run.Dump(kStart + 1).at("MenuIndex"), 5);  // Up on the first entry wraps to the last
  EXPECT_EQ(run.Dump(kStart + 3).at("MenuIndex"), 0);  // Down on the last wraps to the first
  EXPECT_EQ(run.Dump(kStart + 12).at("CurrentScreen"), 3);
}
