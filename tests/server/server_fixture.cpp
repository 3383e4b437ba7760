/*
 * Gives the server tests that send games a shared harness. SetUp makes an empty folder named after
 * the suite and process and loads the lost-game recording. Start launches the server on a database
 * and log inside that folder. Submit does the game's handshake-then-submission exchange and
 * returns the token that Upload posts a recording under. CheckOf and AwaitVerdicts read the
 * outcome back from the HTML of the all-scores page, and every method that talks to the server
 * needs Start first.
 */
#include "server_fixture.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "http_probe.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server/pages.h"

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path kLostGame = fs::path(QV_SOURCE_DIR) / "tests" / "scenario" / "replays" / "lost-game.qvreplay";

void TServerFixture::SetUp() {
  const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  // The pid in the name keeps concurrent test binaries apart, and remove_all clears a folder kept
  // by an earlier failed run with the same name.
  dir_ = fs::temp_directory_path() / ("qv_" + suite + "_" + std::to_string(getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  game_ = ReadText(kLostGame);
  ASSERT_FALSE(game_.empty()) << kLostGame;
}

void TServerFixture::TearDown() {
  server.reset();
  // The server is reset first so it no longer writes into the folder; on failure the database and
  // server.log stay for inspection.
  if (!HasFailure()) fs::remove_all(dir_);
}

void TServerFixture::Start(const std::vector<std::string>& args) {
  server.reset();
  server = std::make_unique<TServerProcess>(QV_SERVER_BIN, (dir_ / "scores.db").string(),
                                            (dir_ / "server.log").string(), args);
  ASSERT_TRUE(server->Running()) << ReadText(dir_ / "server.log");
}

std::string TServerFixture::Submit(const std::string& name, int32_t score, const std::string& from) {
  const TProbeAnswer hello = Probe(server->Url() + kHandshakePath, from);
  EXPECT_EQ(hello.Status, 200) << hello.Body;
  // The handshake's token goes into the score text, tying the submission and any later upload to
  // this handshake.
  const std::string token = HandshakeToken(hello.Body);
  const TProbeAnswer sent =
      Probe(server->Url() + kSubmissionPath + EncodeLetters(ScoreText(name, score, token, "")), from);
  EXPECT_EQ(sent.Status, 200) << name << ": " << sent.Body;
  return token;
}

long TServerFixture::Upload(const std::string& token, const std::string& recording, const std::string& from) {
  return Probe(server->Url() + kReplayPath + token, from, "POST", recording).Status;
}

std::string TServerFixture::AllScores() { return Probe(server->Url() + kAllScoresPath).Body; }

std::string TServerFixture::CheckOf(const std::string& page, const std::string& name) {
  const size_t at = page.find(">" + name + "<");
  if (at == std::string::npos) return "absent";
  const size_t cell = page.find("class=\"check\">", at);
  if (cell == std::string::npos) return "absent";
  // 14 is the length of class="check">, so the result is the text up to the next '<'; for example
  // ...class="check">verified</td> gives verified. The search starts at the name, so the first
  // check cell after that name is taken.
  return page.substr(cell + 14, page.find('<', cell) - cell - 14);
}

bool TServerFixture::AwaitVerdicts(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Each pass fetches the whole page, 200 ms apart, so a 5-second wait makes about 25 requests.
    if (AllScores().find(">checking<") == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}
