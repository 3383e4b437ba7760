// One client attacking the server's HTTP side must not starve the others:
// while many slow connections dribble their heads and one socket sends a
// head without end, an honest player still gets a token and sends a score
// at once, and the server's memory stays bounded. Loopback only, bounded in
// connections and time.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "http_probe.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "raw_client.h"
#include "server_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSlowAddresses = 8, kSlowPerAddress = 8;  // 64 slow connections
constexpr size_t kMemoryBound = size_t(64) << 20;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Sleeps in short steps, so that a stop is seen soon.
void Nap(const std::atomic<bool>& stop, std::chrono::milliseconds total) {
  for (auto slept = std::chrono::milliseconds(0); slept < total && !stop; slept += std::chrono::milliseconds(50))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Connections that send a request head one byte every two seconds; a
// connection the server closes is opened again.
void Dribble(const std::atomic<bool>& stop, int port, const std::string& from, int count) {
  std::vector<int> fds(size_t(count), -1);
  while (!stop) {
    for (int& fd : fds) {
      if (fd < 0) {
        fd = ConnectFrom(from, port);
        if (fd >= 0 && send(fd, "GET / HTTP/1.1\r\nHost: q\r\nX-Slow: ", 34, MSG_NOSIGNAL) != 34) {
          close(fd);
          fd = -1;
        }
      } else if (send(fd, "a", 1, MSG_NOSIGNAL) != 1) {
        close(fd);
        fd = -1;
      }
    }
    Nap(stop, std::chrono::milliseconds(2000));
  }
  for (int fd : fds)
    if (fd >= 0) close(fd);
}

// A header that never ends, as fast as the server takes it; again when it is cut.
void SendEndlessHead(const std::atomic<bool>& stop, int port, std::atomic<size_t>* sent) {
  const std::string chunk(8192, 'a');
  while (!stop) {
    const int fd = ConnectFrom("127.0.3.1", port);
    if (fd >= 0 && send(fd, "GET / HTTP/1.1\r\nX-Endless: ", 27, MSG_NOSIGNAL) == 27) {
      for (;;) {
        const ssize_t n = send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) *sent += size_t(n);
        if (stop || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || n == 0) break;
        if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    if (fd >= 0) close(fd);
    Nap(stop, std::chrono::milliseconds(100));
  }
}

}  // namespace

TEST(HostileLoad, SlowClientsAndAnEndlessHeadLeaveHonestPlayersServed) {
  const fs::path dir = fs::temp_directory_path() / ("qv_hostile_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    TServerProcess server(QV_SERVER_BIN, (dir / "scores.db").string(), (dir / "server.log").string());
    ASSERT_TRUE(server.Running());
    ASSERT_EQ(Probe(server.Url() + kHandshakePath).Status, 200);  // warmed up: the store is open
    const size_t idle = ResidentBytes(server.Pid());
    ASSERT_GT(idle, 0u);

    std::atomic<bool> stop{false};
    std::atomic<size_t> endless{0}, peak{idle};
    std::vector<std::thread> attackers;
    for (int a = 0; a < kSlowAddresses; ++a)
      attackers.emplace_back(Dribble, std::cref(stop), server.Port(), "127.0.2." + std::to_string(a + 1),
                             kSlowPerAddress);
    attackers.emplace_back(SendEndlessHead, std::cref(stop), server.Port(), &endless);
    attackers.emplace_back([&] {
      while (!stop) {
        peak = std::max(peak.load(), ResidentBytes(server.Pid()));
        Nap(stop, std::chrono::milliseconds(100));
      }
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));  // every slow connection is open

    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      auto start = Clock::now();
      const TProbeAnswer handshake = Probe(server.Url() + kHandshakePath, "127.0.0.1");
      const double handshakeSeconds = SecondsSince(start);
      EXPECT_EQ(handshake.Status, 200) << handshake.Body;
      EXPECT_LT(handshakeSeconds, 1.0);
      start = Clock::now();
      const std::string code =
          EncodeLetters(ScoreText("Honest" + std::to_string(round), 1000 + round, HandshakeToken(handshake.Body), ""));
      const TProbeAnswer submission = Probe(server.Url() + kSubmissionPath + code, "127.0.0.1");
      const double submissionSeconds = SecondsSince(start);
      EXPECT_EQ(submission.Status, 200) << submission.Body;
      EXPECT_LT(submissionSeconds, 1.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    stop = true;
    for (auto& t : attackers) t.join();

    EXPECT_GT(endless.load(), size_t(64) << 10) << "the endless head was hardly sent";
    EXPECT_LT(peak.load(), idle + kMemoryBound) << "idle " << idle << " bytes, peak " << peak.load();
    EXPECT_NE(Probe(server.Url() + kWorldScoresPath).Body.find("Honest2"), std::string::npos);
  }
  fs::remove_all(dir);
}
