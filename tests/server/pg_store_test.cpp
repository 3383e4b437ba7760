// The PostgreSQL store under what only a shared database meets: several
// server instances and workers at the same moment. (What every back end must
// do is in score_store_test.cpp, which runs on this one too.)
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "pg_test_support.h"
#include "server/pg_score_store.h"
#include "server/recording_hash.h"

namespace {

constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t t0 = 1'800'000'000'000;

// `n` stores on one database, as `n` server instances would have.
std::vector<std::unique_ptr<TScoreStore>> Instances(const std::string& conninfo, int n) {
  std::vector<std::unique_ptr<TScoreStore>> stores;
  for (int i = 0; i < n; ++i) {
    std::string error;
    stores.push_back(OpenPgScoreStore(conninfo, 4, &error));
    EXPECT_TRUE(stores.back()) << error;
  }
  return stores;
}

TSubmitRequest Submission(const std::string& key, const std::string& address, int32_t score) {
  TSubmitRequest r;
  r.TokenKey = key;
  r.Address = address;
  r.NowMs = t0;
  r.Score = TNewScore{"captain", score, "", address, t0 / 1000};
  r.AwaitRecording = true;
  r.AwaitUntilMs = t0 + kMinute;
  return r;
}

TEST(PgStore, InstancesAtOnceRedeemATokenOnceAndKeepAnAddressWithinItsBudget) {
  QV_FRESH_PG_DATABASE(conninfo);
  auto stores = Instances(conninfo, 2);
  ASSERT_TRUE(stores[0] && stores[1]);
  TStoreLimits limits;
  limits.AwaitedPerAddress = 3;
  limits.TokensPerAddress = 64;
  // One token, sent to both instances by eight threads at once, each with a
  // score of its own: one is stored. Another, sent by eight threads with the
  // same score (a request retried): stored once, every answer the first's.
  ASSERT_TRUE(stores[0]->IssueToken("contested", "10.0.0.1", t0, t0 + kMinute, limits));
  ASSERT_TRUE(stores[1]->IssueToken("retried", "10.0.0.1", t0, t0 + kMinute, limits));
  std::atomic<int> stored{0}, retried{0};
  std::set<int64_t> ids;
  std::mutex idsMutex;
  {
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i)
      threads.emplace_back([&, i] {
        TScoreStore& store = *stores[i % 2];
        if (i < 8) {
          if (store.Submit(Submission("contested", "10.0.0.1", 1 + i), limits, nullptr) == TSubmitResult::Stored)
            ++stored;
          return;
        }
        int64_t id = 0;
        if (store.Submit(Submission("retried", "10.0.0.1", 50), limits, &id) == TSubmitResult::Stored) {
          ++retried;
          std::lock_guard<std::mutex> lock(idsMutex);
          ids.insert(id);
        }
      });
    for (auto& t : threads) t.join();
  }
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(retried, 8);
  EXPECT_EQ(ids.size(), 1u);
  EXPECT_EQ(stores[0]->Count(), 2);
  // Twenty tokens of one address, redeemed at once through both instances:
  // the address's budget of scores awaiting a recording holds across them.
  for (int i = 0; i < 20; ++i)
    ASSERT_TRUE(stores[i % 2]->IssueToken("t" + std::to_string(i), "10.0.0.2", t0, t0 + kMinute, limits));
  std::atomic<int> accepted{0}, tooMany{0};
  {
    std::vector<std::thread> threads;
    for (int i = 0; i < 20; ++i)
      threads.emplace_back([&, i] {
        const TSubmitResult r = stores[i % 2]->Submit(Submission("t" + std::to_string(i), "10.0.0.2", 2), limits, nullptr);
        if (r == TSubmitResult::Stored) ++accepted;
        if (r == TSubmitResult::TooManyAwaited) ++tooMany;
      });
    for (auto& t : threads) t.join();
  }
  EXPECT_EQ(accepted, 3);
  EXPECT_EQ(tooMany, 17);
  EXPECT_EQ(stores[1]->Use("10.0.0.2", t0).Awaited, 3);
  EXPECT_EQ(stores[0]->Count(), 2 + 3);
}

TEST(PgStore, WorkersOfSeveralProcessesTakeEachJobOnce) {
  QV_FRESH_PG_DATABASE(conninfo);
  auto stores = Instances(conninfo, 3);
  ASSERT_TRUE(stores[0] && stores[1] && stores[2]);
  TStoreLimits limits;
  limits.QueuedChecksPerAddress = 1000;
  limits.AwaitedPerAddress = 1000;
  limits.TokensPerAddress = 1000;
  constexpr int kJobs = 120;
  for (int i = 0; i < kJobs; ++i) {
    const std::string key = "k" + std::to_string(i);
    const std::string address = "10.0." + std::to_string(i % 7) + ".1";
    ASSERT_TRUE(stores[0]->IssueToken(key, address, t0, t0 + kMinute, limits));
    ASSERT_EQ(stores[0]->Submit(Submission(key, address, i), limits, nullptr), TSubmitResult::Stored);
    TUploadRequest u;
    u.TokenKey = key;
    u.Address = address;
    u.NowMs = t0;
    u.Recording = "game " + std::to_string(i);
    u.Hash = Sha256Hex(u.Recording);
    ASSERT_EQ(stores[0]->AttachRecording(u, limits).Result, TUploadResult::Queued);
  }
  // Six workers in three "processes" empty the queue together.
  std::mutex mutex;
  std::map<int64_t, int> taken;
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 6; ++w)
    workers.emplace_back([&, w] {
      const std::string name = "worker-" + std::to_string(w);
      TCheckJob job;
      while (stores[w % 3]->TakeCheck(name, t0 + 1000, kMinute, &job)) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          ++taken[job.ScoreId];
        }
        EXPECT_EQ(job.Recording, "game " + std::to_string(job.Score));
        if (stores[w % 3]->FinishCheck(job.ScoreId, name, TCheck::Verified, "")) ++finished;
      }
    });
  for (auto& t : workers) t.join();
  EXPECT_EQ(taken.size(), size_t(kJobs));
  for (const auto& [id, times] : taken) EXPECT_EQ(times, 1) << "score " << id;
  EXPECT_EQ(finished, kJobs);
  EXPECT_EQ(stores[1]->QueuedChecks(), 0);
  EXPECT_EQ(stores[2]->Best(1000, TBoard::Verified).size(), size_t(kJobs));
}

TEST(PgStore, TheSameRecordingSentAtOnceIsKeptOnceAndTheOtherIsItsCopy) {
  QV_FRESH_PG_DATABASE(conninfo);
  auto stores = Instances(conninfo, 2);
  ASSERT_TRUE(stores[0] && stores[1]);
  TStoreLimits limits;
  std::vector<TUploadRequest> uploads;
  for (int i = 0; i < 6; ++i) {
    const std::string key = "k" + std::to_string(i), address = "10.0.0." + std::to_string(i);
    ASSERT_TRUE(stores[0]->IssueToken(key, address, t0, t0 + kMinute, limits));
    ASSERT_EQ(stores[0]->Submit(Submission(key, address, 700), limits, nullptr), TSubmitResult::Stored);
    TUploadRequest u;
    u.TokenKey = key;
    u.Address = address;
    u.NowMs = t0;
    u.Recording = "one game";
    u.Hash = Sha256Hex(u.Recording);
    uploads.push_back(u);
  }
  std::atomic<int> queued{0}, copies{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&, i] {
      const TUploadResult r = stores[i % 2]->AttachRecording(uploads[size_t(i)], limits).Result;
      if (r == TUploadResult::Queued) ++queued;
      if (r == TUploadResult::Copy) ++copies;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(copies, 5);
}

}  // namespace
