/*
 * Opens the score store named by `where`: PostgreSQL connection words go to the PostgreSQL store
 * with `connections`, and any other text goes to SQLite.
 */
#include "server/pg_connection.h"
#include "server/pg_score_store.h"
#include "server/score_store.h"
#include "server/sqlite_score_store.h"

std::unique_ptr<TScoreStore> OpenScoreStore(const std::string& where, std::string* error, int connections) {
  if (IsPgConnInfo(where)) return OpenPgScoreStore(where, connections, error);
  return OpenSqliteScoreStore(where, error);
}
