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
#include "engine/platform/dialogs.h"
#include "http_probe.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server/pages.h"
#include "server/score_server.h"
#include "headless_game.h"
#include "server_fixture.h"

namespace fs = std::filesystem;

namespace {

class CheckedScores : public TServerFixture {
 protected:
  void SetUp() override {
    platform::SetHeadlessDialogs(true);
    TServerFixture::SetUp();
    Start({"--data", QV_BIN_DIR, "--checkers", "2", "--check-seconds", "60"});
  }

  std::string Page(const std::string& path) { return Probe(server->Url() + path).Body; }
};

TEST_F(CheckedScores, OnlyTheScoreItsReplayPlaysOutToIsVerified) {
  EXPECT_EQ(Upload(Submit("Honest", kLostGameScore), game_), 202);
  // The score text edited: the replay does not play out to it.
  EXPECT_EQ(Upload(Submit("Boaster", kLostGameScore + 5000), game_), 202);
  // The replay's own claim edited to match: played again, it still ends with 20.
  std::string edited = game_;
  const std::string claim = "\nscore " + std::to_string(kLostGameScore) + "\n";
  edited.replace(edited.find(claim), claim.size(), "\nscore " + std::to_string(kLostGameScore + 5000) + "\n");
  EXPECT_EQ(Upload(Submit("Forger", kLostGameScore + 5000), edited), 202);
  // An older game sends no replay.
  Submit("Oldtimer", 300);
  AwaitVerdicts(60);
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
  EXPECT_EQ(Upload("0123456789abcdef0123456789abcdef", game_), 403);
  const std::string used = Submit("Twice", kLostGameScore);
  EXPECT_EQ(Upload(used, game_), 202);
  EXPECT_EQ(Upload(used, game_), 202);  // the same again (its answer lost): answered alike, kept once
  EXPECT_EQ(Upload(used, game_ + "\n"), 403);
  EXPECT_EQ(Upload("bad%21token", game_), 400);
  // Too large: refused before the body is read.
  EXPECT_EQ(Upload(Submit("Huge", kLostGameScore), std::string(kMaxReplayUploadBytes + 1, '1')), 413);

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
  for (const auto& h : hostile) EXPECT_EQ(Upload(Submit(h.Name, kLostGameScore), h.Replay), 202) << h.Name;
  AwaitVerdicts(60);
  EXPECT_EQ(CheckOf("Twice"), "verified");
  EXPECT_EQ(CheckOf("Huge"), "no replay");
  for (const auto& h : hostile) EXPECT_EQ(CheckOf(h.Name), "not verified") << h.Name;
  // Still serving.
  EXPECT_EQ(Probe(server->Url() + kHandshakePath).Status, 200);
}

// The game's own client: a game played through (here: the kept one, played
// again by the form itself) is sent with its recording and comes out verified.
TEST_F(CheckedScores, AGameSentByTheGameIsVerified) {
  TReplay replay;
  std::string why;
  ASSERT_TRUE(ParseReplay(game_, &replay, &why)) << why;
  {
    THeadlessGame game(replay.Events, server->Url());
    TForm1& form = game.Form();
    form.FormCreate();
    form.FormShow();
    form.StartReplay(replay);
    game.PlayUntilTheGameEnds(replay.Ticks + 10);
    ASSERT_TRUE(form.LastReplay.has_value());
    EXPECT_EQ(form.LastReplay->Score, kLostGameScore);
    // Its score sent as the game-over screen sends it.
    form.Score = form.LastReplay->Score;
    form.PlayerName = "Skipper";
    testing::internal::CaptureStderr();
    form.SubmitScore();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  AwaitVerdicts(60);
  EXPECT_EQ(CheckOf("Skipper"), "verified");
  EXPECT_NE(Page(kWorldScoresPath).find(">Skipper<"), std::string::npos);
}

}  // namespace
