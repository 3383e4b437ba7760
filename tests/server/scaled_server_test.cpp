// The scaled server end to end, on this machine: nginx (with the shipped
// site configuration) in front of two web instances and two checker
// processes on one PostgreSQL database. Game clients from addresses of their
// own submit through nginx while one instance and one checker are killed.
// Nothing acknowledged may be lost or doubled, and no check may be done twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "http_probe.h"
#include "nginx_process.h"
#include "pg_test_support.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server/pages.h"
#include "server/pg_connection.h"
#include "server_fixture.h"
#include "server_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A stand-in for qorvane-replay-check with the same command line, answer and
// exit codes: it "plays" for a moment, then finds an even claimed score
// verified and an odd one played out to another end. Each check that
// finishes writes its recording's seed line to `done`, so a check done twice
// shows. (The real checker is tested on its own; here its time only matters.)
void WriteFakeChecker(const fs::path& script, const fs::path& done) {
  std::ofstream out(script);
  out << "#!/bin/sh\n"
         "# --data DIR --score N FILE\n"
         "sleep 0.5\n"
         "seed=$(grep '^seed ' \"$5\")\n"
         "echo \"$seed\" >> '"
      << done.string()
      << "'\n"
         "if [ $(($4 % 2)) -eq 0 ]; then echo 'verified: played again to the very score'; exit 0; fi\n"
         "echo 'mismatch: played out to another end'; exit 1\n";
  out.close();
  fs::permissions(script, fs::perms::owner_all);
}

struct TGame {
  std::string Name;
  int32_t Score = 0;
  bool Acknowledged = false;  // the submission was answered OK
  bool UploadSent = false;    // its recording went out (answered or not)
  bool Uploaded = false;      // its recording was answered 202
};

TEST(ScaledServer, NothingAcknowledgedIsLostOrDoubledWhenAnInstanceAndACheckerAreKilled) {
  QV_FRESH_PG_DATABASE(conninfo);
  if (TNginxProcess::Binary().empty()) {
    if (PgRequired()) FAIL() << "nginx needed on CI";
    GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
  }
  const fs::path dir = fs::temp_directory_path() / ("qv_scaled_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path checker = dir / "fake-check", done = dir / "checked.txt";
  WriteFakeChecker(checker, done);
  const std::string game = ReadText(fs::path(QV_SOURCE_DIR) / "tests/scenario/replays/short-game.qvreplay");
  ASSERT_NE(game.find("\nseed "), std::string::npos);

  // Two web instances that trust nginx's word on the client's address, and
  // two checkers with short leases (so a dead one's job comes back soon).
  std::vector<std::unique_ptr<TServerProcess>> web, checkers;
  for (int i = 0; i < 2; ++i) {
    web.push_back(std::make_unique<TServerProcess>(
        QV_SERVER_BIN, conninfo, (dir / ("web-" + std::to_string(i) + ".log")).string(),
        std::vector<std::string>{"--role", "web", "--data", QV_BIN_DIR, "--trusted-proxy", "127.0.0.1", "--threads",
                                 "8"}));
    ASSERT_TRUE(web.back()->Running()) << ReadText(dir / ("web-" + std::to_string(i) + ".log"));
  }
  for (int i = 0; i < 2; ++i) {
    checkers.push_back(std::make_unique<TServerProcess>(
        QV_SERVER_BIN, conninfo, (dir / ("checker-" + std::to_string(i) + ".log")).string(),
        std::vector<std::string>{"--role", "checker", "--data", QV_BIN_DIR, "--checker", checker.string(),
                                 "--checkers", "1", "--check-lease", "2", "--scratch",
                                 (dir / ("scratch-" + std::to_string(i))).string()}));
    ASSERT_TRUE(checkers.back()->Started()) << ReadText(dir / ("checker-" + std::to_string(i) + ".log"));
  }
  TNginxProcess nginx((dir / "nginx").string(), QV_SOURCE_DIR "/deploy/nginx/qorvane.conf",
                      {web[0]->Port(), web[1]->Port()});
  ASSERT_TRUE(nginx.Running()) << nginx.Error();

  // Six players, each from an address of its own, five games each, one
  // after the other: handshake, submission, recording, all through nginx.
  constexpr int kPlayers = 6, kGames = 5;
  std::vector<TGame> games(kPlayers * kGames);
  std::atomic<int> acknowledged{0};
  std::vector<std::thread> players;
  const auto giveUp = Clock::now() + std::chrono::seconds(40);
  for (int p = 0; p < kPlayers; ++p)
    players.emplace_back([&, p] {
      const std::string from = "127.0.1." + std::to_string(p + 1);
      for (int g = 0; g < kGames; ++g) {
        TGame& game_ = games[size_t(p * kGames + g)];
        game_.Name = "P" + std::to_string(p) + "G" + std::to_string(g);
        game_.Score = 100 * (g + 1) + 10 * p + (g % 2);  // odd scores come out "mismatch"
        // A handshake that fails, or a submission refused outright (nothing
        // stored under its token), starts the game's sending again with a
        // new token. A submission without an answer may have been stored:
        // it is sent again under the same token, and if it still has none
        // the game is given up (stored once or not at all, never twice).
        bool unknown = false;
        for (int attempt = 0; attempt < 3 && !game_.Acknowledged && !unknown && Clock::now() < giveUp; ++attempt) {
          const TProbeAnswer hello = Probe(nginx.Url() + kHandshakePath, from);
          const std::string token = hello.Status == 200 ? HandshakeToken(hello.Body) : "";
          if (token.empty()) continue;
          const std::string submission =
              nginx.Url() + kSubmissionPath + EncodeLetters(ScoreText(game_.Name, game_.Score, token, ""));
          TProbeAnswer sent = Probe(submission, from);
          for (int again = 0; again < 2 && (!sent.Reached || sent.Status >= 500); ++again) sent = Probe(submission, from);
          unknown = !sent.Reached || sent.Status >= 500;
          if (sent.Status != 200) continue;
          game_.Acknowledged = true;
          ++acknowledged;
          std::string recording = game;
          const size_t seed = recording.find("\nseed ") + 6;
          recording.replace(seed, recording.find('\n', seed) - seed, std::to_string(1000 + p * kGames + g));
          game_.UploadSent = true;
          game_.Uploaded = Probe(nginx.Url() + kReplayPath + token, from, "POST", recording).Status == 202;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the next game
      }
    });
  // Midway, one web instance dies without a word, and so does a checker in
  // the middle of a check (its job leased to it).
  std::string error;
  auto db = TPgConnection::Open(conninfo, &error);
  ASSERT_TRUE(db) << error;
  const TPgStatement kLeasedTo{"leased_to", "SELECT score_id FROM checks WHERE worker LIKE $1"};
  const std::string deadWorker = "%:" + std::to_string(checkers[0]->Pid()) + ":%";
  bool webKilled = false, checkerKilled = false;
  int64_t orphan = 0;  // the job the dead checker had under way
  while ((!webKilled || !checkerKilled) && Clock::now() < giveUp) {
    if (!webKilled && acknowledged >= kPlayers * kGames / 2) {
      web[0]->StopWith(SIGKILL);
      webKilled = true;
    }
    if (!checkerKilled && db->Run(kLeasedTo, {TPgParam::Text(deadWorker)}).Rows() > 0) {
      checkers[0]->StopWith(SIGKILL);
      checkerKilled = true;
      // Still its own after its death (unless it finished in the moment between).
      const TPgResult leased = db->Run(kLeasedTo, {TPgParam::Text(deadWorker)});
      if (leased.Rows() > 0) orphan = leased.Int(0, 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(webKilled && checkerKilled) << "the kills came too late";
  for (auto& t : players) t.join();

  // Every recording gets its verdict from the checker that is left (the
  // dead one's job once its lease has run out).
  const TPgStatement kPending{"pending", "SELECT count(*) FROM checks"};
  while (db->Run(kPending).Int(0, 0) > 0 && Clock::now() < giveUp + std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(db->Run(kPending).Int(0, 0), 0) << "checks still queued";

  // Every acknowledged score is stored once; its recording, when answered
  // 202, got exactly one verdict, and only even scores are verified.
  const TPgResult rows = db->Run({"rows", "SELECT name, score, checked FROM scores ORDER BY id"});
  std::map<std::string, int> times;
  std::map<std::string, int> check;
  for (int i = 0; i < rows.Rows(); ++i) {
    ++times[rows.Text(i, 0)];
    check[rows.Text(i, 0)] = int(rows.Int(i, 2));
  }
  int uploads = 0;
  std::vector<const TGame*> verified;
  for (const TGame& g : games) {
    if (!g.Acknowledged) continue;
    EXPECT_EQ(times[g.Name], 1) << g.Name;
    if (!g.Uploaded) continue;
    ++uploads;
    EXPECT_EQ(check[g.Name], g.Score % 2 == 0 ? 2 : 3) << g.Name;
    if (g.Score % 2 == 0) verified.push_back(&g);
  }
  // Nothing fails for the instance's death: what was in flight there went to
  // the other one (a submission or an upload it had stored already is
  // answered as the first time).
  EXPECT_EQ(acknowledged, kPlayers * kGames);
  EXPECT_EQ(uploads, acknowledged);
  for (const auto& [name, n] : times) EXPECT_EQ(n, 1) << name << " stored " << n << " times";

  // The dead checker's job was taken again and finished by the other one.
  if (orphan) {
    EXPECT_NE(ReadText(dir / "checker-1.log").find("check of score " + std::to_string(orphan) + ":"), std::string::npos)
        << "score " << orphan;
  }

  // No check finished twice: each seed once in the checkers' own record.
  // Every recording answered 202 was checked; one whose answer was lost
  // with its instance may have been; one never sent was not.
  std::map<std::string, int> checked;
  std::istringstream lines(ReadText(done));
  for (std::string line; std::getline(lines, line);) ++checked[line];
  for (const auto& [seed, n] : checked) EXPECT_EQ(n, 1) << seed << " checked " << n << " times";
  for (size_t i = 0; i < games.size(); ++i) {
    const int n = checked.count("seed " + std::to_string(1000 + i)) ? 1 : 0;
    if (games[i].Uploaded) {
      EXPECT_EQ(n, 1) << games[i].Name << "'s recording was not checked";
    }
    if (!games[i].UploadSent) {
      EXPECT_EQ(n, 0) << games[i].Name << "'s recording was never sent";
    }
  }

  // The board, through nginx, shows the verified scores highest first.
  std::sort(verified.begin(), verified.end(), [](const TGame* a, const TGame* b) { return a->Score > b->Score; });
  const std::string board = Probe(nginx.Url() + kWorldScoresPath, "127.0.2.1").Body;
  size_t at = 0;
  for (const TGame* g : verified) {
    const size_t found = board.find(">" + g->Name + "<", at);
    ASSERT_NE(found, std::string::npos) << g->Name << " missing or out of order";
    at = found;
  }
  for (const TGame& g : games) {
    if (g.Score % 2 == 1) {
      EXPECT_EQ(board.find(">" + g.Name + "<"), std::string::npos) << g.Name;
    }
  }

  // A handshake answered by one instance was redeemed at the other: some
  // address's handshakes and submissions are not split alike between them.
  auto counts = [&](int i, const char* path) {
    std::map<std::string, int> n;
    std::istringstream log(ReadText(dir / ("web-" + std::to_string(i) + ".log")));
    for (std::string line; std::getline(log, line);) {
      std::istringstream words(line);
      std::string when, address, method, target, status;
      words >> when >> address >> method >> target >> status;
      if (status == "200" && target.rfind(path, 0) == 0) ++n[address];
    }
    return n;
  };
  const auto hello0 = counts(0, kHandshakePath), sent0 = counts(0, kSubmissionPath);
  const auto hello1 = counts(1, kHandshakePath), sent1 = counts(1, kSubmissionPath);
  EXPECT_FALSE(hello0.empty() || hello1.empty() || sent0.empty() || sent1.empty());
  bool crossed = false;
  for (int p = 0; p < kPlayers; ++p) {
    const std::string from = "127.0.1." + std::to_string(p + 1);
    auto get = [&](const std::map<std::string, int>& m) { return m.count(from) ? m.at(from) : 0; };
    crossed = crossed || get(hello0) != get(sent0);
  }
  EXPECT_TRUE(crossed) << "every token was redeemed where it was issued";
  if (!HasFailure() && !std::getenv("QV_KEEP_TEST_FILES")) fs::remove_all(dir);
}

// What a process is told to be: a checker needs the game's data and a
// scratch folder no other process works in.
TEST(ServerRoles, ACheckerNeedsTheGamesDataAndAScratchFolderOfItsOwn) {
  const fs::path dir = fs::temp_directory_path() / ("qv_roles_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string db = (dir / "scores.db").string(), log = (dir / "server.log").string();
  auto exitOf = [&](const std::vector<std::string>& args) {
    TServerProcess p(QV_SERVER_BIN, db, log, args);
    const int status = p.StopWith(SIGTERM);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(exitOf({"--role", "checker"}), 2);
  EXPECT_NE(ReadText(log).find("--role checker needs --data"), std::string::npos) << ReadText(log);
  EXPECT_EQ(exitOf({"--role", "cook"}), 2);

  const std::vector<std::string> checker = {"--role", "checker", "--data", QV_BIN_DIR, "--scratch",
                                            (dir / "scratch").string()};
  TServerProcess first(QV_SERVER_BIN, db, log, checker);
  ASSERT_TRUE(first.Started()) << ReadText(log);
  EXPECT_NE(first.FirstLine().find("checking games from"), std::string::npos) << first.FirstLine();
  EXPECT_EQ(exitOf(checker), 1);
  EXPECT_NE(ReadText(log).find("another checker's"), std::string::npos) << ReadText(log);
  // Terminated, it stops at once.
  const int status = first.StopWith(SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  fs::remove_all(dir);
}

}  // namespace
