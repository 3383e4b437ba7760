// What the checker verifies: a game from "Start game" at level 1, without the
// development keys, ended in a game over or a victory at exactly its claim.
// Each forged recording is refused with its reason by the real
// qorvane-replay-check; the honest one is verified; and whatever the
// recordings make the game do, the data folder stays as it was and the
// checker's scratch folder is gone afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/form.h"
#include "app/replay.h"
#include "engine/platform/dialogs.h"
#include "headless_game.h"
#include "server_fixture.h"
#include "forged_replays.h"

namespace fs = std::filesystem;

namespace {

// "Start game" and the world map passed with Return, then nothing: the ship
// sails on unsteered until its lives are gone. The game's own recording.
std::string RecordAPassiveGame() {
  std::vector<ScriptEvent> script;
  std::string why;
  EXPECT_TRUE(ParseScript("652 down Return\n653 up Return\n800 down Return\n801 up Return\n", &script, &why));
  THeadlessGame game(script);
  game.Form().FormCreate();
  game.Form().RandomGen.Seed(3);
  game.Form().FormShow();
  game.PlayUntilTheGameEnds(200000);
  return game.Form().LastReplay ? WriteReplay(*game.Form().LastReplay) : std::string();
}

// The recording with these script lines added among its inputs, in tick order.
std::string WithInputs(const std::string& text, const std::string& lines) {
  TReplay r;
  std::string why;
  EXPECT_TRUE(ParseReplay(text, &r, &why)) << why;
  EXPECT_TRUE(ParseScript(lines, &r.Events, &why)) << why;
  std::stable_sort(r.Events.begin(), r.Events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.Tick < b.Tick; });
  r.DevKeys = false;  // a forger leaves the mark out
  return WriteReplay(r);
}

struct TCheckRun {
  int Code = -1;
  std::string Line;
};

// Every file under `dir`, with its size and a hash of its bytes.
std::map<std::string, std::string> Listing(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string bytes = e.is_regular_file() ? ReadText(e.path()) : std::string("(folder)");
    out[fs::relative(e.path(), dir).string()] = std::to_string(bytes.size()) + " " +
                                                 std::to_string(std::hash<std::string>()(bytes));
  }
  return out;
}

class CheckerRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::SetHeadlessDialogs(true);
    honest_ = RecordAPassiveGame();
  }
  void SetUp() override {
    ASSERT_FALSE(honest_.empty()) << "the passive game did not end";
    dir_ = fs::temp_directory_path() / ("qv_rules_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data" / "Data");
    fs::create_directories(dir_ / "tmp");
    fs::copy_file(fs::path(QV_BIN_DIR) / "Data" / "data.oil", dir_ / "data" / "Data" / "data.oil");
    ASSERT_TRUE(ParseReplay(honest_, &honestReplay_, &why_)) << why_;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The real checker on `replay` as the server runs it, with a $TMPDIR of its own.
  TCheckRun Check(const std::string& replay, int32_t score, const fs::path& data) {
    std::ofstream(dir_ / "game.qvreplay", std::ios::binary) << replay;
    const fs::path out = dir_ / "out.txt";
    const std::string command = "TMPDIR=" + (dir_ / "tmp").string() + " " + QV_BIN_DIR + "/qorvane-replay-check --data " +
                                data.string() + " --score " + std::to_string(score) + " " +
                                (dir_ / "game.qvreplay").string() + " >" + out.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out)};
  }

  static std::string honest_;
  TReplay honestReplay_;
  std::string why_;
  fs::path dir_;
};
std::string CheckerRules::honest_;

TEST_F(CheckerRules, ForgedGamesAreRefusedWithTheirReasonAndTheHonestOneIsVerified) {
  const int32_t score = honestReplay_.Score;
  ASSERT_EQ(honestReplay_.End, "over");
  ASSERT_FALSE(honestReplay_.DevKeys);
  const std::string big(100000, 'x');
  const struct {
    const char* What;
    std::string Replay;
    int32_t Score;
    int Code;
    std::string Line;  // the start of the checker's answer
  } cases[] = {
      {"the honest game", honest_, score, 0, "verified: level " + std::to_string(honestReplay_.Level) + " score " + std::to_string(score)},
      {"Z pressed now and then", WithInputs(honest_, "2000 down 90\n2001 up 90\n2400 down 90\n2401 up 90\n"), score, 2,
       "refused: development keys used"},
      {"Space pressed", WithInputs(honest_, "2000 down 32\n2600 up 32\n"), score, 2, "refused: development keys used"},
      {"Space held at the start", Replaced(honest_, "\nheld\n", "\nheld 32\n"), score, 2,
       "refused: development keys used"},
      {"marked as played with them", Replaced(honest_, "\nheld\n", "\nheld\ndev-keys\n"), score, 2,
       "refused: development keys used"},
      {"started at level 10", Replaced(honest_, "\nlevel 1\n", "\nlevel 10\n"), score, 2,
       "refused: did not start at level 1"},
      {"left by the exit question", Replaced(honest_, "\nend over\n", "\nend quit\n"), score, 2,
       "refused: ended through the exit question"},
      {"the window closed", Replaced(honest_, "\nend over\n", "\nend closed\n"), score, 2,
       "refused: ended by closing the window"},
      {"typed text", Replaced(honest_, "\nevents\n", "\nevents\n1 text " + big + "\n"), score, 2,
       "refused: a 'text' input"},
      {"a pad's button", Replaced(honest_, "\nevents\n", "\nevents\n5 pad down start\n"), score, 2,
       "refused: a 'pad' input"},
      {"a comment", honest_ + "# checked\n", score, 2, "refused: line "},
      {"steered into the options", SteeringIntoTheOptions(honest_, 2000), score, 2,
       "refused: ended through the exit question"},
      {"another score claimed", Replaced(honest_, "\nscore " + std::to_string(score) + "\n", "\nscore 5000\n"), 5000, 1,
       "mismatch: played again to level"},
      {"a claim that is not the submission", honest_, score + 1, 2, "refused: the recording claims"},
  };
  const auto before = Listing(dir_ / "data");
  for (const auto& c : cases) {
    const TCheckRun run = Check(c.Replay, c.Score, dir_ / "data");
    EXPECT_EQ(run.Code, c.Code) << c.What << ": " << run.Line;
    EXPECT_EQ(run.Line.rfind(c.Line, 0), 0u) << c.What << ": " << run.Line;
    EXPECT_EQ(std::count(run.Line.begin(), run.Line.end(), '\n'), 1) << c.What << ": one line, " << run.Line;
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << c.What << ": the scratch folder stays behind";
  }
  EXPECT_EQ(Listing(dir_ / "data"), before) << "the data folder changed";
}

// The steering recording above does reach the options and write the settings
// file when the same input drives a game that runs on: the checker's game
// stops at the recorded game's end.
TEST_F(CheckerRules, TheSteeringRecordingWritesTheSettingsWhenPlayedOnAsAScript) {
  constexpr int kStartTick = 653;  // "Start game" is taken at the end of this run tick
  TReplay steer;
  ASSERT_TRUE(ParseReplay(SteeringIntoTheOptions(honest_, 2000), &steer, &why_)) << why_;
  std::string script = "652 down Return\n653 up Return\n";
  for (const ScriptEvent& e : steer.Events) {
    ScriptEvent shifted = e;
    shifted.Tick += kStartTick;
    script += ScriptLine(shifted) + "\n";
  }
  const fs::path game = dir_ / "game";
  fs::create_directories(game);
  fs::create_directory_symlink(dir_ / "data" / "Data", game / "Data");
  std::ofstream(dir_ / "steer.script") << script;
  // Without the leak checker in the sanitizer build: a headless game opens
  // an off-screen OpenGL device, whose driver keeps a little memory the
  // checker cannot see past once it is unloaded at exit (that alone made the
  // game exit 1 there; see tests/support/no_leak_check.cpp).
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(QV_BIN_DIR) +
                              "/qorvane --headless --fast --no-draw --seed 3 --data " + game.string() + " --script " +
                              (dir_ / "steer.script").string() + " --frames " + std::to_string(kStartTick + 2100) +
                              " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(game / "Config.cfg"));
}

TEST_F(CheckerRules, ACheckThatCannotRunSaysSo) {
  const TCheckRun noData = Check(honest_, honestReplay_.Score, dir_ / "nowhere");
  EXPECT_EQ(noData.Code, 3) << noData.Line;
  EXPECT_EQ(noData.Line.rfind("error: no data archive", 0), 0u) << noData.Line;
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

}  // namespace
