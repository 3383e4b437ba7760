// A whole game from the main menu to the high-score table: all twelve
// levels, the four mega-forts, the game-complete picture and the name entry.
// An autopilot plays it in this process and writes down its keys as a
// script; the game itself then replays that script tick for tick, and the
// game's own recording of it plays back to the identical end.
#include <gtest/gtest.h>

#include <fstream>

#include "autopilot.h"
#include "form_fixture.h"
#include "game_run.h"
#include "piloted_game.h"

namespace {

class WholeGame : public FormFixture {};

TEST_F(WholeGame, TheAutopilotWinsAndTheGameReplaysItsScript) {
  Autopilot pilot(*form);
  PilotedGame game(*form, loop, [&pilot](int64_t tick) {
    std::string lines;
    for (const std::string& line : pilot.Decide(tick)) lines += line + "\n";
    return lines;
  });
  int32_t levelSeen = 0;
  std::vector<int32_t> megaFortLevels;
  game.AfterTick = [&] {
    if (form->CurrentScreen == TScreenId::StageComplete && levelSeen != form->Level) megaFortLevels.push_back(form->Level);
    levelSeen = form->CurrentScreen == TScreenId::StageComplete ? form->Level : levelSeen;
  };
  constexpr int64_t kTickLimit = 400000;
  while (!pilot.Done() && game.Ticks() < kTickLimit && !HasFailure()) Frame();
  const int64_t lastTick = game.Ticks();
  // The keys so far, for whoever looks into a failure.
  std::ofstream(std::string(QV_BIN_DIR) + "/../tests/whole_game.script") << game.Script();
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
  run.ExtraFlags = "--dev-keys";
  ASSERT_EQ(run.Run(game.Script(), int(lastTick), {int(lastTick)}), 0);
  const auto& end = run.Dump(int(lastTick));
  EXPECT_EQ(end.at("CurrentScreen"), 7);
  EXPECT_EQ(end.at("Score"), score);
  EXPECT_EQ(end.at("Level"), 13);

  // The game recorded itself, and its recording plays back to the identical end.
  ASSERT_TRUE(form->LastReplay.has_value());
  const TReplay& replay = *form->LastReplay;
  EXPECT_EQ(replay.End, "over");
  EXPECT_EQ(replay.Level, 13);
  EXPECT_EQ(replay.Score, score);
  ExpectPlaysBackToTheSameEnd(replay, game.EndDump(), "whole_game.qvreplay");
}

}  // namespace
