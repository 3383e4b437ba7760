#pragma once
// The store in a PostgreSQL database, shared by any number of server
// instances and checker processes on any machines. Each call is one
// transaction on a pooled connection; a budget is read and written under a
// transaction-scoped lock on its address, so two instances cannot both take
// an address's last place. The check queue hands out jobs with
// SELECT ... FOR UPDATE SKIP LOCKED under a lease: takers never wait for each
// other, no job goes to two workers at once, and a job whose worker died is
// taken again once its lease has run out.
#include <memory>
#include <string>

#include "server/score_store.h"

// Connects (`conninfo`: a postgresql:// URI or libpq's key=value words),
// brings the schema up to date, and keeps up to `connections` connections.
// Null with a reason when it cannot.
std::unique_ptr<TScoreStore> OpenPgScoreStore(const std::string& conninfo, int connections, std::string* error);

// The schema version this build writes; the same numbers as the SQLite file's.
int PgSchemaVersion();
