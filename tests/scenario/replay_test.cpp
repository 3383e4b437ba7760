// Recorded games: a scripted game is recorded, played back headless, and ends
// in the identical state; a replay of other rules is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/replay.h"
#include "app/replay_run.h"
#include "app/run_harness.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/dialogs.h"
#include "game/rules_version.h"
#include "autopilot.h"
#include "form_fixture.h"
#include "game_run.h"
#include "piloted_game.h"
#include "forged_replays.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int Code = -1;
  std::string Out;
};

Result Qorvane(const GameRun& run, const std::string& flags) {
  const std::string out = run.Folder() + "/out.txt";
  const std::string command = std::string(QV_BIN_DIR) + "/qorvane --headless --fast --no-draw --data " + run.Folder() + " " +
                              flags + " >" + out + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

std::vector<fs::path> Replays(const std::string& folder) {
  std::vector<fs::path> files;
  if (fs::exists(folder))
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TReplay ReadReplay(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  TReplay r;
  std::string why;
  EXPECT_TRUE(ParseReplay(s.str(), &r, &why)) << why;
  return r;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// The state a replay must reproduce: everything but the tick counter and
// what the menus before "Start game" left behind.
nlohmann::json PlayState(nlohmann::json dump) {
  for (const char* key : {"Tick"}) dump.erase(key);
  return dump;
}

// "Start game" is taken at the end of tick 653 of a run: game tick 1 is run tick 654.
constexpr int kStartTick = 653;
// A short game: into level 1, some sailing and shooting, then the exit question.
std::string ScriptedGame(int quitTick) {
  std::string s = At(652, "down Return") + At(653, "up Return") + At(800, "down Return") + At(801, "up Return");
  for (int t = 1600; t < quitTick - 200; t += 160) {
    s += At(t, "down Ctrl") + At(t + 3, "up Ctrl");
    s += At(t + 20, std::string("down ") + ((t / 160) % 2 ? "Left" : "Right"));
    s += At(t + 90, std::string("up ") + ((t / 160) % 2 ? "Left" : "Right"));
    s += At(t + 100, "down Up") + At(t + 140, "up Up");
  }
  // A pause on the way: recorded like every key, played back the same.
  s += At(2000, "down P") + At(2001, "up P") + At(2100, "down P") + At(2101, "up P");
  // The question opens on sailing on: Left, then Return leaves.
  return s + At(quitTick - 20, "down Escape") + At(quitTick - 19, "up Escape") + At(quitTick - 10, "down Left") +
         At(quitTick - 9, "up Left") + At(quitTick - 1, "down Return") + At(quitTick, "up Return");
}

TEST(Replay, AScriptedGameIsRecordedAndPlaysBackToTheSameState) {
  GameRun run;
  const std::string folder = run.Folder() + "/replays";
  constexpr int kQuitTick = 3000, kLookTick = 2700;
  std::ofstream(run.Folder() + "/game.script") << ScriptedGame(kQuitTick);
  const Result recorded = Qorvane(run, "--seed 7 --script " + run.Folder() + "/game.script --frames " +
                                           std::to_string(kQuitTick + 5) + " --replay-dir " + folder + " --dump " +
                                           std::to_string(kLookTick) + ":" + run.Folder() + "/rec.json");
  ASSERT_EQ(recorded.Code, 0) << recorded.Out;
  const auto files = Replays(folder);
  ASSERT_EQ(files.size(), 1u);
  const TReplay replay = ReadReplay(files[0]);
  EXPECT_EQ(replay.Rules, kRulesVersion);
  EXPECT_EQ(replay.End, "quit");
  EXPECT_EQ(replay.Ticks, kQuitTick - kStartTick);
  EXPECT_FALSE(replay.Events.empty());

  // Played back, the game is in the same state tick for tick, and ends as recorded.
  const Result played = Qorvane(run, "--replay " + files[0].string() + " --dump " +
                                         std::to_string(kLookTick - kStartTick) + ":" + run.Folder() + "/play.json");
  ASSERT_EQ(played.Code, 0) << played.Out;
  EXPECT_EQ(played.Out, "level " + std::to_string(replay.Level) + " score " + std::to_string(replay.Score) + "\n");
  const nlohmann::json a = PlayState(ReadJson(run.Folder() + "/rec.json"));
  const nlohmann::json b = PlayState(ReadJson(run.Folder() + "/play.json"));
  EXPECT_EQ(a.at("CurrentScreen"), 12) << "the look is taken during play";
  EXPECT_EQ(a, b) << nlohmann::json::diff(a, b).dump(1);
  // Playback records nothing.
  EXPECT_EQ(Replays(folder).size(), 1u);
}

TEST(Replay, AReplayOfOtherRulesIsRefused) {
  GameRun run;
  TReplay r;
  r.Rules = kRulesVersion + 1;
  r.Ticks = 100;
  r.Level = 1;
  r.End = "quit";
  std::ofstream(run.Folder() + "/other.qvreplay") << WriteReplay(r);
  const Result played = Qorvane(run, "--replay " + run.Folder() + "/other.qvreplay");
  EXPECT_EQ(played.Code, 3);
  EXPECT_NE(played.Out.find("rules version " + std::to_string(kRulesVersion + 1)), std::string::npos) << played.Out;
  std::ofstream(run.Folder() + "/bad.qvreplay") << "qorvane replay 1\nrules 1\n";
  EXPECT_EQ(Qorvane(run, "--replay " + run.Folder() + "/bad.qvreplay").Code, 2);
}

// A recording is outside input: one downloaded from a score board may carry
// input past the end of its game. Watching it, the game stops where the game
// played back ended. Here the game is left by the exit question at tick 2000,
// and the input after it would open the options and leave them again, which
// writes the settings file; the recording still claims its 18,653 ticks.
TEST(Replay, APlaybackStopsWhereTheGamePlayedBackEnded) {
  constexpr int kLeave = 2000;
  std::ifstream in(fs::path(QV_SOURCE_DIR) / "tests/scenario/replays/lost-game.qvreplay", std::ios::binary);
  std::stringstream honest;
  honest << in.rdbuf();
  GameRun run;
  std::ofstream(run.Folder() + "/steer.qvreplay") << SteeringIntoTheOptions(honest.str(), kLeave);
  const std::string late = run.Folder() + "/late.json";
  const Result played = Qorvane(run, "--replay " + run.Folder() + "/steer.qvreplay --dump " + std::to_string(kLeave + 100) +
                                         ":" + late);
  EXPECT_EQ(played.Code, 0) << played.Out;
  EXPECT_NE(played.Out.find("plays out differently"), std::string::npos) << played.Out;
  EXPECT_FALSE(fs::exists(late)) << "the playback ran on past the game's end";
  EXPECT_FALSE(fs::exists(run.Folder() + "/Config.cfg")) << "input past the game's end reached the options";
}

}  // namespace

namespace {

// Games recorded under the current rules must play out exactly as recorded.
// When one no longer does, the play has changed: raise kRulesVersion in
// game/rules_version.h and record the games here again (README: replays).
TEST(Replay, TheRecordedGamesStillPlayOutUnderTheirRules) {
  platform::SetHeadlessDialogs(true);
  const fs::path folder = fs::path(QV_SOURCE_DIR) / "tests" / "scenario" / "replays";
  const fs::path oldDir = fs::current_path();
  fs::current_path(QV_BIN_DIR);
  int current = 0;
  for (const fs::path& file : Replays(folder.string())) {
    const TReplay replay = ReadReplay(file);
    if (replay.Rules != kRulesVersion) continue;
    ++current;
    const TReplayOutcome out = RunReplay(replay);
    EXPECT_TRUE(out.RanToEnd && out.Score == replay.Score && out.Level == replay.Level)
        << file.filename() << " recorded level " << replay.Level << " score " << replay.Score << " at tick "
        << replay.Ticks << ", played back to level " << out.Level << " score " << out.Score << " at tick " << out.Ticks
        << ": the play has changed, so raise kRulesVersion and record these games again";
  }
  fs::current_path(oldDir);
  EXPECT_GT(current, 0) << "no recorded game of rules version " << kRulesVersion << " in " << folder;
}

}  // namespace

namespace {

class WholeGameReplay : public FormFixture {};

// The autopilot sails the first stage, mega-fort and all, then its captain
// leaves by the exit question: the recording plays back to the identical end.
TEST_F(WholeGameReplay, ALongGameLeftByTheExitQuestionPlaysBackToTheIdenticalEnd) {
  Autopilot pilot(*form);
  constexpr int64_t kLeaveAfter = 30000;
  int64_t leaveAt = 0;
  PilotedGame game(*form, loop, [&](int64_t tick) {
    std::string lines;
    if (tick < kLeaveAfter) {
      for (const std::string& line : pilot.Decide(tick)) lines += line + "\n";
    } else if (!leaveAt && form->CurrentScreen == TScreenId::Play) {
      leaveAt = tick;
      for (const char* key : {"Space", "Left", "Right", "Up", "Down", "Ctrl"}) lines += At(tick, std::string("up ") + key);
      lines += At(tick + 1, "down Escape") + At(tick + 2, "up Escape") + At(tick + 20, "down Left") +
               At(tick + 21, "up Left") + At(tick + 30, "down Return") +
               At(tick + 31, "up Return");
    }
    return lines;
  });
  while (!form->LastReplay && game.Ticks() < kLeaveAfter + 5000 && !HasFailure()) Frame();
  ASSERT_TRUE(form->LastReplay.has_value()) << "the game did not end";
  const TReplay& replay = *form->LastReplay;
  EXPECT_EQ(replay.End, "quit");
  EXPECT_GE(replay.Level, 3) << "the autopilot reached the mega-fort";
  ExpectPlaysBackToTheSameEnd(replay, game.EndDump(), "long_game.qvreplay");
}

}  // namespace

namespace {

// A recorded game played back in a form of its own, the loop showing the
// frame of every `shownEvery`-th tick (0: of none). The states after the
// given ticks, and the number of frames drawn.
struct DrawnPlayBack {
  std::vector<nlohmann::json> Dumps;
  int Frames = 0;
};

DrawnPlayBack PlayBackShowing(const TReplay& replay, int shownEvery, const std::vector<int64_t>& dumpTicks) {
  RecordingWindow window;
  DrawnPlayBack out;
  TReplayWatch watch;
  watch.Window = &window;
  watch.FrameShown = [&](int64_t tick) { return shownEvery > 0 && tick % shownEvery == 0; };
  watch.AfterTick = [&](int64_t tick, const RunHarness& harness) {
    if (std::find(dumpTicks.begin(), dumpTicks.end(), tick) != dumpTicks.end())
      out.Dumps.push_back(nlohmann::json::parse(harness.DumpJson()));
    // Counted while the form lives: the device goes with its screen.
    out.Frames = window.LastDevice ? window.LastDevice->Presents : 0;
  };
  RunReplay(replay, {}, watch);
  return out;
}

// Drawing never changes the game: a recorded game is in the same state tick
// for tick whether every frame is drawn, every second one or none.
TEST(Replay, TheGameIsTheSameWhicheverFramesAreDrawn) {
  platform::SetHeadlessDialogs(true);
  const fs::path folder = fs::path(QV_SOURCE_DIR) / "tests" / "scenario" / "replays";
  const fs::path oldDir = fs::current_path();
  fs::current_path(QV_BIN_DIR);
  int played = 0;
  for (const fs::path& file : Replays(folder.string())) {
    const TReplay replay = ReadReplay(file);
    if (replay.Rules != kRulesVersion) continue;
    ++played;
    std::vector<int64_t> ticks;
    for (int64_t t = 1; t < replay.Ticks; t += 97) ticks.push_back(t);
    ticks.push_back(replay.Ticks);
    const DrawnPlayBack every = PlayBackShowing(replay, 1, ticks);
    const DrawnPlayBack second = PlayBackShowing(replay, 2, ticks);
    const DrawnPlayBack none = PlayBackShowing(replay, 0, ticks);
    ASSERT_EQ(every.Dumps.size(), ticks.size()) << file.filename();
    EXPECT_GT(every.Frames, replay.Ticks * 9 / 10) << file.filename();
    EXPECT_NEAR(second.Frames, every.Frames / 2, 2) << file.filename();
    EXPECT_EQ(none.Frames, 0) << file.filename();
    for (size_t i = 0; i < ticks.size() && !HasFailure(); ++i) {
      EXPECT_EQ(every.Dumps[i], second.Dumps[i])
          << file.filename() << " tick " << ticks[i] << nlohmann::json::diff(every.Dumps[i], second.Dumps[i]).dump(1);
      EXPECT_EQ(every.Dumps[i], none.Dumps.at(i))
          << file.filename() << " tick " << ticks[i] << nlohmann::json::diff(every.Dumps[i], none.Dumps[i]).dump(1);
    }
  }
  fs::current_path(oldDir);
  EXPECT_GT(played, 0);
}

}  // namespace

namespace {

class TwoGamesInOneRun : public FormFixture {
 protected:
  // The state during play at a game tick (counted from "Start game").
  struct TLook {
    int64_t GameTick = 0;
    std::string Dump;
  };
  // One game of the autopilot's from the main menu, begun at `level` (as a
  // developer would, by setting the level on the menu); when `leaveNow` says
  // so during play, the state is taken and the captain leaves by the exit
  // question, clicking "No".
  TLook PlayAndLeave(int32_t level, const std::function<bool()>& leaveNow) {
    form->LastReplay.reset();
    Autopilot pilot(*form);
    bool started = false;
    int64_t startTick = 0, leaveAt = 0;
    TLook look;
    PilotedGame* running = nullptr;
    PilotedGame game(*form, loop, [&](int64_t tick) {
      std::string lines;
      if (!started) {
        if (form->CurrentScreen == TScreenId::MainMenu) {
          form->Level = level;
          lines = Press(int(tick), "Return");
          started = true;
        }
      } else if (leaveAt || form->CurrentScreen == TScreenId::MainMenu) {
        // Leaving, or not yet away from the menu: the autopilot would take
        // a menu with a level but 1 for the end of its game.
      } else if (form->CurrentScreen == TScreenId::Play && leaveNow()) {
        leaveAt = tick;
        look = {tick - 1 - startTick, running->Dump()};
        for (const char* key : {"Space", "Left", "Right", "Up", "Down", "Ctrl"}) lines += At(int(tick), std::string("up ") + key);
        lines += Press(int(tick) + 1, "Escape") + ClickAt(int(tick) + 20, 105, 340);
      } else {
        for (const std::string& line : pilot.Decide(tick)) lines += line + "\n";
      }
      return lines;
    });
    running = &game;
    // Game tick 1 is the timer call after the one in which "Start game" was taken.
    game.AfterTick = [&] {
      if (!startTick && form->Recorder.Recording()) startTick = game.Ticks();
    };
    while (!form->LastReplay && game.Ticks() < 200000 && !HasFailure()) Frame();
    EXPECT_TRUE(form->LastReplay.has_value()) << "the game begun at level " << level << " did not end";
    if (form->LastReplay) {
      EXPECT_EQ(form->LastReplay->End, "quit") << "level " << form->LastReplay->Level << " score "
                                               << form->LastReplay->Score << " after " << form->LastReplay->Ticks;
    }
    return look;
  }
  // Ticks the current mega-fort has stood.
  int64_t fortTicks = 0;
  std::function<bool()> AtTheFortFor(int64_t ticks, std::function<bool()> also = [] { return true; }) {
    fortTicks = 0;
    return [this, ticks, also] {
      fortTicks = form->Play.MegaFort.Active ? fortTicks + 1 : 0;
      return fortTicks >= ticks && also();
    };
  }
};

// Game A reaches the level-9 mega-fort, whose big guns take turns at random,
// and is left there; game B is played and recorded in the same run up to the
// level-3 mega-fort, which takes the turn it finds. B's recording, played in
// a new process, is in B's very state at the fort and ends as B did: nothing
// of A reached B.
TEST_F(TwoGamesInOneRun, TheSecondGamesRecordingPlaysBackInANewProcessAsItWasPlayed) {
  PlayAndLeave(9, AtTheFortFor(300, [this] { return form->Play.MegaFortGunTurn != 0; }));
  ASSERT_FALSE(HasFailure());
  ASSERT_NE(form->Play.MegaFortGunTurn, 0) << "game A leaves a turn behind";

  const TLook look = PlayAndLeave(3, AtTheFortFor(800));
  ASSERT_TRUE(form->LastReplay.has_value());
  ASSERT_FALSE(look.Dump.empty());
  const TReplay replay = *form->LastReplay;

  GameRun run;
  const std::string file = run.Folder() + "/second.qvreplay";
  std::ofstream(file) << WriteReplay(replay);
  std::ofstream(std::string(QV_BIN_DIR) + "/../tests/second_game.qvreplay") << WriteReplay(replay);
  const std::string dump = run.Folder() + "/fort.json";
  const Result played = Qorvane(run, "--replay " + file + " --dump " + std::to_string(look.GameTick) + ":" + dump);
  ASSERT_EQ(played.Code, 0) << played.Out;
  EXPECT_EQ(played.Out, "level " + std::to_string(replay.Level) + " score " + std::to_string(replay.Score) + "\n");
  nlohmann::json a = nlohmann::json::parse(look.Dump), b = ReadJson(dump);
  EXPECT_EQ(a.at("CurrentScreen"), 12);
  EXPECT_EQ(a.at("MegaFort").at("Active"), true);
  // Where the pointer rests is no play state: a click acts only on a widget
  // that the pointer moved onto after the widget was made.
  for (nlohmann::json* j : {&a, &b}) {
    j->erase("Tick");
    for (const char* key : {"MouseX", "MouseY", "HoverID"}) j->at("gui").erase(key);
  }
  EXPECT_EQ(a, b) << nlohmann::json::diff(a, b).dump(1);
}

// --frames cuts a playback short (looking at the start of a long game), and
// a cut asked for is no failure.
TEST(Replay, FramesCutAPlaybackShort) {
  GameRun run;
  const std::string file = (fs::path(QV_SOURCE_DIR) / "tests/scenario/replays/lost-game.qvreplay").string();
  const std::string early = run.Folder() + "/early.json", late = run.Folder() + "/late.json";
  const Result played = Qorvane(run, "--replay " + file + " --frames 300 --dump 200:" + early + " --dump 400:" + late);
  EXPECT_EQ(played.Code, 0) << played.Out;
  EXPECT_NE(played.Out.find("left at tick 300 of "), std::string::npos) << played.Out;
  EXPECT_TRUE(fs::exists(early));
  EXPECT_FALSE(fs::exists(late)) << "the playback ran on past --frames";
}

}  // namespace
