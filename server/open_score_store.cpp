#include "server/score_store.h"
#include "server/sqlite_score_store.h"

std::unique_ptr<TScoreStore> OpenScoreStore(const std::string& where, std::string* error) {
  return OpenSqliteScoreStore(where, error);
}
