// Scores the server checks by playing the game again: a game's submission
// with its replay is verified; an edited score, an edited replay, a hostile
// upload and an old game without a replay are not, and never stall the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/form.h"
#include "app/run_harness.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/dialogs.h"
#include "http_probe.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server/pages.h"
#include "server/score_server.h"
#include "server_process.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The recorded game kept with the tests: lost at level 2 with score 260.
const fs::path kGame = fs::path(QV_SOURCE_DIR) / "tests" / "scenario" / "replays" / "lost-game.qvreplay";
constexpr int32_t kGameScore = 260;

class CheckedScores : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadlessDialogs(true);
    dir_ = fs::temp_directory_path() / ("qv_checked_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    server = std::make_unique<TServerProcess>(
        QV_SERVER_BIN, (dir_ / "scores.db").string(), (dir_ / "server.log").string(),
        std::vector<std::string>{"--data", QV_BIN_DIR, "--checkers", "2", "--check-seconds", "60"});
    ASSERT_TRUE(server->Running());
    game_ = ReadText(kGame);
    ASSERT_FALSE(game_.empty());
  }
  void TearDown() override {
    server.reset();
    if (!HasFailure()) fs::remove_all(dir_);
  }

  std::string Handshake() {
    const TProbeAnswer a = Probe(server->Url() + kHandshakePath);
    EXPECT_EQ(a.Status, 200) << a.Body;
    return HandshakeToken(a.Body);
  }
  // The two requests of a submission; the token for the replay.
  std::string Submit(const std::string& name, int32_t score) {
    const std::string token = Handshake();
    const TProbeAnswer a = Probe(server->Url() + kSubmissionPath + EncodeLetters(ScoreText(name, score, token, "")));
    EXPECT_EQ(a.Status, 200) << a.Body;
    return token;
  }
  TProbeAnswer Upload(const std::string& token, const std::string& replay) {
    return Probe(server->Url() + kReplayPath + token, "", "POST", replay);
  }
  std::string Page(const std::string& path) { return Probe(server->Url() + path).Body; }
  // Waits until no score is being checked any more.
  void AwaitChecks() {
    for (int i = 0; i < 600 && Page(kAllScoresPath).find(">checking<") != std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The check column of a captain on the page of all scores.
  std::string CheckOf(const std::string& name) {
    const std::string page = Page(kAllScoresPath);
    const size_t at = page.find(">" + name + "<");
    if (at == std::string::npos) return "absent";
    const size_t cell = page.find("class=\"check\">", at);
    return page.substr(cell + 14, page.find('<', cell) - cell - 14);
  }

  fs::path dir_;
  std::string game_;
  std::unique_ptr<TServerProcess> server;
};

TEST_F(CheckedScores, OnlyTheScoreItsReplayPlaysOutToIsVerified) {
  EXPECT_EQ(Upload(Submit("Honest", kGameScore), game_).Status, 202);
  // The score text edited: the replay does not play out to it.
  EXPECT_EQ(Upload(Submit("Boaster", kGameScore + 5000), game_).Status, 202);
  // The replay's own claim edited to match: played again, it still ends with 20.
  std::string edited = game_;
  const std::string claim = "\nscore " + std::to_string(kGameScore) + "\n";
  edited.replace(edited.find(claim), claim.size(), "\nscore " + std::to_string(kGameScore + 5000) + "\n");
  EXPECT_EQ(Upload(Submit("Forger", kGameScore + 5000), edited).Status, 202);
  // An older game sends no replay.
  Submit("Oldtimer", 300);
  AwaitChecks();
  EXPECT_EQ(CheckOf("Honest"), "verified");
  EXPECT_EQ(CheckOf("Boaster"), "not verified");
  EXPECT_EQ(CheckOf("Forger"), "not verified");
  EXPECT_EQ(CheckOf("Oldtimer"), "no replay");

  // The world page the game opens shows the verified score only, with its replay.
  const std::string world = Page(kWorldScoresPath);
  EXPECT_NE(world.find(">Honest<"), std::string::npos) << world;
  for (const char* name : {">Boaster<", ">Forger<", ">Oldtimer<"}) EXPECT_EQ(world.find(name), std::string::npos) << name;
  const size_t link = world.find(kReplayDownloadPath);
  ASSERT_NE(link, std::string::npos);
  const std::string href = world.substr(link, world.find('"', link) - link);
  const TProbeAnswer download = Probe(server->Url() + href);
  EXPECT_EQ(download.Status, 200);
  EXPECT_EQ(download.Body, game_);
  EXPECT_NE(download.Headers.find("attachment"), std::string::npos);
}

TEST_F(CheckedScores, HostileUploadsAreRefusedOrLeftUnverified) {
  // No submission under the token, or one from before.
  EXPECT_EQ(Upload("0123456789abcdef0123456789abcdef", game_).Status, 403);
  const std::string used = Submit("Twice", kGameScore);
  EXPECT_EQ(Upload(used, game_).Status, 202);
  EXPECT_EQ(Upload(used, game_).Status, 403);
  EXPECT_EQ(Upload("bad%21token", game_).Status, 400);
  // Too large: refused before the body is read.
  EXPECT_EQ(Upload(Submit("Huge", kGameScore), std::string(kMaxReplayUploadBytes + 1, '1')).Status, 413);

  std::string millionHours = game_;
  millionHours.replace(millionHours.find("\nticks "), 11, "\nticks 432000000000");
  std::string pastTheEnd = game_ + "999999 down 37\n";
  const struct {
    const char* Name;
    std::string Replay;
  } hostile[] = {
      {"Truncated", game_.substr(0, game_.size() / 3)},
      {"Garbage", std::string("\x01\x02\xff\xfe garbage \n\n\n", 16)},
      {"Eternal", millionHours},
      {"Overrun", pastTheEnd},
      {"Headless", game_.substr(game_.find("events"))},
  };
  for (const auto& h : hostile) EXPECT_EQ(Upload(Submit(h.Name, kGameScore), h.Replay).Status, 202) << h.Name;
  AwaitChecks();
  EXPECT_EQ(CheckOf("Twice"), "verified");
  EXPECT_EQ(CheckOf("Huge"), "no replay");
  for (const auto& h : hostile) EXPECT_EQ(CheckOf(h.Name), "not verified") << h.Name;
  // Still serving.
  EXPECT_EQ(Probe(server->Url() + kHandshakePath).Status, 200);
}

// The game's own client: a game played through (here: the kept one, played
// again by the form itself) is sent with its recording and comes out verified.
TEST_F(CheckedScores, AGameSentByTheGameIsVerified) {
  const fs::path oldDir = fs::current_path();
  fs::current_path(QV_BIN_DIR);
  platform::ManualAppLoop loop;
  platform::ManualClock clock;
  RecordingWindow window;
  TFormOptions options;
  options.AudioOutput = TAudioOutput::None;
  options.ServerUrl = server->Url();
  auto form = std::make_unique<TForm1>(loop, clock, &window, options);
  TReplay replay;
  std::string why;
  ASSERT_TRUE(ParseReplay(game_, &replay, &why)) << why;
  RunOptions run;
  run.Script = replay.Events;
  RunHarness harness(run, *form, [&](const platform::Message& m) {
    if (!loop.GetMessageHook() || !loop.GetMessageHook()(m)) form->HandleMessage(m);
    form->RunDeferredClicks();
  }, [] {});
  form->TickWrapper = [&harness](const std::function<void()>& frame) { harness.Tick(frame); };
  form->FormCreate();
  form->FormShow();
  form->StartReplay(replay);
  form->Play.Drawing = false;
  while (!form->LastReplay && harness.Ticks() < replay.Ticks + 10) {
    form->RunDeferredClicks();
    clock.AdvanceSeconds(1.0 / 120.0);
    bool done = false;
    loop.GetIdleHandler()->Idle(done);
  }
  ASSERT_TRUE(form->LastReplay.has_value());
  EXPECT_EQ(form->LastReplay->Score, kGameScore);
  // Its score sent as the game-over screen sends it.
  form->Score = form->LastReplay->Score;
  form->PlayerName = "Skipper";
  testing::internal::CaptureStderr();
  form->SubmitScore();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  fs::current_path(oldDir);
  AwaitChecks();
  EXPECT_EQ(CheckOf("Skipper"), "verified");
  EXPECT_NE(Page(kWorldScoresPath).find(">Skipper<"), std::string::npos);
}

}  // namespace
