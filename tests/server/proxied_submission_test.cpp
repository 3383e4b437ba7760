// nginx (the shipped site file) in front of an instance that stores a
// submission and dies before its answer goes out: nginx sends the request,
// a GET, to the next instance. The player must be told the score was stored,
// and it must be stored once.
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
  TServerProcess server(QV_SERVER_BIN, (dir / "scores.db").string(), (dir / "server.log").string(),
                        {"--trusted-proxy", "127.0.0.1"});
  ASSERT_TRUE(server.Running());
  // The first "instance" passes each request to the server, then dies with
  // every submission's answer still unsent: it closes the connection.
  std::atomic<int> lost{0};
  TFakeServer dying([&](const std::string& head) -> std::optional<std::string> {
    std::string request = head;
    request.insert(request.find("\r\n") + 2, "Connection: close\r\n");
    const std::string answer = Exchange("127.0.0.1", server.Port(), request);
    if (head.rfind(std::string("GET ") + kSubmissionPath, 0) != 0) return answer;
    ++lost;
    return std::string();
  });
  ASSERT_GT(dying.Port(), 0);
  TNginxProcess nginx((dir / "nginx").string(), QV_SOURCE_DIR "/deploy/nginx/qorvane.conf",
                      {dying.Port(), server.Port()});
  ASSERT_TRUE(nginx.Running()) << nginx.Error();

  // nginx takes its instances in turn; a page between two games moves the
  // turn, so one of the first two submissions goes to the dying one.
  for (int game = 0; game < 4; ++game) {
    const std::string from = "127.0.3." + std::to_string(game + 1);
    const TProbeAnswer hello = Probe(nginx.Url() + kHandshakePath, from);
    ASSERT_EQ(hello.Status, 200) << hello.Body;
    const std::string name = "Captain" + std::to_string(game);
    const TProbeAnswer sent = Probe(
        nginx.Url() + kSubmissionPath + EncodeLetters(ScoreText(name, 100 + game, HandshakeToken(hello.Body), "")),
        from);
    EXPECT_EQ(sent.Status, 200) << name << ": " << sent.Body;
    Probe(nginx.Url() + kWorldScoresPath, from);
  }
  EXPECT_GE(lost, 1) << "no submission reached the dying instance";
  const std::string board = Probe(server.Url() + kWorldScoresPath).Body;
  for (int game = 0; game < 4; ++game) {
    const std::string name = "Captain" + std::to_string(game);
    EXPECT_EQ(Count(board, ">" + name + "<"), 1u) << name << " stored once";
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
