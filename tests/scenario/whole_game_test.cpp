// A whole game from the main menu to the high-score table: all twelve
// levels, the four mega-forts, the game-complete picture and the name entry.
// An autopilot plays it in this process and writes down its keys as a
// script; the game itself then replays that script tick for tick.
#include <gtest/gtest.h>

#include <fstream>

#include "app/run_harness.h"
#include "app/run_options.h"
#include "autopilot.h"
#include "form_fixture.h"
#include "game_run.h"

namespace {

class WholeGame : public FormFixture {};

TEST_F(WholeGame, TheAutopilotWinsAndTheGameReplaysItsScript) {
  RunOptions options;
  RunHarness harness(options, *form,
                     [this](const platform::Message& m) {
                       if (!loop.GetMessageHook() || !loop.GetMessageHook()(m)) form->HandleMessage(m);
                       form->RunDeferredClicks();
                     },
                     [] {});
  Autopilot pilot(*form);
  std::string script;
  int64_t lastTick = 0;
  int32_t levelSeen = 0;
  std::vector<int32_t> megaFortLevels;
  form->TickWrapper = [&](const std::function<void()>& frame) {
    const int64_t tick = harness.Ticks() + 1;
    std::string lines;
    for (const std::string& line : pilot.Decide(tick)) lines += line + "\n";
    if (!lines.empty()) {
      std::vector<ScriptEvent> events;
      std::string error;
      ASSERT_TRUE(ParseScript(lines, &events, &error)) << error;
      options.Script.insert(options.Script.end(), events.begin(), events.end());
      script += lines;
    }
    harness.Tick(frame);
    if (form->CurrentScreen == TScreenId::StageComplete && levelSeen != form->Level) megaFortLevels.push_back(form->Level);
    levelSeen = form->CurrentScreen == TScreenId::StageComplete ? form->Level : levelSeen;
    lastTick = harness.Ticks();
  };
  constexpr int64_t kTickLimit = 400000;
  while (!pilot.Done() && lastTick < kTickLimit && !HasFailure()) Frame();
  // The keys so far, for whoever looks into a failure.
  std::ofstream(std::string(QV_BIN_DIR) + "/../tests/whole_game.script") << script;
  ASSERT_TRUE(pilot.Done()) << "stuck on screen " << int(form->CurrentScreen) << " of level " << form->Level
                            << " after " << lastTick << " ticks";
  EXPECT_EQ(megaFortLevels, (std::vector<int32_t>{3, 6, 9, 12}));
  EXPECT_EQ(form->Level, 13);
  EXPECT_EQ(form->CurrentScreen, TScreenId::HighScores);  // the new score made the table
  const int32_t score = form->Score;
  bool found = false;
  for (const auto& e : form->HighScores) found = found || (e.Name.rfind(Autopilot::kName, 0) == 0 && ScoreValue(e.Score) == score);
  EXPECT_TRUE(found);

  // The game replays the script to the same end.
  GameRun run;
  run.ExtraFlags = "--no-draw";  // a whole game drawn in software takes many minutes
  ASSERT_EQ(run.Run(script, int(lastTick), {int(lastTick)}), 0);
  const auto& end = run.Dump(int(lastTick));
  EXPECT_EQ(end.at("CurrentScreen"), 7);
  EXPECT_EQ(end.at("Score"), score);
  EXPECT_EQ(end.at("Level"), 13);
}

}  // namespace
