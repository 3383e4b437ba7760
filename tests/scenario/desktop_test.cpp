// The game on a desktop: a gamepad alone plays the menus and a stretch of
// level 1, and switching away from the window mid-play opens the exit question.
#include <gtest/gtest.h>

#include "game_run.h"

namespace {
constexpr int kStartGame = kMenuTick + 2;
constexpr int kMapKey = 800;
constexpr int kPlayFirst = kMapKey + 2 + 749;

std::string Pad(int tick, const std::string& button) {
  return At(tick, "pad down " + button) + At(tick + 1, "pad up " + button);
}

int CountSprites(const nlohmann::json& dump, const std::string& cls) {
  int n = 0;
  for (const auto& s : dump.at("sprites")) n += s.at("Class") == cls;
  return n;
}
}  // namespace

TEST(Gamepad, MenusAndPlayByPadAlone) {
  GameRun run;
  // Main menu: d-pad down to options and back up, stick down and up again,
  // then the south button starts; the map goes on with the south button too.
  std::string script = Pad(kStartGame, "down") + Pad(kStartGame + 2, "up");
  script += At(kStartGame + 4, "pad axis lefty 32767") + At(kStartGame + 5, "pad axis lefty 3000");
  script += At(kStartGame + 6, "pad axis lefty -32768") + At(kStartGame + 7, "pad axis lefty 0");
  const int menuChecked = kStartGame + 8;
  script += Pad(kStartGame + 10, "south") + Pad(kMapKey, "south");
  // In play: steer left with the stick, fire with the right trigger.
  const int from = kPlayFirst + 1;
  script += At(from, "pad axis leftx -32768") + At(from, "pad axis righttrigger 32767");
  script += At(from + 60, "pad axis leftx 0") + At(from + 60, "pad axis righttrigger 0");
  // Start pauses and Start again resumes; Back asks whether to leave, and
  // south answers with "sail on", where the question opens.
  script += Pad(from + 62, "start") + Pad(from + 66, "start");
  script += Pad(from + 70, "back") + Pad(from + 80, "south");
  // The south button fires in play.
  script += At(from + 90, "pad down south");
  const int last = from + 92;
  ASSERT_EQ(run.Run(script, last,
                    {kStartGame + 1, menuChecked, kStartGame + 15, from, from + 59, from + 64, from + 65, from + 68,
                     from + 72, from + 85, last}),
            0);
  EXPECT_EQ(run.Dump(kStartGame + 1).at("MenuIndex"), 1);  // the d-pad moved the cursor
  EXPECT_EQ(run.Dump(menuChecked).at("MenuIndex"), 0);     // the stick moved it down and back
  EXPECT_EQ(run.Dump(kStartGame + 15).at("CurrentScreen"), 16);
  EXPECT_EQ(run.Dump(from).at("CurrentScreen"), 12);
  EXPECT_LT(run.Dump(from + 59).at("Player").at("Offset").get<double>(), run.Dump(from).at("Player").at("Offset").get<double>());
  EXPECT_GE(CountSprites(run.Dump(from), "TPlayerPula"), 1);
  EXPECT_EQ(run.Dump(from + 64).at("Paused"), true);
  EXPECT_EQ(run.Dump(from + 65).at("Player").at("Distance"), run.Dump(from + 64).at("Player").at("Distance"));
  EXPECT_EQ(run.Dump(from + 68).at("Paused"), false);
  EXPECT_EQ(run.Dump(from + 68).at("CurrentScreen"), 12);
  EXPECT_EQ(run.Dump(from + 72).at("CurrentScreen"), 0);
  EXPECT_EQ(run.Dump(from + 85).at("CurrentScreen"), 12);
  EXPECT_EQ(run.Dump(last).at("ShotTicks"), 3);  // fired on the tick the button went down, two ticks ago
}

TEST(Focus, LosingFocusInPlayOpensTheExitQuestionAndNowhereElse) {
  GameRun run;
  std::string script = At(kStartGame, "focus lost");  // the main menu: nothing happens
  script += Press(kStartGame + 2, "Return") + Press(kMapKey, "Return");
  const int from = kPlayFirst + 5;
  script += At(from, "focus lost");
  ASSERT_EQ(run.Run(script, from + 10, {kStartGame + 1, from - 1, from + 1, from + 10}), 0);
  EXPECT_EQ(run.Dump(kStartGame + 1).at("CurrentScreen"), 3);
  EXPECT_EQ(run.Dump(from - 1).at("CurrentScreen"), 12);
  EXPECT_EQ(run.Dump(from + 1).at("CurrentScreen"), 0);
  // The play stands still while the question is up.
  EXPECT_EQ(run.Dump(from + 10).at("CurrentScreen"), 0);
  EXPECT_EQ(run.Dump(from + 10).at("Player").at("Distance"), run.Dump(from + 1).at("Player").at("Distance"));
}

TEST(CommandLine, WindowModeForOneRunLeavesTheSavedOptionAlone) {
  GameRun run;
  run.ExtraFlags = " --fullscreen";
  // Options, then Escape: the options are written as they stand.
  const std::string script = Press(kStartGame, "Down") + Press(kStartGame + 2, "Return") + Press(kStartGame + 6, "Escape");
  ASSERT_EQ(run.Run(script, kStartGame + 10, {kStartGame + 1, kStartGame + 10}), 0);
  EXPECT_EQ(run.Dump(kStartGame + 1).at("FullScreenOn"), true);
  EXPECT_EQ(run.Dump(kStartGame + 1).at("FullScreenDevice"), true);
  EXPECT_EQ(run.Dump(kStartGame + 10).at("CurrentScreen"), 3);
  EXPECT_EQ(run.ConfigLines().at(0), "false");  // the saved option is still "windowed"

  run.ExtraFlags = "";
  ASSERT_EQ(run.Run("", 5, {5}), 0);
  EXPECT_EQ(run.Dump(5).at("FullScreenDevice"), false);
  run.ExtraFlags = " --windowed";
  run.WriteConfig("");  // an empty file reads as full screen on
  ASSERT_EQ(run.Run("", 5, {5}), 0);
  EXPECT_EQ(run.Dump(5).at("FullScreenDevice"), false);
}
