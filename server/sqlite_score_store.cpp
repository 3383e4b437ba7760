#include "server/sqlite_score_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/recording_hash.h"

namespace {

// One use of a prepared statement: binds, steps, reads, and resets it when
// the scope ends, whatever happened.
class TUse {
 public:
  explicit TUse(sqlite3_stmt* s) : s_(s) {}
  ~TUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  TUse(const TUse&) = delete;
  TUse& operator=(const TUse&) = delete;

  TUse& Int(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  TUse& Text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  TUse& Blob(int i, const std::string& v) {
    sqlite3_bind_blob(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  TUse& Null(int i) {
    sqlite3_bind_null(s_, i);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return sqlite3_step(s_); }
  bool Done() { return Step() == SQLITE_DONE; }
  int64_t Int(int column) const { return sqlite3_column_int64(s_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, column));
    return std::string(p ? p : "", size_t(sqlite3_column_bytes(s_, column)));
  }

 private:
  sqlite3_stmt* s_;
};

// The schema, one migration per version; a file records the versions it has
// had. The first is the schema of the servers before versioning (a file of
// theirs gets the rest); each later one runs once, in a transaction.
struct TMigration {
  int Version;
  const char* Sql;
};

constexpr TMigration kMigrations[] = {
    {1,
     "CREATE TABLE IF NOT EXISTS scores ("
     "  id INTEGER PRIMARY KEY,"
     "  name TEXT NOT NULL,"
     "  score INTEGER NOT NULL CHECK (score >= 0),"
     "  extra TEXT NOT NULL,"
     "  address TEXT NOT NULL,"
     "  submitted_at INTEGER NOT NULL);"
     "CREATE INDEX IF NOT EXISTS scores_best ON scores (score DESC, id);"},
    {2,
     // Why a score is not verified, and the size and digest of its recording:
     // pages read the size, never the bytes; the digest finds copies.
     "ALTER TABLE scores ADD COLUMN reason TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE scores ADD COLUMN replay_size INTEGER;"
     "ALTER TABLE scores ADD COLUMN replay_hash TEXT;"
     // A refused recording keeps its verdict, not its bytes.
     "UPDATE scores SET replay = NULL WHERE checked = 3;"
     "UPDATE scores SET replay_size = length(replay) WHERE replay IS NOT NULL;"
     "CREATE INDEX scores_verified ON scores (score DESC, id) WHERE checked = 2;"
     "CREATE INDEX scores_kept_by_address ON scores (address) WHERE replay_size IS NOT NULL;"
     "CREATE TABLE tokens ("
     "  token_key TEXT PRIMARY KEY,"
     "  address TEXT NOT NULL,"
     "  issued_ms INTEGER NOT NULL,"
     "  expires_ms INTEGER NOT NULL);"
     "CREATE INDEX tokens_by_address ON tokens (address, issued_ms);"
     "CREATE INDEX tokens_by_expiry ON tokens (expires_ms);"
     "CREATE TABLE awaited ("
     "  token_key TEXT PRIMARY KEY,"
     "  score_id INTEGER NOT NULL REFERENCES scores (id),"
     "  address TEXT NOT NULL,"
     "  until_ms INTEGER NOT NULL);"
     "CREATE INDEX awaited_by_address ON awaited (address, until_ms);"
     "CREATE INDEX awaited_by_expiry ON awaited (until_ms);"
     // The check queue: a recording waits here from its upload to its
     // verdict. A job under way has a worker and a lease; one that could not
     // run waits until not_before_ms.
     "CREATE TABLE checks ("
     "  score_id INTEGER PRIMARY KEY REFERENCES scores (id),"
     "  address TEXT NOT NULL,"
     "  queued_ms INTEGER NOT NULL,"
     "  not_before_ms INTEGER NOT NULL,"
     "  attempts INTEGER NOT NULL DEFAULT 0,"
     "  worker TEXT,"
     "  lease_until_ms INTEGER);"
     "CREATE INDEX checks_by_address ON checks (address, lease_until_ms);"
     // When each address last had a check taken: the queue serves the one
     // served least recently first.
     "CREATE TABLE check_turns ("
     "  address TEXT PRIMARY KEY,"
     "  last_taken_ms INTEGER NOT NULL);"
     // Recordings of older servers that never got a verdict (a full queue,
     // a stop) are checked now.
     "INSERT INTO checks (score_id, address, queued_ms, not_before_ms) "
     "  SELECT id, address, 0, 0 FROM scores WHERE replay IS NOT NULL AND checked IN (0, 1);"
     "UPDATE scores SET checked = 1 WHERE replay IS NOT NULL AND checked = 0;"},
    {3,
     // After the digests of the recordings kept (written by the code between 2 and 3).
     "CREATE UNIQUE INDEX scores_replay_hash ON scores (replay_hash) WHERE replay_hash IS NOT NULL;"},
    {4,
     // The recordings in a table of their own: a row of scores stays a few
     // dozen bytes, and reading its columns never walks a recording's pages.
     "CREATE TABLE recordings ("
     "  score_id INTEGER PRIMARY KEY REFERENCES scores (id),"
     "  bytes BLOB NOT NULL);"
     "INSERT INTO recordings (score_id, bytes) SELECT id, replay FROM scores WHERE replay IS NOT NULL;"
     "ALTER TABLE scores DROP COLUMN replay;"},
    {5,
     // The tokens redeemed, for as long as they would have lived: a
     // submission sent again under its token (a proxy or a client trying
     // once more after a lost answer) is answered as the first was, and
     // nothing is stored twice.
     "CREATE TABLE redeemed ("
     "  token_key TEXT PRIMARY KEY,"
     "  score_id INTEGER NOT NULL REFERENCES scores (id),"
     "  address TEXT NOT NULL,"
     "  until_ms INTEGER NOT NULL);"
     "CREATE INDEX redeemed_by_expiry ON redeemed (until_ms);"},
};

constexpr const char* kCopyReason = "copy of score #";

class TSqliteScoreStore final : public TScoreStore {
 public:
  ~TSqliteScoreStore() override {
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  bool Open(const std::string& path, std::string* error);

  std::vector<TScoreRow> Best(int limit, TBoard board) override;
  int64_t Count() override;
  bool Recording(int64_t id, std::string* recording) override;
  bool IssueToken(const std::string& tokenKey, const std::string& address, int64_t nowMs, int64_t expiresMs,
                  const TStoreLimits& limits) override;
  TSubmitResult Submit(const TSubmitRequest& request, const TStoreLimits& limits, int64_t* id) override;
  TUploadOutcome AttachRecording(const TUploadRequest& request, const TStoreLimits& limits) override;
  bool TakeCheck(const std::string& worker, int64_t nowMs, int64_t leaseMs, TCheckJob* job) override;
  bool RenewCheck(int64_t scoreId, const std::string& worker, int64_t leaseUntilMs) override;
  bool FinishCheck(int64_t scoreId, const std::string& worker, TCheck verdict, const std::string& reason) override;
  bool ReturnCheck(int64_t scoreId, const std::string& worker, int64_t notBeforeMs, bool countAttempt) override;
  int64_t QueuedChecks() override;
  TAddressUse Use(const std::string& address, int64_t nowMs) override;

 private:
  // The prepared statement of this text, prepared once.
  sqlite3_stmt* S(const char* sql);
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row of a count or sum.
  int64_t One(const char* sql, const std::string& text);
  int64_t One(const char* sql, const std::string& text, int64_t number);

  // A transaction that rolls back unless committed. BEGIN IMMEDIATE: the
  // write lock from the start, so budgets read inside hold until the commit.
  class TTransaction {
   public:
    explicit TTransaction(TSqliteScoreStore& store) : store_(store) { ok_ = store_.Exec("BEGIN IMMEDIATE"); }
    ~TTransaction() {
      if (ok_ && !committed_) store_.Exec("ROLLBACK");
    }
    bool Ok() const { return ok_; }
    bool Commit() { return committed_ = ok_ && store_.Exec("COMMIT"); }

   private:
    TSqliteScoreStore& store_;
    bool ok_ = false, committed_ = false;
  };

  // A submission under a token no longer in the book: the answer of the
  // first, when this is the same score sent again under it.
  TSubmitResult Resubmitted(const TSubmitRequest& r, int64_t* id);
  // An upload under a token no score awaits a recording under any more:
  // the first one's answer, when this is the same recording sent again.
  TUploadOutcome Reuploaded(const TUploadRequest& r);
  bool Migrate(std::string* error);
  bool DigestOldRecordings();

  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
  std::mutex mutex_;
};

sqlite3_stmt* TSqliteScoreStore::S(const char* sql) {
  auto& s = statements_[sql];
  if (!s && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
    // A statement of ours that does not prepare is a fault of this build.
    std::fprintf(stderr, "score store: %s: %s\n", sqlite3_errmsg(db_), sql);
    std::abort();
  }
  return s;
}

int64_t TSqliteScoreStore::One(const char* sql, const std::string& text) {
  TUse q(S(sql));
  q.Text(1, text);
  return q.Step() == SQLITE_ROW ? q.Int(0) : 0;
}

int64_t TSqliteScoreStore::One(const char* sql, const std::string& text, int64_t number) {
  TUse q(S(sql));
  q.Text(1, text).Int(2, number);
  return q.Step() == SQLITE_ROW ? q.Int(0) : 0;
}

bool TSqliteScoreStore::Open(const std::string& path, std::string* error) {
  auto fail = [&](const char* what) {
    *error = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  };
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK)
    return fail("cannot open the score file");
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_extended_result_codes(db_, 1);
  // WAL: readers never wait for the writer. NORMAL synchronisation keeps
  // every committed score when the process dies (a power cut may lose the
  // last few).
  std::string mode;
  auto readMode = [](void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
    return 0;
  };
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", readMode, &mode, nullptr) != SQLITE_OK || mode != "wal" ||
      !Exec("PRAGMA synchronous=NORMAL") || !Exec("PRAGMA foreign_keys=ON"))
    return fail("cannot switch the score file to WAL");
  return Migrate(error);
}

bool TSqliteScoreStore::Migrate(std::string* error) {
  if (!Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)")) {
    *error = std::string("cannot read the schema version: ") + sqlite3_errmsg(db_);
    return false;
  }
  int64_t have = 0;
  {
    TUse q(S("SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
    if (q.Step() == SQLITE_ROW) have = q.Int(0);
  }
  if (have > SqliteSchemaVersion()) {
    *error = "the score file is of a newer server (schema " + std::to_string(have) + ", this one knows " +
             std::to_string(SqliteSchemaVersion()) + ")";
    return false;
  }
  for (const TMigration& m : kMigrations) {
    if (m.Version <= have) continue;
    TTransaction t(*this);
    // The digests of older recordings come before the index that keeps them unique.
    bool ok = t.Ok() && (m.Version != 3 || DigestOldRecordings()) && Exec(m.Sql);
    // Files of the servers before versioning may lack the check columns.
    if (ok && m.Version == 1) {
      bool checked = false, replay = false;
      {
        TUse q(S("SELECT name FROM pragma_table_info('scores')"));
        while (q.Step() == SQLITE_ROW) {
          checked = checked || q.Text(0) == "checked";
          replay = replay || q.Text(0) == "replay";
        }
      }
      if (!checked) ok = Exec("ALTER TABLE scores ADD COLUMN checked INTEGER NOT NULL DEFAULT 0");
      if (ok && !replay) ok = Exec("ALTER TABLE scores ADD COLUMN replay BLOB");
    }
    if (ok) {
      TUse q(S("INSERT INTO schema_migrations (version, applied_at) VALUES (?1, strftime('%s', 'now'))"));
      ok = q.Int(1, m.Version).Done();
    }
    if (!ok || !t.Commit()) {
      *error = "cannot bring the score file to schema " + std::to_string(m.Version) + ": " + sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// Recordings kept before digests were: each gets its digest, and a later
// copy of an earlier one is refused as that one's copy.
bool TSqliteScoreStore::DigestOldRecordings() {
  std::vector<std::pair<int64_t, std::string>> digests;
  {
    TUse q(S("SELECT id, replay FROM scores WHERE replay IS NOT NULL AND replay_hash IS NULL ORDER BY id"));
    int step;
    while ((step = q.Step()) == SQLITE_ROW) digests.emplace_back(q.Int(0), Sha256Hex(q.Text(1)));
    if (step != SQLITE_DONE) return false;
  }
  std::map<std::string, int64_t> first;
  for (const auto& [id, digest] : digests) {
    const auto [at, fresh] = first.emplace(digest, id);
    if (fresh) {
      TUse q(S("UPDATE scores SET replay_hash = ?2 WHERE id = ?1"));
      if (!q.Int(1, id).Text(2, digest).Done()) return false;
      continue;
    }
    TUse drop(S("DELETE FROM checks WHERE score_id = ?1"));
    TUse refuse(S("UPDATE scores SET checked = 3, reason = ?2, replay = NULL, replay_size = NULL WHERE id = ?1"));
    if (!drop.Int(1, id).Done() || !refuse.Int(1, id).Text(2, kCopyReason + std::to_string(at->second)).Done())
      return false;
  }
  return true;
}

std::vector<TScoreRow> TSqliteScoreStore::Best(int limit, TBoard board) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The verified board reads its partial index; neither reads a recording.
  TUse q(S(board == TBoard::Verified
               ? "SELECT id, name, score, submitted_at, checked, replay_size, reason FROM scores WHERE checked = 2 "
                 "ORDER BY score DESC, id ASC LIMIT ?1"
               : "SELECT id, name, score, submitted_at, checked, replay_size, reason FROM scores "
                 "ORDER BY score DESC, id ASC LIMIT ?1"));
  q.Int(1, limit);
  std::vector<TScoreRow> rows;
  while (q.Step() == SQLITE_ROW) {
    TScoreRow row;
    row.Id = q.Int(0);
    row.Name = q.Text(1);
    row.Score = int32_t(q.Int(2));
    row.SubmittedAt = q.Int(3);
    const int64_t check = q.Int(4);
    row.Check = check >= 0 && check <= 3 ? TCheck(check) : TCheck::NoReplay;
    row.HasReplay = !q.IsNull(5);
    row.ReplayBytes = q.Int(5);
    row.Reason = q.Text(6);
    rows.push_back(std::move(row));
  }
  return rows;
}

int64_t TSqliteScoreStore::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  TUse q(S("SELECT COUNT(*) FROM scores"));
  return q.Step() == SQLITE_ROW ? q.Int(0) : -1;
}

bool TSqliteScoreStore::Recording(int64_t id, std::string* recording) {
  std::lock_guard<std::mutex> lock(mutex_);
  TUse q(S("SELECT bytes FROM recordings WHERE score_id = ?1"));
  q.Int(1, id);
  if (q.Step() != SQLITE_ROW) return false;
  *recording = q.Text(0);
  return true;
}

bool TSqliteScoreStore::IssueToken(const std::string& tokenKey, const std::string& address, int64_t nowMs,
                                   int64_t expiresMs, const TStoreLimits& limits) {
  std::lock_guard<std::mutex> lock(mutex_);
  TTransaction t(*this);
  if (!t.Ok()) return false;
  {
    TUse q(S("DELETE FROM tokens WHERE expires_ms <= ?1"));
    if (!q.Int(1, nowMs).Done()) return false;
  }
  // The address's own oldest make way first.
  const int64_t own = One("SELECT COUNT(*) FROM tokens WHERE address = ?1", address);
  if (own >= limits.TokensPerAddress) {
    TUse q(S("DELETE FROM tokens WHERE token_key IN (SELECT token_key FROM tokens WHERE address = ?1 "
             "ORDER BY issued_ms, token_key LIMIT ?2)"));
    if (!q.Text(1, address).Int(2, own - limits.TokensPerAddress + 1).Done()) return false;
  }
  // A full book: the oldest token of whoever holds the most.
  for (;;) {
    int64_t all = 0;
    {
      TUse q(S("SELECT COUNT(*) FROM tokens"));
      if (q.Step() != SQLITE_ROW) return false;
      all = q.Int(0);
    }
    if (all < limits.Tokens) break;
    TUse q(S("DELETE FROM tokens WHERE token_key = (SELECT token_key FROM tokens WHERE address = "
             "(SELECT address FROM tokens GROUP BY address ORDER BY COUNT(*) DESC, MIN(issued_ms) LIMIT 1) "
             "ORDER BY issued_ms, token_key LIMIT 1)"));
    if (!q.Done() || sqlite3_changes(db_) == 0) return false;
  }
  TUse q(S("INSERT INTO tokens (token_key, address, issued_ms, expires_ms) VALUES (?1, ?2, ?3, ?4)"));
  return q.Text(1, tokenKey).Text(2, address).Int(3, nowMs).Int(4, expiresMs).Done() && t.Commit();
}

TSubmitResult TSqliteScoreStore::Submit(const TSubmitRequest& r, const TStoreLimits& limits, int64_t* id) {
  std::lock_guard<std::mutex> lock(mutex_);
  TTransaction t(*this);
  if (!t.Ok()) return TSubmitResult::Failed;
  std::string owner;
  int64_t expires = 0;
  {
    TUse q(S("SELECT address, expires_ms FROM tokens WHERE token_key = ?1"));
    const int step = q.Text(1, r.TokenKey).Step();
    if (step == SQLITE_DONE) return Resubmitted(r, id);
    if (step != SQLITE_ROW) return TSubmitResult::Failed;
    owner = q.Text(0);
    expires = q.Int(1);
  }
  if (owner != r.Address) return TSubmitResult::OtherAddress;
  auto forgetToken = [&] {
    TUse q(S("DELETE FROM tokens WHERE token_key = ?1"));
    return q.Text(1, r.TokenKey).Done();
  };
  if (r.NowMs >= expires) return forgetToken() && t.Commit() ? TSubmitResult::ExpiredToken : TSubmitResult::Failed;
  if (r.AwaitRecording) {
    // Whatever waited in vain, from any address, goes.
    TUse drop(S("DELETE FROM awaited WHERE until_ms <= ?1"));
    if (!drop.Int(1, r.NowMs).Done()) return TSubmitResult::Failed;
    if (One("SELECT COUNT(*) FROM awaited WHERE address = ?1", r.Address) >= limits.AwaitedPerAddress)
      return TSubmitResult::TooManyAwaited;
  }
  if (!forgetToken()) return TSubmitResult::Failed;
  {
    TUse q(S("INSERT INTO scores (name, score, extra, address, submitted_at) VALUES (?1, ?2, ?3, ?4, ?5)"));
    if (!q.Text(1, r.Score.Name).Int(2, r.Score.Score).Text(3, r.Score.Extra).Text(4, r.Score.Address)
             .Int(5, r.Score.SubmittedAt).Done())
      return TSubmitResult::Failed;
  }
  const int64_t scoreId = sqlite3_last_insert_rowid(db_);
  {
    TUse drop(S("DELETE FROM redeemed WHERE until_ms <= ?1"));
    TUse q(S("INSERT INTO redeemed (token_key, score_id, address, until_ms) VALUES (?1, ?2, ?3, ?4)"));
    if (!drop.Int(1, r.NowMs).Done() || !q.Text(1, r.TokenKey).Int(2, scoreId).Text(3, r.Address).Int(4, expires).Done())
      return TSubmitResult::Failed;
  }
  if (r.AwaitRecording) {
    TUse q(S("INSERT INTO awaited (token_key, score_id, address, until_ms) VALUES (?1, ?2, ?3, ?4)"));
    if (!q.Text(1, r.TokenKey).Int(2, scoreId).Text(3, r.Address).Int(4, r.AwaitUntilMs).Done())
      return TSubmitResult::Failed;
  }
  if (!t.Commit()) return TSubmitResult::Failed;
  if (id) *id = scoreId;
  return TSubmitResult::Stored;
}

TSubmitResult TSqliteScoreStore::Resubmitted(const TSubmitRequest& r, int64_t* id) {
  TUse q(S("SELECT s.id, s.name, s.score, s.extra FROM redeemed d JOIN scores s ON s.id = d.score_id "
           "WHERE d.token_key = ?1 AND d.address = ?2 AND d.until_ms > ?3"));
  const int step = q.Text(1, r.TokenKey).Text(2, r.Address).Int(3, r.NowMs).Step();
  if (step == SQLITE_DONE) return TSubmitResult::UnknownToken;
  if (step != SQLITE_ROW) return TSubmitResult::Failed;
  if (!IsTheSameScore(r.Score, q.Text(1), int32_t(q.Int(2)), q.Text(3))) return TSubmitResult::UnknownToken;
  if (id) *id = q.Int(0);
  return TSubmitResult::Stored;
}

TUploadOutcome TSqliteScoreStore::Reuploaded(const TUploadRequest& r) {
  TUploadOutcome out;
  TUse q(S("SELECT s.id FROM redeemed d JOIN scores s ON s.id = d.score_id "
           "WHERE d.token_key = ?1 AND d.address = ?2 AND d.until_ms > ?3 AND s.replay_hash = ?4"));
  const int step = q.Text(1, r.TokenKey).Text(2, r.Address).Int(3, r.NowMs).Text(4, r.Hash).Step();
  if (step == SQLITE_DONE) out.Result = TUploadResult::NoSubmission;
  if (step != SQLITE_ROW) return out;
  out.ScoreId = q.Int(0);
  out.Result = TUploadResult::Queued;
  return out;
}

TUploadOutcome TSqliteScoreStore::AttachRecording(const TUploadRequest& r, const TStoreLimits& limits) {
  std::lock_guard<std::mutex> lock(mutex_);
  TUploadOutcome out;
  TTransaction t(*this);
  if (!t.Ok()) return out;
  int64_t scoreId = 0;
  {
    TUse q(S("SELECT score_id, address FROM awaited WHERE token_key = ?1 AND until_ms > ?2"));
    const int step = q.Text(1, r.TokenKey).Int(2, r.NowMs).Step();
    if (step == SQLITE_DONE) return Reuploaded(r);
    if (step != SQLITE_ROW) return out;
    if (q.Text(1) != r.Address) return out.Result = TUploadResult::OtherAddress, out;
    scoreId = q.Int(0);
  }
  out.ScoreId = scoreId;
  auto forgetAwaited = [&] {
    TUse q(S("DELETE FROM awaited WHERE token_key = ?1"));
    return q.Text(1, r.TokenKey).Done();
  };
  // A copy: the score is refused as one, and nothing of it is kept.
  {
    TUse q(S("SELECT id FROM scores WHERE replay_hash = ?1"));
    if (q.Text(1, r.Hash).Step() == SQLITE_ROW) out.CopyOf = q.Int(0);
  }
  if (out.CopyOf) {
    TUse q(S("UPDATE scores SET checked = 3, reason = ?2 WHERE id = ?1"));
    if (!forgetAwaited() || !q.Int(1, scoreId).Text(2, kCopyReason + std::to_string(out.CopyOf)).Done() ||
        !t.Commit())
      return out;
    out.Result = TUploadResult::Copy;
    return out;
  }
  if (One("SELECT COUNT(*) FROM checks WHERE address = ?1", r.Address) >= limits.QueuedChecksPerAddress)
    return out.Result = TUploadResult::TooManyQueued, out;
  if (One("SELECT COALESCE(SUM(replay_size), 0) FROM scores WHERE address = ?1 AND replay_size IS NOT NULL",
          r.Address) + int64_t(r.Recording.size()) > limits.StoredBytesPerAddress)
    return out.Result = TUploadResult::OverStoredBytes, out;
  TUse mark(S("UPDATE scores SET replay_size = ?2, replay_hash = ?3, checked = 1, reason = '' "
              "WHERE id = ?1 AND replay_size IS NULL AND replay_hash IS NULL"));
  TUse keep(S("INSERT INTO recordings (score_id, bytes) VALUES (?1, ?2)"));
  TUse queue(S("INSERT INTO checks (score_id, address, queued_ms, not_before_ms) VALUES (?1, ?2, ?3, ?3)"));
  if (!forgetAwaited() ||
      !mark.Int(1, scoreId).Int(2, int64_t(r.Recording.size())).Text(3, r.Hash).Done() || sqlite3_changes(db_) != 1 ||
      !keep.Int(1, scoreId).Blob(2, r.Recording).Done() ||
      !queue.Int(1, scoreId).Text(2, r.Address).Int(3, r.NowMs).Done() || !t.Commit())
    return out;
  out.Result = TUploadResult::Queued;
  return out;
}

bool TSqliteScoreStore::TakeCheck(const std::string& worker, int64_t nowMs, int64_t leaseMs, TCheckJob* job) {
  std::lock_guard<std::mutex> lock(mutex_);
  TTransaction t(*this);
  if (!t.Ok()) return false;
  for (;;) {
    // Fair between addresses: the fewest checks under way first, then the
    // one served least recently, then its oldest job.
    int64_t id = 0;
    {
      TUse q(S("SELECT c.score_id, c.address, c.attempts FROM checks c "
               "WHERE c.not_before_ms <= ?1 AND (c.lease_until_ms IS NULL OR c.lease_until_ms <= ?1) "
               "ORDER BY (SELECT COUNT(*) FROM checks u WHERE u.address = c.address AND u.lease_until_ms > ?1), "
               "  COALESCE((SELECT t.last_taken_ms FROM check_turns t WHERE t.address = c.address), 0), "
               "  c.score_id "
               "LIMIT 1"));
      const int step = q.Int(1, nowMs).Step();
      if (step != SQLITE_ROW) return false;
      id = q.Int(0);
      job->ScoreId = id;
      job->Address = q.Text(1);
      job->Attempts = int32_t(q.Int(2));
    }
    bool found = false;
    {
      TUse q(S("SELECT s.score, r.bytes FROM scores s JOIN recordings r ON r.score_id = s.id WHERE s.id = ?1"));
      if (q.Int(1, id).Step() == SQLITE_ROW) {
        found = true;
        job->Score = int32_t(q.Int(0));
        job->Recording = q.Text(1);
      }
    }
    if (!found) {
      // Its recording is gone: nothing to check.
      TUse q(S("DELETE FROM checks WHERE score_id = ?1"));
      if (!q.Int(1, id).Done()) return false;
      continue;
    }
    TUse lease(S("UPDATE checks SET worker = ?2, lease_until_ms = ?3 WHERE score_id = ?1"));
    TUse turn(S("INSERT INTO check_turns (address, last_taken_ms) VALUES (?1, ?2) "
                "ON CONFLICT (address) DO UPDATE SET last_taken_ms = excluded.last_taken_ms"));
    TUse forget(S("DELETE FROM check_turns WHERE last_taken_ms < ?1"));
    return lease.Int(1, id).Text(2, worker).Int(3, nowMs + leaseMs).Done() &&
           turn.Text(1, job->Address).Int(2, nowMs).Done() && forget.Int(1, nowMs - 3600 * 1000).Done() &&
           t.Commit();
  }
}

bool TSqliteScoreStore::RenewCheck(int64_t scoreId, const std::string& worker, int64_t leaseUntilMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  TUse q(S("UPDATE checks SET lease_until_ms = ?3 WHERE score_id = ?1 AND worker = ?2"));
  return q.Int(1, scoreId).Text(2, worker).Int(3, leaseUntilMs).Done() && sqlite3_changes(db_) == 1;
}

bool TSqliteScoreStore::FinishCheck(int64_t scoreId, const std::string& worker, TCheck verdict,
                                    const std::string& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  TTransaction t(*this);
  if (!t.Ok()) return false;
  TUse done(S("DELETE FROM checks WHERE score_id = ?1 AND worker = ?2"));
  if (!done.Int(1, scoreId).Text(2, worker).Done() || sqlite3_changes(db_) != 1) return false;
  // Only a verified recording stays downloadable; the digest stays with
  // every one, so a copy is known as one either way.
  TUse write(S("UPDATE scores SET checked = ?2, reason = ?3, "
               "replay_size = CASE WHEN ?2 = 2 THEN replay_size END WHERE id = ?1"));
  if (!write.Int(1, scoreId).Int(2, int64_t(verdict)).Text(3, reason).Done()) return false;
  if (verdict != TCheck::Verified) {
    TUse drop(S("DELETE FROM recordings WHERE score_id = ?1"));
    if (!drop.Int(1, scoreId).Done()) return false;
  }
  return t.Commit();
}

bool TSqliteScoreStore::ReturnCheck(int64_t scoreId, const std::string& worker, int64_t notBeforeMs,
                                    bool countAttempt) {
  std::lock_guard<std::mutex> lock(mutex_);
  TUse q(S("UPDATE checks SET worker = NULL, lease_until_ms = NULL, not_before_ms = ?3, attempts = attempts + ?4 "
           "WHERE score_id = ?1 AND worker = ?2"));
  return q.Int(1, scoreId).Text(2, worker).Int(3, notBeforeMs).Int(4, countAttempt ? 1 : 0).Done() &&
         sqlite3_changes(db_) == 1;
}

int64_t TSqliteScoreStore::QueuedChecks() {
  std::lock_guard<std::mutex> lock(mutex_);
  TUse q(S("SELECT COUNT(*) FROM checks"));
  return q.Step() == SQLITE_ROW ? q.Int(0) : -1;
}

TAddressUse TSqliteScoreStore::Use(const std::string& address, int64_t nowMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  TAddressUse use;
  use.Tokens = One("SELECT COUNT(*) FROM tokens WHERE address = ?1 AND expires_ms > ?2", address, nowMs);
  use.Awaited = One("SELECT COUNT(*) FROM awaited WHERE address = ?1 AND until_ms > ?2", address, nowMs);
  use.QueuedChecks = One("SELECT COUNT(*) FROM checks WHERE address = ?1", address);
  use.StoredBytes = One(
      "SELECT COALESCE(SUM(replay_size), 0) FROM scores WHERE address = ?1 AND replay_size IS NOT NULL",
      address);
  return use;
}

}  // namespace

int SqliteSchemaVersion() { return kMigrations[std::size(kMigrations) - 1].Version; }

std::unique_ptr<TScoreStore> OpenSqliteScoreStore(const std::string& path, std::string* error) {
  auto store = std::make_unique<TSqliteScoreStore>();
  if (!store->Open(path, error)) return nullptr;
  return store;
}
