/*
 * Keeps scores in a SQLite file behind one connection. Open creates or upgrades the table,
 * switches the file to WAL and prepares every statement once. Each later call binds one prepared
 * statement, steps it and resets it, all under the store's mutex. The statements are shared by
 * every caller, so the mutex and the reset at scope end keep one call's bindings from reaching
 * another. Open must succeed before any other call; when it fails it returns null and an error
 * text.
 */
#include "server/score_store.h"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace {

// IF NOT EXISTS makes the script change nothing on a file that already has the table and index.
// The index order, score descending then id, matches the ORDER BY of both board queries.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS scores ("
    "  id INTEGER PRIMARY KEY,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL CHECK (score >= 0),"
    "  extra TEXT NOT NULL,"
    "  address TEXT NOT NULL,"
    "  submitted_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_best ON scores (score DESC, id);";

// Files of older servers get the columns of the replay check.
constexpr const char* kColumns[][2] = {
    {"checked", "ALTER TABLE scores ADD COLUMN checked INTEGER NOT NULL DEFAULT 0"},
    {"replay", "ALTER TABLE scores ADD COLUMN replay BLOB"},
};

// Resets a statement when the scope ends, whatever happened.
struct TStatementUse {
  // The statement is only borrowed here; the store still owns it and finalizes it.
  sqlite3_stmt* Statement;
  // The reset lets the statement run again from its start. Clearing the bindings turns every
  // parameter back to NULL, so no value from the last call carries over.
  ~TStatementUse() {
    sqlite3_reset(Statement);
    sqlite3_clear_bindings(Statement);
  }
};

}  // namespace

// SQLite treats finalizing or closing a null handle as a no-op. That matters when Open failed part
// way and only some statements were prepared. The statements are finalized first because
// sqlite3_close refuses a connection that still has unfinalized statements.
TScoreStore::~TScoreStore() {
  sqlite3_finalize(insert_);
  sqlite3_finalize(best_);
  sqlite3_finalize(count_);
  sqlite3_finalize(bestVerified_);
  sqlite3_finalize(attach_);
  sqlite3_finalize(setCheck_);
  sqlite3_finalize(replay_);
  sqlite3_close(db_);
}

std::unique_ptr<TScoreStore> TScoreStore::Open(const std::string& path, std::string* error) {
  std::unique_ptr<TScoreStore> store(new TScoreStore);
  // sqlite3_open_v2 usually sets db_ even when it fails, so its message is used; db_ is null only
  // when SQLite could not allocate the handle. Returning null destroys the half-built store, which
  // closes whatever was opened.
  auto fail = [&](const char* what) {
    *error = std::string(what) + ": " + (store->db_ ? sqlite3_errmsg(store->db_) : "out of memory");
    return nullptr;
  };
  // FULLMUTEX also serializes the connection inside SQLite. The mutex in each method is still
  // needed, because the prepared statements and their bindings are shared.
  if (sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK)
    return fail("cannot open the score file");
  // A lock held by another connection to the same file is waited on for up to 5000 ms before a
  // call fails as busy.
  sqlite3_busy_timeout(store->db_, 5000);
  sqlite3_extended_result_codes(store->db_, 1);
  // WAL: readers never wait for the writer. NORMAL synchronisation keeps
  // every committed score when the process dies (a power cut may lose the
  // last few).
  std::string mode;
  auto readMode = [](void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
    return 0;
  };
  if (sqlite3_exec(store->db_, "PRAGMA journal_mode=WAL", readMode, &mode, nullptr) != SQLITE_OK || mode != "wal" ||
      sqlite3_exec(store->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot switch the score file to WAL");
  if (sqlite3_exec(store->db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot create the score table");
  // Each column is looked up and added only when missing. Opening a current file changes nothing,
  // while an older one gains checked (0 on its existing rows) and a NULL replay.
  for (const auto& column : kColumns) {
    bool present = false;
    // Called once per column of the table. It compares the row's name field with the wanted column
    // and sets the flag the pair points to.
    auto seeColumn = [](void* out, int columns, char** values, char** names) {
      for (int i = 0; i < columns; ++i)
        if (names[i] && std::string(names[i]) == "name" && values[i] &&
            std::string(values[i]) == static_cast<std::pair<const char*, bool*>*>(out)->first)
          *static_cast<std::pair<const char*, bool*>*>(out)->second = true;
      return 0;
    };
    std::pair<const char*, bool*> look{column[0], &present};
    if (sqlite3_exec(store->db_, "PRAGMA table_info(scores)", seeColumn, &look, nullptr) != SQLITE_OK)
      return fail("cannot read the score table");
    if (!present && sqlite3_exec(store->db_, column[1], nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail("cannot add the replay columns");
  }
  auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(store->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
  };
  // The sixth column, replay IS NOT NULL, comes back as 0 or 1. Ties in score are broken by id, so
  // equal scores list oldest first.
  if (!prepare("INSERT INTO scores (name, score, extra, address, submitted_at) VALUES (?1, ?2, ?3, ?4, ?5)",
               &store->insert_) ||
      !prepare("SELECT name, score, submitted_at, id, checked, replay IS NOT NULL FROM scores "
               "ORDER BY score DESC, id ASC LIMIT ?1",
               &store->best_) ||
      !prepare("SELECT name, score, submitted_at, id, checked, replay IS NOT NULL FROM scores WHERE checked = 2 "
               "ORDER BY score DESC, id ASC LIMIT ?1",
               &store->bestVerified_) ||
      !prepare("UPDATE scores SET replay = ?2, checked = ?3 WHERE id = ?1 AND replay IS NULL", &store->attach_) ||
      !prepare("UPDATE scores SET checked = ?2 WHERE id = ?1", &store->setCheck_) ||
      !prepare("SELECT replay FROM scores WHERE id = ?1 AND replay IS NOT NULL", &store->replay_) ||
      !prepare("SELECT COUNT(*) FROM scores", &store->count_))
    return fail("cannot prepare the score statements");
  return store;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the strings need not outlive the call. When the
// step fails, for example when the CHECK refuses a negative score, the result is false and *id is
// left untouched.
bool TScoreStore::Add(const std::string& name, int32_t score, const std::string& extra, const std::string& address,
                      int64_t submittedAt, int64_t* id) {
  std::lock_guard<std::mutex> lock(mutex_);
  TStatementUse use{insert_};
  sqlite3_bind_text(insert_, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(insert_, 2, score);
  sqlite3_bind_text(insert_, 3, extra.data(), int(extra.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 4, address.data(), int(address.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(insert_, 5, submittedAt);
  if (sqlite3_step(insert_) != SQLITE_DONE) return false;
  if (id) *id = sqlite3_last_insert_rowid(db_);
  return true;
}

// The WHERE clause keeps a recording from replacing one already attached. A second attach for the
// same id, or an id with no row, changes no row and returns false even though the step succeeded.
bool TScoreStore::AttachReplay(int64_t id, const std::string& replay, TCheck check) {
  std::lock_guard<std::mutex> lock(mutex_);
  TStatementUse use{attach_};
  sqlite3_bind_int64(attach_, 1, id);
  sqlite3_bind_blob(attach_, 2, replay.data(), int(replay.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(attach_, 3, int(check));
  return sqlite3_step(attach_) == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

// Returns true whenever the update ran, including when no row has that id.
bool TScoreStore::SetCheck(int64_t id, TCheck check) {
  std::lock_guard<std::mutex> lock(mutex_);
  TStatementUse use{setCheck_};
  sqlite3_bind_int64(setCheck_, 1, id);
  sqlite3_bind_int(setCheck_, 2, int(check));
  return sqlite3_step(setCheck_) == SQLITE_DONE;
}

// Only rows that hold a recording match, so false means no such row or no recording. An empty blob
// comes back as a null pointer with 0 bytes, which gives an empty string.
bool TScoreStore::Replay(int64_t id, std::string* replay) {
  std::lock_guard<std::mutex> lock(mutex_);
  TStatementUse use{replay_};
  sqlite3_bind_int64(replay_, 1, id);
  if (sqlite3_step(replay_) != SQLITE_ROW) return false;
  const auto* data = static_cast<const char*>(sqlite3_column_blob(replay_, 0));
  replay->assign(data ? data : "", size_t(sqlite3_column_bytes(replay_, 0)));
  return true;
}

// The limit goes straight into LIMIT, and SQLite takes a negative value there as no limit.
std::vector<TScoreRow> TScoreStore::Best(int limit, bool verifiedOnly) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_stmt* const best = verifiedOnly ? bestVerified_ : best_;
  TStatementUse use{best};
  sqlite3_bind_int(best, 1, limit);
  std::vector<TScoreRow> rows;
  while (sqlite3_step(best) == SQLITE_ROW) {
    TScoreRow row;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(best, 0));
    row.Name.assign(text ? text : "", size_t(sqlite3_column_bytes(best, 0)));
    row.Score = sqlite3_column_int(best, 1);
    row.SubmittedAt = sqlite3_column_int64(best, 2);
    row.Id = sqlite3_column_int64(best, 3);
    const int check = sqlite3_column_int(best, 4);
    // A stored value outside 0..3 is shown as NoReplay instead of being cast to an unnamed
    // enumerator. For example, 2 gives Verified and 7 gives NoReplay.
    row.Check = check >= 0 && check <= 3 ? TCheck(check) : TCheck::NoReplay;
    row.HasReplay = sqlite3_column_int(best, 5) != 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

// -1 means the count could not be read, which keeps it apart from an empty table's 0.
int64_t TScoreStore::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  TStatementUse use{count_};
  return sqlite3_step(count_) == SQLITE_ROW ? sqlite3_column_int64(count_, 0) : -1;
}
