// The SQLite back end's own part: files of older servers are brought up to
// date at open, and nothing they held is lost or left unchecked.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "server/sqlite_score_store.h"

namespace fs = std::filesystem;

// Builds a file in the pre-versioning layout by hand, opens it twice through OpenSqliteScoreStore,
// then checks the recorded schema version and that a file claiming a higher version is refused.
TEST(SqliteStore, AFileOfAnOlderServerIsMigratedAndItsUncheckedRecordingsQueued) {
  // The process id in the name keeps parallel test runs apart, and the remove clears a file a
  // crashed earlier run may have left.
  const fs::path file = fs::temp_directory_path() / ("qv_old_scores_" + std::to_string(getpid()) + ".db");
  fs::remove(file);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The schema and rows as the servers before versioning left them.
    const char* old =
        "CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL CHECK (score >= 0),"
        "  extra TEXT NOT NULL, address TEXT NOT NULL, submitted_at INTEGER NOT NULL);"
        "CREATE INDEX scores_best ON scores (score DESC, id);"
        "ALTER TABLE scores ADD COLUMN checked INTEGER NOT NULL DEFAULT 0;"
        "ALTER TABLE scores ADD COLUMN replay BLOB;"
        "INSERT INTO scores VALUES (1, 'Verified', 500, '', '10.0.0.1', 1, 2, 'game A');"
        "INSERT INTO scores VALUES (2, 'Thief', 500, '', '10.0.0.2', 2, 2, 'game A');"
        "INSERT INTO scores VALUES (3, 'Stuck', 400, '', '10.0.0.3', 3, 1, 'game B');"
        "INSERT INTO scores VALUES (4, 'Queue full', 300, '', '10.0.0.4', 4, 0, 'game C');"
        "INSERT INTO scores VALUES (5, 'Refused', 9000, '', '10.0.0.5', 5, 3, 'game D');"
        "INSERT INTO scores VALUES (6, 'Oldtimer', 200, '', '10.0.0.6', 6, 0, NULL);";
    // Columns in the inserts run id, name, score, extra, address, submitted_at, checked, replay;
    // the expectations below show how each old checked value and replay is carried over.
    ASSERT_EQ(sqlite3_exec(db, old, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // The second pass must read exactly what the first left, so the migration has to be repeatable.
  for (int open = 0; open < 2; ++open) {  // the second open finds nothing to do
    std::string error;
    auto store = OpenSqliteScoreStore(file.string(), &error);
    ASSERT_TRUE(store) << error;
    const auto rows = store->Best(10, TBoard::All);
    // All six rows survive, including the one judged a copy and the one with the refused replay.
    ASSERT_EQ(rows.size(), 6u);
    std::map<std::string, TScoreRow> byName;
    // Rows are keyed by name because their order among equal scores is not part of what is tested.
    for (const auto& r : rows) byName[r.Name] = r;
    EXPECT_EQ(byName["Verified"].Check, TCheck::Verified);
    // Six is the byte length of the 'game A' blob stored with row 1.
    EXPECT_EQ(byName["Verified"].ReplayBytes, 6);
    EXPECT_EQ(byName["Thief"].Check, TCheck::Failed);
    // Row 2 has the same score and the same replay as row 1, so it is marked a copy of #1 and its
    // replay is dropped.
    EXPECT_EQ(byName["Thief"].Reason, "copy of score #1");
    EXPECT_FALSE(byName["Thief"].HasReplay);
    EXPECT_EQ(byName["Stuck"].Check, TCheck::Checking);
    EXPECT_EQ(byName["Queue full"].Check, TCheck::Checking);
    EXPECT_FALSE(byName["Refused"].HasReplay);
    EXPECT_EQ(byName["Oldtimer"].Check, TCheck::NoReplay);
    // The two queued checks are Stuck and Queue full, the rows left in Checking.
    EXPECT_EQ(store->QueuedChecks(), 2);
    // Only the Verified row belongs on the verified board.
    EXPECT_EQ(store->Best(10, TBoard::Verified).size(), 1u);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // After migration, schema_migrations holds the current version as its highest entry.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT MAX(version) FROM schema_migrations", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), SqliteSchemaVersion());
  sqlite3_finalize(s);
  // A file of a newer server is left alone.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (999, 0)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::string error;
  // Version 999 is above SqliteSchemaVersion(), so opening must fail, and the error must say the
  // file is newer.
  EXPECT_FALSE(OpenSqliteScoreStore(file.string(), &error));
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
  // The -wal and -shm side files may sit beside the database and are removed with it.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}
