// nginx (the shipped site file) in front of an instance that stores a
// submission or keeps a recording and dies before its answer goes out:
// nginx sends the request to the next instance. The player must be told the
// score (the recording) was stored, and it must be stored once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fake_server.h"
#include "http_probe.h"
#include "nginx_process.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "raw_client.h"
#include "server/pages.h"
#include "server_process.h"

namespace fs = std::filesystem;

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ProxiedSubmission, OneWhoseAnswerWasLostIsSentToTheNextInstanceAndStoredOnce) {
  if (TNginxProcess::Binary().empty()) {
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << "nginx needed on CI";
    GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
  }
  const fs::path dir = fs::temp_directory_path() / ("qv_proxied_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Recordings are taken (and wait for a checker that is not here).
  TServerProcess server(QV_SERVER_BIN, (dir / "scores.db").string(), (dir / "server.log").string(),
                        {"--role", "web", "--data", QV_BIN_DIR, "--trusted-proxy", "127.0.0.1"});
  ASSERT_TRUE(server.Running());
  // The first "instance" passes each request to the server, then dies with
  // the answer of every submission and upload still unsent: it closes the
  // connection.
  std::atomic<int> lostSubmissions{0}, lostUploads{0};
  TFakeServer dying([&](const std::string& request) -> std::optional<std::string> {
    std::string passed = request;
    passed.insert(passed.find("\r\n") + 2, "Connection: close\r\n");
    const std::string answer = Exchange("127.0.0.1", server.Port(), passed);
    if (request.rfind(std::string("GET ") + kSubmissionPath, 0) == 0) {
      ++lostSubmissions;
      return std::string();
    }
    if (request.rfind(std::string("POST ") + kReplayPath, 0) == 0) {
      ++lostUploads;
      return std::string();
    }
    return answer;
  });
  ASSERT_GT(dying.Port(), 0);
  // nginx keeps trying the dying one in its turn (no failure count).
  TNginxProcess nginx((dir / "nginx").string(), QV_SOURCE_DIR "/deploy/nginx/qorvane.conf",
                      {dying.Port(), server.Port()}, {{"max_fails=1", "max_fails=0"}});
  ASSERT_TRUE(nginx.Running()) << nginx.Error();

  // nginx takes its instances in turn: over a few games both a submission
  // and an upload reach the dying one.
  constexpr int kGames = 4;
  for (int game = 0; game < kGames; ++game) {
    const std::string from = "127.0.3." + std::to_string(game + 1);
    const TProbeAnswer hello = Probe(nginx.Url() + kHandshakePath, from);
    ASSERT_EQ(hello.Status, 200) << hello.Body;
    const std::string name = "Captain" + std::to_string(game), token = HandshakeToken(hello.Body);
    const TProbeAnswer sent =
        Probe(nginx.Url() + kSubmissionPath + EncodeLetters(ScoreText(name, 100 + game, token, "")), from);
    EXPECT_EQ(sent.Status, 200) << name << ": " << sent.Body;
    const TProbeAnswer upload =
        Probe(nginx.Url() + kReplayPath + token, from, "POST", "the recording of " + name + "\n");
    EXPECT_EQ(upload.Status, 202) << name << ": " << upload.Body;
  }
  EXPECT_GE(lostSubmissions, 1) << "no submission reached the dying instance";
  EXPECT_GE(lostUploads, 1) << "no upload reached the dying instance";
  // Each stored once, its recording with it.
  const std::string board = Probe(server.Url() + kAllScoresPath).Body;
  EXPECT_EQ(Count(board, "class=\"check\">checking<"), size_t(kGames)) << board;
  for (int game = 0; game < kGames; ++game) {
    const std::string name = "Captain" + std::to_string(game);
    EXPECT_EQ(Count(board, ">" + name + "<"), 1u) << name << " stored once";
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
