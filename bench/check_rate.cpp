// Checks per minute: queues recorded games in a store (an SQLite file or a
// PostgreSQL database), starts checker processes on it (qorvane-server
// --role checker) and times them until the queue is empty.
//
//   check_rate --db WHERE --data DIR [--games N] [--checkers LIST] [--replay FILE]
//              [--server-bin FILE] [--max-seconds S]
//
// Each game is the kept short game with a seed of its own, so no two are
// copies; each is played to its end. For each count in LIST (default 1,2)
// the queue is filled anew and that many single-worker checker processes
// empty it. Bounded: --max-seconds per count (default 300).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/recording_hash.h"
#include "server/score_store.h"
#include "tests/server/server_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Queues `games` recordings from as many addresses; false when the store refuses.
bool Fill(TScoreStore& store, const std::string& game, int32_t claim, int games, int round) {
  TStoreLimits limits;
  for (int i = 0; i < games; ++i) {
    const std::string address = "10." + std::to_string(round) + "." + std::to_string(i / 250) + "." +
                                std::to_string(i % 250 + 1);
    const std::string key = "bench-" + std::to_string(round) + "-" + std::to_string(i);
    const int64_t now = NowMs();
    if (!store.IssueToken(key, address, now, now + 600000, limits)) return false;
    TSubmitRequest s;
    s.TokenKey = key;
    s.Address = address;
    s.NowMs = now;
    s.Score = TNewScore{"bench", claim, "", address, now / 1000};
    s.AwaitRecording = true;
    s.AwaitUntilMs = now + 600000;
    if (store.Submit(s, limits, nullptr) != TSubmitResult::Stored) return false;
    TUploadRequest u;
    u.TokenKey = key;
    u.Address = address;
    u.NowMs = now;
    u.Recording = game;
    const size_t seed = u.Recording.find("\nseed ");
    if (seed == std::string::npos) return false;
    u.Recording.replace(seed + 6, u.Recording.find('\n', seed + 6) - seed - 6,
                        std::to_string(round * 100000 + i + 1));
    u.Hash = Sha256Hex(u.Recording);
    if (store.AttachRecording(u, limits).Result != TUploadResult::Queued) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A game that ends in a game over (one that ends through the exit
  // question is refused before any play). Each copy gets a seed of its own,
  // so each check plays a game of its own to its end (its verdict is a
  // mismatch: only the kept seed makes the kept score); the play is what is timed.
  std::string db, data, replay = QV_SOURCE_DIR "/tests/scenario/replays/lost-game.qvreplay",
                        serverBin = QV_SERVER_BIN, counts = "1,2";
  int games = 20, maxSeconds = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || i + 1 >= argc) {
      std::fprintf(flag == "--help" ? stdout : stderr,
                   "usage: check_rate --db WHERE --data DIR [--games N] [--checkers LIST] [--replay FILE]\n"
                   "                  [--server-bin FILE] [--max-seconds S]\n");
      return flag == "--help" ? 0 : 2;
    }
    const std::string value = argv[++i];
    if (flag == "--db") db = value;
    else if (flag == "--data") data = value;
    else if (flag == "--games") games = std::clamp(std::atoi(value.c_str()), 1, 10000);
    else if (flag == "--checkers") counts = value;
    else if (flag == "--replay") replay = value;
    else if (flag == "--server-bin") serverBin = value;
    else if (flag == "--max-seconds") maxSeconds = std::clamp(std::atoi(value.c_str()), 1, 3600);
    else {
      std::fprintf(stderr, "check_rate: %s: unknown option\n", flag.c_str());
      return 2;
    }
  }
  if (db.empty() || data.empty()) {
    std::fprintf(stderr, "check_rate: --db and --data are needed\n");
    return 2;
  }
  const std::string game = ReadFile(replay);
  // The score the recording claims is the one submitted with it.
  const size_t claimAt = game.find("\nscore ");
  const int32_t claim = claimAt == std::string::npos ? 0 : std::atoi(game.c_str() + claimAt + 7);
  std::string error;
  const std::unique_ptr<TScoreStore> store = OpenScoreStore(db, &error);
  if (!store || game.empty()) {
    std::fprintf(stderr, "check_rate: %s\n", store ? ("cannot read " + replay).c_str() : error.c_str());
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / ("qv_check_rate_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::printf("%-9s %6s %9s %12s\n", "checkers", "games", "seconds", "checks/min");
  int round = 0;
  bool ok = true;
  for (std::stringstream list(counts); list.good();) {
    std::string item;
    std::getline(list, item, ',');
    const int checkers = std::clamp(std::atoi(item.c_str()), 1, 16);
    if (!Fill(*store, game, claim, games, ++round)) {
      std::fprintf(stderr, "check_rate: the store refused a game\n");
      return 1;
    }
    const auto start = Clock::now();
    std::vector<std::unique_ptr<TServerProcess>> processes;
    for (int c = 0; c < checkers; ++c)
      processes.push_back(std::make_unique<TServerProcess>(
          serverBin, db, (dir / ("checker-" + std::to_string(c) + ".log")).string(),
          std::vector<std::string>{"--role", "checker", "--data", data, "--checkers", "1", "--scratch",
                                   (dir / ("scratch-" + std::to_string(c))).string()}));
    while (store->QueuedChecks() > 0 && Clock::now() - start < std::chrono::seconds(maxSeconds))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int64_t left = store->QueuedChecks();
    processes.clear();
    std::printf("%-9d %6d %9.1f %12.1f%s\n", checkers, games, seconds, double(games - left) * 60 / seconds,
                left ? "  (stopped by the clock)" : "");
    std::fflush(stdout);
    ok = ok && left == 0;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return ok ? 0 : 1;
}
