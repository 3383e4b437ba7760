/*
 * Wraps libpq for the server. TPgConnection opens a session and fixes its encoding and time zone.
 * It runs named statements, preparing each on first use and keeping the names in prepared_ until
 * Reconnect clears them. Each answer comes back as a TPgResult, which owns libpq's result, folds
 * its status into Ok and an error text, and reads cells as text or integers. TPgTransaction wraps
 * work in BEGIN and then COMMIT or ROLLBACK. RunPgMigrations uses both under an advisory lock to
 * move a schema forward one recorded version at a time.
 */
#include "server/pg_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <utility>

namespace {

// libpq's messages end in a newline, so trailing newlines and spaces are cut to let the text sit
// inside the longer messages built around it. A null connection means PQconnectdb could not
// allocate one.
std::string ErrorOf(pg_conn* conn) {
  std::string text = conn ? PQerrorMessage(conn) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The schema's versions, and the lock that makes starting servers take turns.
constexpr char kVersionTable[] =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, applied_at bigint NOT NULL)";
constexpr TPgStatement kReadVersion{"qv_schema_version", "SELECT coalesce(max(version), 0) FROM schema_migrations"};
constexpr TPgStatement kWriteVersion{
    "qv_schema_version_set",
    "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, extract(epoch FROM now())::bigint)"};
// Any number; the same in every server of this program.
constexpr TPgStatement kLock{"qv_migration_lock", "SELECT pg_advisory_lock(7215030125)"};
constexpr TPgStatement kUnlock{"qv_migration_unlock", "SELECT pg_advisory_unlock(7215030125)"};

}  // namespace

// Only the tuples-returned and command-done statuses count as success, so any other status is a
// failure. An error text passed in by the caller wins over libpq's own.
TPgResult::TPgResult(pg_result* result, std::string error) : result_(result), error_(std::move(error)) {
  const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
  ok_ = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
  if (!ok_ && error_.empty()) {
    error_ = result_ ? PQresultErrorMessage(result_) : "no answer from the database";
    while (!error_.empty() && (error_.back() == '\n' || error_.back() == ' ')) error_.pop_back();
  }
}

TPgResult::~TPgResult() {
  if (result_) PQclear(result_);
}

// The moved-from result gives up its pointer, so only one destructor calls PQclear.
TPgResult::TPgResult(TPgResult&& other) noexcept
    : result_(std::exchange(other.result_, nullptr)), ok_(other.ok_), error_(std::move(other.error_)) {}

TPgResult& TPgResult::operator=(TPgResult&& other) noexcept {
  if (this != &other) {
    if (result_) PQclear(result_);
    result_ = std::exchange(other.result_, nullptr);
    ok_ = other.ok_;
    error_ = std::move(other.error_);
  }
  return *this;
}

std::string TPgResult::SqlState() const {
  const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
  return state ? state : "";
}

// A failed result reports no rows, so loops bounded by Rows() never read cells of a failed answer.
int TPgResult::Rows() const { return ok_ ? PQntuples(result_) : 0; }

// For statements without a row count, PQcmdTuples yields an empty string. from_chars then parses
// nothing and n stays 0.
int64_t TPgResult::Affected() const {
  const char* text = result_ ? PQcmdTuples(result_) : "";
  int64_t n = 0;
  std::from_chars(text, text + std::strlen(text), n);
  return n;
}

// A failed result, or a row or column past the end, reads as NULL. That is why Text gives "" and
// Int gives 0 for them.
bool TPgResult::IsNull(int row, int column) const {
  return !ok_ || row >= Rows() || column >= PQnfields(result_) || PQgetisnull(result_, row, column);
}

std::string TPgResult::Text(int row, int column) const {
  if (IsNull(row, column)) return {};
  return std::string(PQgetvalue(result_, row, column), size_t(PQgetlength(result_, row, column)));
}

int64_t TPgResult::Int(int row, int column) const {
  if (IsNull(row, column)) return 0;
  const char* text = PQgetvalue(result_, row, column);
  const int length = PQgetlength(result_, row, column);
  // Format 1 means binary, as asked by binaryResult. The value starts at -1 when the top bit is
  // set, so shifting the bytes in keeps the sign. For the bytes ff fe, v goes from -1 to -1 and
  // then to -2. Only the first eight bytes count.
  if (PQfformat(result_, column) == 1) {
    // Binary: big-endian integers of 2, 4 or 8 bytes.
    int64_t v = length > 0 && (static_cast<unsigned char>(text[0]) & 0x80) ? -1 : 0;
    for (int i = 0; i < length && i < 8; ++i) v = int64_t(uint64_t(v) << 8) | static_cast<unsigned char>(text[i]);
    return v;
  }
  // Text results are decimal, and from_chars leaves v at 0 when the text is not a number.
  int64_t v = 0;
  std::from_chars(text, text + length, v);
  return v;
}

std::unique_ptr<TPgConnection> TPgConnection::Open(const std::string& conninfo, std::string* error) {
  pg_conn* conn = PQconnectdb(conninfo.c_str());
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    *error = "cannot connect to the database: " + ErrorOf(conn);
    if (conn) PQfinish(conn);
    return nullptr;
  }
  // Notices ("already exists, skipping") are for people at a prompt.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  auto connection = std::unique_ptr<TPgConnection>(new TPgConnection(conn));
  // Every connection speaks UTF-8 and UTC, whatever the server's defaults.
  TPgResult settings = connection->Command("SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC'");
  // Returning null here drops the unique_ptr, whose destructor closes the libpq connection.
  if (!settings.Ok()) {
    *error = "cannot set up the database connection: " + settings.Error();
    return nullptr;
  }
  return connection;
}

TPgConnection::~TPgConnection() { PQfinish(conn_); }

TPgResult TPgConnection::Run(const TPgStatement& statement, std::initializer_list<TPgParam> params,
                             bool binaryResult) {
  return RunParams(statement, params.begin(), params.size(), binaryResult);
}

TPgResult TPgConnection::Run(const TPgStatement& statement, const std::vector<TPgParam>& params, bool binaryResult) {
  return RunParams(statement, params.data(), params.size(), binaryResult);
}

TPgResult TPgConnection::RunParams(const TPgStatement& statement, const TPgParam* params, size_t count,
                                   bool binaryResult) {
  // A statement is prepared under its Name once per session. A failed prepare is not recorded, so
  // the next call tries again. Two statements sharing a Name would both run the SQL prepared
  // first.
  if (!prepared_.count(statement.Name)) {
    TPgResult prepared(PQprepare(conn_, statement.Name, statement.Sql, 0, nullptr));
    if (!prepared.Ok()) {
      // When the failure comes from a dropped connection, the caller gets one message saying so
      // instead of libpq's. Healthy also lets the pool call Reconnect at the next borrow.
      if (!Healthy()) return TPgResult(nullptr, "lost the database connection: " + ErrorOf(conn_));
      return prepared;
    }
    prepared_.insert(statement.Name);
  }
  std::vector<const char*> values(count);
  std::vector<int> lengths(count), formats(count);
  for (size_t i = 0; i < count; ++i) {
    // The vectors point into the params' strings, so params must outlive PQexecPrepared. A NULL
    // param passes a null pointer, which libpq sends as SQL NULL, and lengths matter only for
    // binary params.
    values[i] = params[i].IsNull() ? nullptr : params[i].Value().data();
    lengths[i] = int(params[i].Value().size());
    formats[i] = params[i].Binary() ? 1 : 0;
  }
  TPgResult result(PQexecPrepared(conn_, statement.Name, int(count), values.data(), lengths.data(), formats.data(),
                                  binaryResult ? 1 : 0));
  if (!result.Ok() && !Healthy()) return TPgResult(nullptr, "lost the database connection: " + ErrorOf(conn_));
  return result;
}

// Command is neither prepared nor parameterised. PQexec accepts several semicolon-separated
// commands, as Open and Reconnect use.
TPgResult TPgConnection::Command(const char* sql) { return TPgResult(PQexec(conn_, sql)); }

bool TPgConnection::Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

// PQreset reopens with the same conninfo. Encoding and time zone are set again because they
// belonged to the old session.
bool TPgConnection::Reconnect() {
  PQreset(conn_);
  prepared_.clear();  // a new session has none of them
  return Healthy() && Command("SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC'").Ok();
}

// If BEGIN fails, began_ stays false, and neither Commit nor the destructor sends anything.
TPgTransaction::TPgTransaction(TPgConnection& connection) : connection_(connection) {
  began_ = connection_.Command("BEGIN").Ok();
}

TPgTransaction::~TPgTransaction() {
  if (began_ && !done_) connection_.Command("ROLLBACK");
}

// done_ is set before COMMIT is sent, so even a failed COMMIT is not followed by a ROLLBACK from
// the destructor.
bool TPgTransaction::Commit() {
  if (!began_ || done_) return false;
  done_ = true;
  return connection_.Command("COMMIT").Ok();
}

// The advisory lock is held by the session, so it lasts across the per-step transactions until
// kUnlock runs. Steps run in list order, and those at or below the stored version are skipped:
// with stored version 2 and steps 1, 2 and 3, only step 3 runs. Taking the newest version from
// migrations.back() relies on ascending order.
bool RunPgMigrations(TPgConnection& connection, const std::vector<TPgMigration>& migrations, std::string* error) {
  TPgResult locked = connection.Run(kLock);
  if (!locked.Ok()) return *error = "cannot lock the schema: " + locked.Error(), false;
  auto fail = [&](const std::string& why) {
    connection.Run(kUnlock);
    *error = why;
    return false;
  };
  TPgResult table = connection.Command(kVersionTable);
  if (!table.Ok()) return fail("cannot make the schema_migrations table: " + table.Error());
  TPgResult current = connection.Run(kReadVersion);
  if (!current.Ok()) return fail("cannot read the schema version: " + current.Error());
  // On an empty table max() is NULL, which coalesce turns into 0.
  const int64_t version = current.Int(0, 0);
  const int newest = migrations.empty() ? 0 : migrations.back().Version;
  if (version > newest)
    return fail("the database has schema version " + std::to_string(version) + ", newer than this server's " +
                std::to_string(newest));
  for (const TPgMigration& m : migrations) {
    if (m.Version <= version) continue;
    // The step's SQL and its version row are committed together, so a step that fails leaves
    // neither behind.
    TPgTransaction transaction(connection);
    if (!transaction.Began()) return fail("cannot begin a transaction");
    TPgResult step = connection.Command(m.Sql);
    if (!step.Ok()) return fail("schema version " + std::to_string(m.Version) + ": " + step.Error());
    TPgResult written = connection.Run(kWriteVersion, {TPgParam::Int(m.Version)});
    if (!written.Ok() || !transaction.Commit())
      return fail("cannot record schema version " + std::to_string(m.Version) + ": " + written.Error());
  }
  connection.Run(kUnlock);
  return true;
}

// A URI prefix decides at once. Otherwise text without '=' is taken as a file, and text with '='
// counts only if PQconninfoParse accepts it as key=value words.
bool IsPgConnInfo(const std::string& db) {
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) return true;
  if (db.find('=') == std::string::npos) return false;
  // key=value words that libpq knows: a file named "a=b.db" stays a file.
  char* message = nullptr;
  PQconninfoOption* options = PQconninfoParse(db.c_str(), &message);
  if (message) PQfreemem(message);
  if (!options) return false;
  PQconninfoFree(options);
  return true;
}

// Only dbname and host or hostaddr are copied out. Empty values leave "(default)", and a string
// that does not parse gives two defaults. When both host and hostaddr are set, whichever comes
// later in libpq's option list wins.
std::string DescribePgConnInfo(const std::string& conninfo) {
  char* message = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &message);
  if (message) PQfreemem(message);
  std::string database = "(default)", host = "(default)";
  for (PQconninfoOption* o = options; o && o->keyword; ++o) {
    if (!o->val || !*o->val) continue;
    if (std::strcmp(o->keyword, "dbname") == 0) database = o->val;
    if (std::strcmp(o->keyword, "host") == 0 || std::strcmp(o->keyword, "hostaddr") == 0) host = o->val;
  }
  if (options) PQconninfoFree(options);
  return "PostgreSQL database " + database + " on " + host;
}
