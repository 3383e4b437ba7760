// The check queue of a real server: one address's flood of never-ending
// recordings does not hold up another's honest game; a killed server's
// queue is worked off after its restart; a stop is quick and leaves no
// checker behind; a checker that cannot run is tried again, never held
// against the score; one address's uploads stay within its disk budget.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "build_pace.h"
#include "http_probe.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server/pages.h"
#include "server_fixture.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCheckSeconds = 2;  // CPU; a check may take 2 * 2 + 5 = 9 s on the clock
constexpr int kCheckWallSeconds = 2 * kCheckSeconds + 5;

class CheckQueue : public TServerFixture {
 protected:
  void SetUp() override {
    TServerFixture::SetUp();
    // Sleeps on a recording that starts "never-ending" (under a name this
    // test can find among the processes), answers "could not run" while the
    // file `broken` exists, and hands anything else to the real checker.
    sleeper_ = "qv-never-ending-" + std::to_string(getpid());
    const fs::path fake = dir_ / "fake-check";
    std::ofstream(fake) << "#!/bin/bash\n"
                        << "for last; do :; done\n"
                        << "if head -c 12 \"$last\" | grep -q '^never-ending'; then exec -a " << sleeper_
                        << " sleep 1000; fi\n"
                        << "if [ -e '" << (dir_ / "broken").string()
                        << "' ]; then echo 'could not run: no data'; exit 3; fi\n"
                        << "exec '" << QV_BIN_DIR << "/qorvane-replay-check' \"$@\"\n";
    fs::permissions(fake, fs::perms::owner_all);
  }

  void Start(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--data", QV_BIN_DIR, "--checker", (dir_ / "fake-check").string(),
                                     "--checkers", "2", "--check-seconds", std::to_string(kCheckSeconds),
                                     "--check-lease", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    TServerFixture::Start(args);
  }

  // Checker processes of this test still alive.
  int Sleepers() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string comm = ReadText(entry.path() / "cmdline");
      if (comm.rfind(sleeper_, 0) == 0) ++n;
    }
    return n;
  }
  std::string NeverEnding(int i) { return "never-ending " + std::to_string(i) + "\n"; }

  std::string sleeper_;
};

TEST_F(CheckQueue, AFloodDoesNotHoldUpAnHonestGameAndAKilledServersQueueIsWorkedOff) {
  Start();
  constexpr int kFlood = 8;
  const std::string flooder = "127.0.0.7", honest = "127.0.0.8";
  for (int i = 0; i < kFlood; ++i)
    EXPECT_EQ(Upload(Submit("Flood" + std::to_string(i), 100000 + i, flooder), NeverEnding(i), flooder), 202);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // both workers busy with the flood
  const auto uploaded = Clock::now();
  EXPECT_EQ(Upload(Submit("Honest", kLostGameScore, honest), game_, honest), 202);
  double waited = -1;
  for (const auto end = uploaded + std::chrono::seconds(3 * kCheckWallSeconds); Clock::now() < end;) {
    if (CheckOf(AllScores(), "Honest") == "verified") {
      waited = std::chrono::duration<double>(Clock::now() - uploaded).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::printf("the honest game was verified %.1f s after its upload (one check may take %d s)\n", waited,
              kCheckWallSeconds);
  ASSERT_GE(waited, 0) << AllScores();
  // One check's time, and the honest check itself.
  EXPECT_LT(waited, kCheckWallSeconds + 5);
  EXPECT_NE(Probe(server->Url() + kWorldScoresPath).Body.find(">Honest<"), std::string::npos);
  // The captains to beat are verified ones, not the flood's higher claims.
  const std::string home = Probe(server->Url() + "/").Body;
  EXPECT_NE(home.find(">Honest<"), std::string::npos) << home;
  EXPECT_EQ(home.find(">Flood"), std::string::npos) << home;
  // The honest recording, downloaded and sent again by another: a copy.
  EXPECT_EQ(Upload(Submit("Thief", kLostGameScore, "127.0.0.9"), game_, "127.0.0.9"), 202);
  const std::string all = AllScores();
  EXPECT_EQ(CheckOf(all, "Thief"), "not verified");
  EXPECT_NE(all.find("copy of score #" + std::to_string(kFlood + 1)), std::string::npos) << all;

  // Killed with checks under way and more queued: its checkers die with it.
  EXPECT_GT(Sleepers(), 0);
  server->StopWith(SIGKILL);
  for (int i = 0; i < 50 && Sleepers() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Sleepers(), 0);
  // What its checks left in their scratch folders is removed at the next start.
  const fs::path leftover = dir_ / "scores.db.scratch" / "check-7" / "leftover";
  fs::create_directories(leftover.parent_path());
  std::ofstream(leftover) << "x";
  Start();
  EXPECT_FALSE(fs::exists(leftover.parent_path()));
  ASSERT_TRUE(AwaitVerdicts(kFlood * kCheckWallSeconds)) << AllScores();
  const std::string page = AllScores();
  for (int i = 0; i < kFlood; ++i) EXPECT_EQ(CheckOf(page, "Flood" + std::to_string(i)), "not verified") << i;
  EXPECT_EQ(CheckOf(page, "Honest"), "verified");
  // The flood's recordings keep their verdict, not their bytes.
  EXPECT_EQ(Probe(server->Url() + kReplayDownloadPath + "1").Status, 404);
}

TEST_F(CheckQueue, AStopIsQuickAndAChecksThatCouldNotRunAreTriedAgainNeverRefused) {
  std::ofstream(dir_ / "broken") << "";
  Start();
  EXPECT_EQ(Upload(Submit("Sleeper", 500, "127.0.0.7"), NeverEnding(0), "127.0.0.7"), 202);
  EXPECT_EQ(Upload(Submit("Unlucky", kLostGameScore, "127.0.0.8"), game_, "127.0.0.8"), 202);
  // The unlucky one's checker cannot run: it stays "checking", and is tried again.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(CheckOf(AllScores(), "Unlucky"), "checking");
  EXPECT_EQ(Sleepers(), 1);
  const auto stopping = Clock::now();
  server->StopWith(SIGTERM);
  const double stopSeconds = std::chrono::duration<double>(Clock::now() - stopping).count();
  std::printf("stopped %.2f s after the terminate signal\n", stopSeconds);
  EXPECT_LT(stopSeconds, 2.0);
  EXPECT_EQ(Sleepers(), 0);
  const std::string log = ReadText(dir_ / "server.log");
  EXPECT_NE(log.find("could not run"), std::string::npos) << log;
  EXPECT_NE(log.find("abandoned"), std::string::npos) << log;

  // The checker works again: both come out with a verdict (the honest game
  // within a second of CPU, in a normal build, the sleeper past it).
  fs::remove(dir_ / "broken");
  Start({"--check-seconds", std::to_string(1 * kBuildSlowness)});
  ASSERT_TRUE(AwaitVerdicts(30 * kBuildSlowness)) << AllScores();
  const std::string page = AllScores();
  EXPECT_EQ(CheckOf(page, "Unlucky"), "verified");
  EXPECT_EQ(CheckOf(page, "Sleeper"), "not verified");
  EXPECT_NE(page.find("took longer than"), std::string::npos) << page;
}

TEST_F(CheckQueue, OneAddressUploadsStayWithinItsDiskBudget) {
  // (Under 8 KiB each: the test client sends them as a form.)
  constexpr int kBudget = 24 << 10, kEach = 6 << 10;
  Start({"--bytes-per-address", std::to_string(kBudget), "--max-recording", std::to_string(2 * kEach),
         "--checks-per-address", "100"});
  const std::string flooder = "127.0.0.7";
  int accepted = 0, refused = 0;
  for (int i = 0; i < 12; ++i) {
    std::string junk = NeverEnding(i);
    junk.resize(kEach, '#');
    const long status = Upload(Submit("Junk" + std::to_string(i), 1000 + i, flooder), junk, flooder);
    if (status != 202 && status != 429) ADD_FAILURE() << "upload " << i << ": " << status;
    accepted += status == 202;
    refused += status == 429;
  }
  EXPECT_EQ(accepted, kBudget / kEach);
  EXPECT_EQ(refused, 12 - kBudget / kEach);
  // Over the size a recording may have: refused before it is read.
  EXPECT_EQ(Upload(Submit("Huge", 1, "127.0.0.9"), std::string(2 * kEach + 1, '#'), "127.0.0.9"), 413);
  // Another address is not held up.
  EXPECT_EQ(Upload(Submit("Honest", kLostGameScore, "127.0.0.8"), game_, "127.0.0.8"), 202);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir_ / "scores.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COALESCE(SUM(length(r.bytes)), 0) FROM recordings r JOIN scores s ON s.id = r.score_id "
                                   "WHERE s.address = ?1", -1, &s,
                               nullptr),
            SQLITE_OK);
  sqlite3_bind_text(s, 1, flooder.c_str(), -1, SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_LE(sqlite3_column_int64(s, 0), kBudget);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace
