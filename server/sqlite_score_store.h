#pragma once
// The store in an SQLite file: the single-process server's default, nothing
// to install or start. One connection shared by the request threads and the
// check workers under a lock, WAL journal, prepared statements only. Every
// call commits before it returns, so a server killed between requests loses
// nothing; the check queue's leases make a check that a killed server left
// under way be taken again.
#include <memory>
#include <string>

#include "server/score_store.h"

// Opens (or creates) the file and brings its schema up to date. Null with a
// reason when it cannot.
std::unique_ptr<TScoreStore> OpenSqliteScoreStore(const std::string& path, std::string* error);

// The schema version this build writes (the number of its migrations).
int SqliteSchemaVersion();
