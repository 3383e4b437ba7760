/*
 * Drives the title menu's screens with key scripts run through GameRun, then checks the dumped
 * state at chosen ticks. Open builds the presses that reach a menu entry and moves the shared tick
 * cursor past them, so each test can chain its later presses onto the tick that Open leaves.
 */
#include <gtest/gtest.h>

#include "app/config_file.h"
#include "game_run.h"

namespace {
constexpr int kStart = kMenuTick + 2;

// Each press takes two ticks. For entry 3 from t = kStart, Down goes at kStart, kStart + 2 and
// kStart + 4, Return at kStart + 6, and t comes back as kStart + 8, the first free tick.
std::string Open(int& t, int entry) {
  std::string s;
  for (int i = 0; i < entry; ++i, t += 2) s += Press(t, "Down");
  s += Press(t, "Return");
  t += 2;
  return s;
}
}  // namespace

TEST(HelpPages, NextStopsOnPageFourAndPreviousOnPageOne) {
  GameRun run;
  int t = kStart;
  std::string script = Open(t, 3);
  const int opened = t;
  // Four presses from page 1 would reach page 5 if next did not stop, so the dump at last must
  // still read page 4.
  for (int i = 0; i < 4; ++i, t += 2) script += Press(t, "Return");  // next, from page 1
  const int last = t;
  script += Press(t, "Right");  // to "previous"
  t += 2;
  for (int i = 0; i < 4; ++i, t += 2) script += Press(t, "Return");
  ASSERT_EQ(run.Run(script, t, {opened, last, t}), 0);
  EXPECT_EQ(run.Dump(opened).at("CurrentScreen"), 5);
  EXPECT_EQ(run.Dump(opened).at("HelpPage"), 1);
  EXPECT_EQ(run.Dump(last).at("HelpPage"), 4);
  EXPECT_EQ(run.Dump(last).at("sprites").at(0).at("Image"), "scr_help4");
  EXPECT_EQ(run.Dump(t).at("HelpPage"), 1);
  EXPECT_EQ(run.Dump(t).at("sprites").at(0).at("Image"), "scr_help");
}

TEST(HighScores, TableFromTheFileAndTheClearQuestionBothWays) {
  GameRun run;
  TConfigValues v;
  ResetHighScores(v.HighScores);
  v.HighScores[0].Name = "Zorro";
  v.HighScores[0].Score = "5000";
  run.WriteConfig(ConfigFileText(v));
  int t = kStart;
  std::string script = Open(t, 2);
  const int shown = t;
  script += Press(t, "Return");  // clear: asks
  const int asked = t + 2;
  script += Press(t + 2, "Return");  // "b_yes" keeps the scores
  const int kept = t + 4;
  // The clear question is asked again, and Right moves the cursor to the other button before
  // Return answers it.
  script += Press(t + 4, "Return") + Press(t + 6, "Right") + Press(t + 8, "Return");  // "b_no" clears
  const int cleared = t + 10;
  ASSERT_EQ(run.Run(script, cleared, {shown, asked, kept, cleared}, {shown}), 0);
  EXPECT_EQ(run.Dump(shown).at("CurrentScreen"), 7);
  EXPECT_EQ(run.Dump(shown).at("HighScores").at(0).at("Name"), "Zorro");
  EXPECT_EQ(run.Dump(asked).at("CurrentScreen"), 8);
  EXPECT_EQ(run.Dump(kept).at("CurrentScreen"), 7);
  EXPECT_EQ(run.Dump(kept).at("HighScores").at(0).at("Name"), "Zorro");
  EXPECT_EQ(run.Dump(cleared).at("CurrentScreen"), 7);
  EXPECT_EQ(run.Dump(cleared).at("HighScores").at(0).at("Name"), "Anonymous");
  EXPECT_EQ(run.Dump(cleared).at("HighScores").at(0).at("Score"), "1000");
}

TEST(ExitQuestion, NoReturnsToTheMenuAndYesEndsTheProgram) {
  GameRun run;
  int t = kStart;
  std::string script = Press(t, "Escape");
  const int asked = t + 2;
  script += Press(t + 2, "Return");  // the cursor starts on "b_no"
  const int back = t + 4;
  script += Press(t + 4, "Escape") + Press(t + 6, "Left") + Press(t + 8, "Return");
  ASSERT_EQ(run.Run(script, t + 100, {asked, back, t + 100}), 0);
  EXPECT_EQ(run.Dump(asked).at("CurrentScreen"), 9);
  EXPECT_EQ(run.Dump(asked).at("MenuIndex"), 1);
  EXPECT_EQ(run.Dump(back).at("CurrentScreen"), 3);
  EXPECT_FALSE(run.HasDump(t + 100));  // the game ended before
}

TEST(ExitQuestion, ExitButtonWritesTheSettingsFirst) {
  GameRun run;
  int t = kStart;
  const std::string script = Open(t, 5);
  ASSERT_EQ(run.Run(script, t, {t}), 0);
  EXPECT_EQ(run.Dump(t).at("CurrentScreen"), 9);
  // The settings file holds 25 lines once the exit question has opened.
  EXPECT_EQ(run.ConfigLines().size(), 25u);
}
