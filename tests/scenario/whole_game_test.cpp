// A whole game from the main menu to the high-score table: all twelve
// levels, the four mega-forts, the game-complete picture and the name entry.
// An autopilot plays it in this process and writes down its keys as a
// script; the game itself then replays that script tick for tick, and the
// game's own recording of it plays back to the identical end.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/replay.h"
#include "app/replay_run.h"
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
  std::string endDump;  // the state when the game's recording ended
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
    const bool recorded = form->LastReplay.has_value();
    harness.Tick(frame);
    if (!recorded && form->LastReplay) endDump = harness.DumpJson();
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

  // The game recorded itself; through the file, as a player or the server
  // gets it, the recording plays back to the identical end.
  ASSERT_TRUE(form->LastReplay.has_value());
  const TReplay& replay = *form->LastReplay;
  EXPECT_EQ(replay.End, "over");
  EXPECT_EQ(replay.Level, 13);
  EXPECT_EQ(replay.Score, score);
  TReplay read;
  std::string why;
  ASSERT_TRUE(ParseReplay(WriteReplay(replay), &read, &why)) << why;
  std::ofstream(std::string(QV_BIN_DIR) + "/../tests/whole_game.qvreplay") << WriteReplay(replay);
  const TReplayOutcome out = RunReplay(read);
  EXPECT_TRUE(out.RanToEnd);
  EXPECT_EQ(out.Ticks, replay.Ticks);
  EXPECT_EQ(out.Score, replay.Score);
  EXPECT_EQ(out.Level, 13);
  nlohmann::json a = nlohmann::json::parse(endDump), b = nlohmann::json::parse(out.Dump);
  a.erase("Tick");  // counted from the start of the run, not of the game
  b.erase("Tick");
  EXPECT_EQ(a, b) << nlohmann::json::diff(a, b).dump(1);
}

}  // namespace
