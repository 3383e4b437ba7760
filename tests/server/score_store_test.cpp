// The store, on every back end: tokens, submissions, recordings and their
// budgets, copies, and the check queue with its leases and its fairness.
#include <gtest/gtest.h>

#include <set>

#include "server/recording_hash.h"
#include "server/score_store.h"
#include "store_back_ends.h"

namespace {

constexpr int64_t kMinute = 60 * 1000;
constexpr int64_t t0 = 1'800'000'000'000;  // some time in 2027

class Store : public ::testing::TestWithParam<TStoreBackEnd> {
 protected:
  void SetUp() override {
    std::string skip;
    where_ = GetParam().FreshStore(&skip);
    if (where_.empty()) GTEST_SKIP() << skip;
    Reopen();
  }
  void TearDown() override {
    store.reset();
    if (!where_.empty() && GetParam().Drop) GetParam().Drop(where_);
  }
  void Reopen() {
    store.reset();
    std::string error;
    store = OpenScoreStore(where_, &error);
    ASSERT_TRUE(store) << error;
  }

  // A token issued to `address` at `now`, good for a minute.
  std::string Token(const std::string& address, int64_t now = t0) {
    const std::string key = "token-" + std::to_string(++tokens_);
    EXPECT_TRUE(store->IssueToken(key, address, now, now + kMinute, limits));
    return key;
  }
  TSubmitResult Submit(const std::string& key, const std::string& address, int32_t score, int64_t now = t0,
                       int64_t* id = nullptr, bool await = true) {
    TSubmitRequest r;
    r.TokenKey = key;
    r.Address = address;
    r.NowMs = now;
    r.Score = TNewScore{"captain " + std::to_string(score), score, "", address, now / 1000};
    r.AwaitRecording = await;
    r.AwaitUntilMs = now + kMinute;
    return store->Submit(r, limits, id);
  }
  // A score from `address` awaiting its recording; its token.
  std::string Scored(const std::string& address, int32_t score, int64_t* id = nullptr, int64_t now = t0) {
    const std::string key = Token(address, now);
    EXPECT_EQ(Submit(key, address, score, now, id), TSubmitResult::Stored);
    return key;
  }
  TUploadOutcome Upload(const std::string& key, const std::string& address, const std::string& recording,
                        int64_t now = t0) {
    TUploadRequest r;
    r.TokenKey = key;
    r.Address = address;
    r.NowMs = now;
    r.Recording = recording;
    r.Hash = Sha256Hex(recording);
    return store->AttachRecording(r, limits);
  }
  // A score with its recording queued; its id.
  int64_t Queued(const std::string& address, int32_t score, const std::string& recording, int64_t now = t0) {
    int64_t id = 0;
    const std::string key = Scored(address, score, &id, now);
    EXPECT_EQ(Upload(key, address, recording, now).Result, TUploadResult::Queued);
    return id;
  }
  const TScoreRow* Row(const std::vector<TScoreRow>& rows, int64_t id) {
    for (const auto& row : rows)
      if (row.Id == id) return &row;
    return nullptr;
  }
  TScoreRow RowOf(int64_t id) {
    const auto rows = store->Best(1000, TBoard::All);
    const TScoreRow* row = Row(rows, id);
    return row ? *row : TScoreRow{};
  }

  std::unique_ptr<TScoreStore> store;
  TStoreLimits limits;
  std::string where_;
  int tokens_ = 0;
};

TEST_P(Store, ATokenIsGoodOnceForItsAddressUntilItExpires) {
  const std::string a = Token("10.0.0.1");
  EXPECT_EQ(Submit(a, "10.0.0.2", 100), TSubmitResult::OtherAddress);  // stays with its owner
  int64_t id = 0;
  EXPECT_EQ(Submit(a, "10.0.0.1", 100, t0 + kMinute - 1, &id), TSubmitResult::Stored);
  EXPECT_GT(id, 0);
  EXPECT_EQ(Submit(a, "10.0.0.1", 101), TSubmitResult::UnknownToken);  // used, for another score
  EXPECT_EQ(Submit("never-issued", "10.0.0.1", 100), TSubmitResult::UnknownToken);
  const std::string b = Token("10.0.0.1");
  EXPECT_EQ(Submit(b, "10.0.0.1", 100, t0 + kMinute), TSubmitResult::ExpiredToken);
  EXPECT_EQ(Submit(b, "10.0.0.1", 100), TSubmitResult::UnknownToken);  // an expired token is gone
  EXPECT_EQ(store->Count(), 1);
  EXPECT_EQ(store->Use("10.0.0.1", t0).Tokens, 0);
}

// A submission sent again under its token after its answer was lost (nginx
// trying the next instance, a client trying once more) gets the first one's
// answer while the token would have lived, at any instance, and stores
// nothing; anything else under a used token is refused as before.
TEST_P(Store, TheSameScoreSentAgainUnderItsTokenIsAnsweredAsTheFirstAndStoredOnce) {
  const std::string key = Token("10.0.0.1");
  auto submit = [&](const std::string& address, const std::string& name, int32_t score, const std::string& extra,
                    int64_t now, int64_t* id) {
    TSubmitRequest r;
    r.TokenKey = key;
    r.Address = address;
    r.NowMs = now;
    r.Score = TNewScore{name, score, extra, address, now / 1000};
    r.AwaitRecording = true;
    r.AwaitUntilMs = now + kMinute;
    return store->Submit(r, limits, id);
  };
  int64_t first = 0;
  ASSERT_EQ(submit("10.0.0.1", "Anne", 700, "x", t0 + 10, &first), TSubmitResult::Stored);
  struct TCase {
    const char* What;
    std::string Address, Name;
    int32_t Score;
    std::string Extra;
    int64_t Now;
    TSubmitResult Result;
  };
  const TCase cases[] = {
      {"the same again", "10.0.0.1", "Anne", 700, "x", t0 + 20, TSubmitResult::Stored},
      {"another name", "10.0.0.1", "Bess", 700, "x", t0 + 20, TSubmitResult::UnknownToken},
      {"another score", "10.0.0.1", "Anne", 7000, "x", t0 + 20, TSubmitResult::UnknownToken},
      {"other extra words", "10.0.0.1", "Anne", 700, "y", t0 + 20, TSubmitResult::UnknownToken},
      {"from another address", "10.0.0.2", "Anne", 700, "x", t0 + 20, TSubmitResult::UnknownToken},
      {"the same, just before the token's end", "10.0.0.1", "Anne", 700, "x", t0 + kMinute - 1,
       TSubmitResult::Stored},
      {"the same, after the token's end", "10.0.0.1", "Anne", 700, "x", t0 + kMinute, TSubmitResult::UnknownToken},
  };
  for (int instance = 0; instance < 2; ++instance) {
    for (const TCase& c : cases) {
      int64_t id = 0;
      EXPECT_EQ(submit(c.Address, c.Name, c.Score, c.Extra, c.Now, &id), c.Result) << c.What;
      if (c.Result == TSubmitResult::Stored) {
        EXPECT_EQ(id, first) << c.What;
      }
    }
    Reopen();  // another instance on the same store
  }
  EXPECT_EQ(store->Count(), 1);
  // Its recording comes once, whichever answer the game went on with; sent
  // again, it is answered alike and kept once; another is refused.
  EXPECT_EQ(Upload(key, "10.0.0.1", "recorded").Result, TUploadResult::Queued);
  EXPECT_EQ(submit("10.0.0.1", "Anne", 700, "x", t0 + 30, nullptr), TSubmitResult::Stored);
  const TUploadOutcome again = Upload(key, "10.0.0.1", "recorded", t0 + 40);
  EXPECT_EQ(again.Result, TUploadResult::Queued);
  EXPECT_EQ(again.ScoreId, first);
  EXPECT_EQ(Upload(key, "10.0.0.1", "another", t0 + 40).Result, TUploadResult::NoSubmission);
  EXPECT_EQ(Upload(key, "10.0.0.2", "recorded", t0 + 40).Result, TUploadResult::NoSubmission);
  EXPECT_EQ(Upload(key, "10.0.0.1", "recorded", t0 + kMinute).Result, TUploadResult::NoSubmission);
  EXPECT_EQ(store->Count(), 1);
  EXPECT_EQ(store->QueuedChecks(), 1);
}

TEST_P(Store, NoAddressNorCrowdOfThemKeepsOthersFromAToken) {
  limits.TokensPerAddress = 4;
  limits.Tokens = 100;
  // One address: its own oldest make way.
  std::vector<std::string> own;
  for (int i = 0; i < 6; ++i) own.push_back(Token("10.0.0.1", t0 + i));
  EXPECT_EQ(store->Use("10.0.0.1", t0).Tokens, 4);
  EXPECT_EQ(Submit(own[0], "10.0.0.1", 1), TSubmitResult::UnknownToken);
  EXPECT_EQ(Submit(own[5], "10.0.0.1", 1), TSubmitResult::Stored);
  // A crowd fills the whole book: a newcomer still gets a token, at the
  // cost of the biggest holder's oldest, and can use it.
  for (int a = 0; a < 40; ++a)
    for (int i = 0; i < 6; ++i) Token("10.1.0." + std::to_string(a), t0 + 10 + i);
  const std::string newcomer = Token("10.2.0.1", t0 + 20);
  EXPECT_EQ(Submit(newcomer, "10.2.0.1", 2), TSubmitResult::Stored);
  for (int a = 0; a < 40; ++a) EXPECT_LE(store->Use("10.1.0." + std::to_string(a), t0).Tokens, 4);
  // Expired tokens make room first.
  const std::string late = Token("10.2.0.2", t0 + kMinute + 20);
  EXPECT_EQ(Submit(late, "10.2.0.2", 3, t0 + kMinute + 21), TSubmitResult::Stored);
}

TEST_P(Store, ScoresAwaitingARecordingAreBoundedPerAddress) {
  limits.AwaitedPerAddress = 3;
  for (int i = 0; i < 3; ++i) Scored("10.0.0.1", 10 + i);
  const std::string fourth = Token("10.0.0.1");
  EXPECT_EQ(Submit(fourth, "10.0.0.1", 13), TSubmitResult::TooManyAwaited);
  EXPECT_EQ(store->Count(), 3);  // nothing stored
  Scored("10.0.0.2", 20);        // another address is not held up
  // Without checking, nothing awaits.
  EXPECT_EQ(Submit(fourth, "10.0.0.1", 13, t0, nullptr, false), TSubmitResult::Stored);
  // Once their time has passed, the awaited ones make room.
  EXPECT_EQ(Submit(Token("10.0.0.1", t0 + kMinute), "10.0.0.1", 14, t0 + kMinute), TSubmitResult::Stored);
  EXPECT_EQ(store->Use("10.0.0.1", t0 + kMinute).Awaited, 1);
}

TEST_P(Store, ARecordingComesOnceUnderItsTokenFromItsAddress) {
  int64_t id = 0;
  const std::string key = Scored("10.0.0.1", 500, &id);
  EXPECT_EQ(Upload("other-token", "10.0.0.1", "game").Result, TUploadResult::NoSubmission);
  EXPECT_EQ(Upload(key, "10.0.0.2", "game").Result, TUploadResult::OtherAddress);
  const TUploadOutcome first = Upload(key, "10.0.0.1", "game");
  EXPECT_EQ(first.Result, TUploadResult::Queued);
  EXPECT_EQ(first.ScoreId, id);
  EXPECT_EQ(Upload(key, "10.0.0.1", "game 2").Result, TUploadResult::NoSubmission);
  // Too late.
  const std::string late = Scored("10.0.0.1", 600);
  EXPECT_EQ(Upload(late, "10.0.0.1", "game 3", t0 + kMinute).Result, TUploadResult::NoSubmission);

  const TScoreRow row = RowOf(id);
  EXPECT_EQ(row.Check, TCheck::Checking);
  EXPECT_TRUE(row.HasReplay);
  EXPECT_EQ(row.ReplayBytes, 4);
  std::string bytes;
  ASSERT_TRUE(store->Recording(id, &bytes));
  EXPECT_EQ(bytes, "game");
  EXPECT_EQ(store->QueuedChecks(), 1);
}

TEST_P(Store, ACopyOfAStoredRecordingIsRefusedAsOne) {
  const int64_t original = Queued("10.0.0.1", 900, "the game");
  TCheckJob job;
  ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));
  ASSERT_TRUE(store->FinishCheck(job.ScoreId, "w", TCheck::Verified, ""));
  // Another captain sends the downloaded recording as his own.
  int64_t thief = 0;
  const TUploadOutcome copy = Upload(Scored("10.0.0.2", 900, &thief), "10.0.0.2", "the game");
  EXPECT_EQ(copy.Result, TUploadResult::Copy);
  EXPECT_EQ(copy.CopyOf, original);
  const TScoreRow row = RowOf(thief);
  EXPECT_EQ(row.Check, TCheck::Failed);
  EXPECT_EQ(row.Reason, "copy of score #" + std::to_string(original));
  EXPECT_FALSE(row.HasReplay);
  EXPECT_EQ(store->QueuedChecks(), 0);
  // A refused recording keeps no bytes, but its copies are still known.
  const int64_t forged = Queued("10.0.0.3", 5000, "forged game");
  ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));
  ASSERT_TRUE(store->FinishCheck(forged, "w", TCheck::Failed, "development keys used"));
  EXPECT_EQ(Upload(Scored("10.0.0.4", 5000), "10.0.0.4", "forged game").CopyOf, forged);
  // A recording that differs by one byte is no copy.
  EXPECT_EQ(Upload(Scored("10.0.0.5", 900), "10.0.0.5", "the game!").Result, TUploadResult::Queued);
}

TEST_P(Store, QueuedChecksAndKeptBytesAreBoundedPerAddress) {
  limits.QueuedChecksPerAddress = 2;
  limits.StoredBytesPerAddress = 100;
  Queued("10.0.0.1", 1, std::string(40, 'a'));
  Queued("10.0.0.1", 2, std::string(40, 'b'));
  EXPECT_EQ(Upload(Scored("10.0.0.1", 3), "10.0.0.1", "c").Result, TUploadResult::TooManyQueued);
  // Checked: the queue has room again, but the kept bytes do not.
  TCheckJob job;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));
    ASSERT_TRUE(store->FinishCheck(job.ScoreId, "w", TCheck::Verified, ""));
  }
  EXPECT_EQ(store->Use("10.0.0.1", t0).StoredBytes, 80);
  EXPECT_EQ(Upload(Scored("10.0.0.1", 4), "10.0.0.1", std::string(21, 'd')).Result, TUploadResult::OverStoredBytes);
  EXPECT_EQ(Upload(Scored("10.0.0.1", 5), "10.0.0.1", std::string(20, 'e')).Result, TUploadResult::Queued);
  // Another address has budgets of its own.
  EXPECT_EQ(Upload(Scored("10.0.0.2", 6), "10.0.0.2", std::string(90, 'f')).Result, TUploadResult::Queued);
  // A refused recording's bytes are given back.
  ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));
  ASSERT_TRUE(store->FinishCheck(job.ScoreId, "w", TCheck::Failed, "mismatch"));
  ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));
  ASSERT_TRUE(store->FinishCheck(job.ScoreId, "w", TCheck::Failed, "mismatch"));
  EXPECT_EQ(store->Use("10.0.0.1", t0).StoredBytes, 80);
  EXPECT_EQ(store->Use("10.0.0.2", t0).StoredBytes, 0);
}

TEST_P(Store, OneAddressBacklogDoesNotHoldUpAnothersFirstCheck) {
  for (int i = 0; i < 6; ++i) Queued("10.0.0.1", 100 + i, "flood " + std::to_string(i), t0 + i);
  TCheckJob a, b, c;
  ASSERT_TRUE(store->TakeCheck("w1", t0 + 10, kMinute, &a));
  EXPECT_EQ(a.Address, "10.0.0.1");
  // An honest game arrives behind the flood: the next free worker takes it.
  const int64_t honest = Queued("10.0.0.2", 20, "honest game", t0 + 20);
  ASSERT_TRUE(store->TakeCheck("w2", t0 + 30, kMinute, &b));
  EXPECT_EQ(b.ScoreId, honest);
  EXPECT_EQ(b.Score, 20);
  EXPECT_EQ(b.Recording, "honest game");
  // With none under way, the address served least recently goes first, so
  // two addresses take turns.
  ASSERT_TRUE(store->FinishCheck(a.ScoreId, "w1", TCheck::Failed, "x"));
  ASSERT_TRUE(store->FinishCheck(b.ScoreId, "w2", TCheck::Verified, ""));
  Queued("10.0.0.3", 30, "third", t0 + 40);
  Queued("10.0.0.3", 31, "third again", t0 + 41);
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(store->TakeCheck("w1", t0 + 50 + i, kMinute, &c));
    order.push_back(c.Address);
    ASSERT_TRUE(store->FinishCheck(c.ScoreId, "w1", TCheck::Failed, "x"));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"10.0.0.3", "10.0.0.1", "10.0.0.3", "10.0.0.1"}));
}

TEST_P(Store, AJobIsLeasedToOneWorkerAndTakenAgainWhenItsLeaseRunsOut) {
  const int64_t id = Queued("10.0.0.1", 7, "game");
  TCheckJob job;
  ASSERT_TRUE(store->TakeCheck("w1", t0, kMinute, &job));
  EXPECT_FALSE(store->TakeCheck("w2", t0 + kMinute - 1, kMinute, &job));
  // Renewed while it runs.
  EXPECT_TRUE(store->RenewCheck(id, "w1", t0 + 2 * kMinute));
  EXPECT_FALSE(store->TakeCheck("w2", t0 + kMinute, kMinute, &job));
  EXPECT_FALSE(store->RenewCheck(id, "w2", t0 + 3 * kMinute));
  // Its worker died: taken again once the lease has run out; the dead one's
  // verdict, should it come after all, is not kept.
  ASSERT_TRUE(store->TakeCheck("w2", t0 + 2 * kMinute, kMinute, &job));
  EXPECT_EQ(job.ScoreId, id);
  EXPECT_FALSE(store->FinishCheck(id, "w1", TCheck::Failed, "late"));
  EXPECT_FALSE(store->RenewCheck(id, "w1", t0 + 4 * kMinute));
  EXPECT_TRUE(store->FinishCheck(id, "w2", TCheck::Verified, ""));
  EXPECT_EQ(RowOf(id).Check, TCheck::Verified);
  EXPECT_EQ(store->QueuedChecks(), 0);
}

TEST_P(Store, AJobThatCouldNotRunWaitsAndOneAbandonedIsTakenAtOnce) {
  const int64_t id = Queued("10.0.0.1", 7, "game");
  TCheckJob job;
  ASSERT_TRUE(store->TakeCheck("w1", t0, kMinute, &job));
  EXPECT_EQ(job.Attempts, 0);
  ASSERT_TRUE(store->ReturnCheck(id, "w1", t0 + 2000, true));
  EXPECT_FALSE(store->TakeCheck("w1", t0 + 1999, kMinute, &job));
  ASSERT_TRUE(store->TakeCheck("w1", t0 + 2000, kMinute, &job));
  EXPECT_EQ(job.Attempts, 1);
  EXPECT_EQ(RowOf(id).Check, TCheck::Checking);  // never "not verified" for it
  ASSERT_TRUE(store->ReturnCheck(id, "w1", t0 + 2001, false));
  ASSERT_TRUE(store->TakeCheck("w2", t0 + 2001, kMinute, &job));
  EXPECT_EQ(job.Attempts, 1);
  EXPECT_FALSE(store->ReturnCheck(id, "w1", t0, false));  // no longer w1's
}

TEST_P(Store, TheBoardsAndEverythingQueuedOutliveTheProcess) {
  const int64_t verified = Queued("10.0.0.1", 300, "v");
  const int64_t refused = Queued("10.0.0.2", 9000, "r");
  const int64_t waiting = Queued("10.0.0.3", 200, "w");
  int64_t plain = 0;
  ASSERT_EQ(Submit(Token("10.0.0.4"), "10.0.0.4", 10000, t0, &plain), TSubmitResult::Stored);
  const std::string token = Token("10.0.0.5");
  TCheckJob job;
  ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));
  ASSERT_TRUE(store->FinishCheck(verified, "w", TCheck::Verified, ""));
  ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));
  ASSERT_TRUE(store->FinishCheck(refused, "w", TCheck::Failed, "development keys used"));
  ASSERT_TRUE(store->TakeCheck("w", t0, kMinute, &job));  // under way when the process dies
  ASSERT_EQ(job.ScoreId, waiting);
  Reopen();

  EXPECT_EQ(Submit(token, "10.0.0.5", 1), TSubmitResult::Stored);  // any instance redeems any token
  const auto verifiedBoard = store->Best(10, TBoard::Verified);
  ASSERT_EQ(verifiedBoard.size(), 1u);
  EXPECT_EQ(verifiedBoard[0].Id, verified);
  const auto all = store->Best(10, TBoard::All);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].Id, plain);  // highest first
  EXPECT_EQ(all[0].Check, TCheck::NoReplay);
  EXPECT_EQ(Row(all, refused)->Reason, "development keys used");
  EXPECT_FALSE(Row(all, refused)->HasReplay);
  std::string bytes;
  EXPECT_FALSE(store->Recording(refused, &bytes));
  EXPECT_TRUE(store->Recording(verified, &bytes));
  // The check the dead process had under way is taken again after its lease.
  EXPECT_FALSE(store->TakeCheck("w2", t0 + 1, kMinute, &job));
  ASSERT_TRUE(store->TakeCheck("w2", t0 + kMinute, kMinute, &job));
  EXPECT_EQ(job.ScoreId, waiting);
}

TEST_P(Store, EqualScoresKeepTheOrderTheyCameIn) {
  int64_t first = 0, second = 0;
  Submit(Token("10.0.0.1"), "10.0.0.1", 50, t0, &first, false);
  Submit(Token("10.0.0.2"), "10.0.0.2", 50, t0, &second, false);
  Submit(Token("10.0.0.3"), "10.0.0.3", 60, t0, nullptr, false);
  const auto rows = store->Best(2, TBoard::All);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Score, 60);
  EXPECT_EQ(rows[1].Id, first);
  EXPECT_EQ(rows[1].Name, "captain 50");
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Store, ::testing::ValuesIn(StoreBackEnds()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
