#pragma once
// One connection to PostgreSQL through libpq. Every statement that carries a
// value is prepared once per connection under its own name and run with its
// parameters bound, so no outside text ever becomes part of an SQL command.
// Plain SQL text runs only for fixed commands (transactions, migrations).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct pg_conn;
struct pg_result;

// A statement known at build time: its name in the connection and its text.
struct TPgStatement {
  const char* Name;
  const char* Sql;
};

// One bound parameter: text, a whole number, raw bytes (bytea) or NULL.
class TPgParam {
 public:
  static TPgParam Text(std::string_view text) { return TPgParam(std::string(text), false, false); }
  static TPgParam Int(int64_t value) { return TPgParam(std::to_string(value), false, false); }
  static TPgParam Bytes(std::string_view bytes) { return TPgParam(std::string(bytes), true, false); }
  static TPgParam Null() { return TPgParam(std::string(), false, true); }

  const std::string& Value() const { return value_; }
  bool Binary() const { return binary_; }
  bool IsNull() const { return null_; }

 private:
  TPgParam(std::string value, bool binary, bool null) : value_(std::move(value)), binary_(binary), null_(null) {}
  std::string value_;
  bool binary_;
  bool null_;
};

// The answer to one statement; owns libpq's result.
class TPgResult {
 public:
  TPgResult() = default;
  explicit TPgResult(pg_result* result, std::string error = {});
  ~TPgResult();
  TPgResult(TPgResult&& other) noexcept;
  TPgResult& operator=(TPgResult&& other) noexcept;

  // The statement ran (rows or none). Otherwise Error says why.
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  // The five-character SQLSTATE of a failure ("23505": a unique key taken), or "".
  std::string SqlState() const;
  int Rows() const;
  // Rows an INSERT, UPDATE or DELETE touched.
  int64_t Affected() const;
  bool IsNull(int row, int column) const;
  // A column as text (text results) or as its raw bytes (binary results).
  std::string Text(int row, int column) const;
  int64_t Int(int row, int column) const;

 private:
  pg_result* result_ = nullptr;
  bool ok_ = false;
  std::string error_;
};

class TPgConnection {
 public:
  // `conninfo`: a postgresql:// URI or libpq's key=value words. Null with a
  // reason when the server cannot be reached or refuses.
  static std::unique_ptr<TPgConnection> Open(const std::string& conninfo, std::string* error);
  ~TPgConnection();
  TPgConnection(const TPgConnection&) = delete;
  TPgConnection& operator=(const TPgConnection&) = delete;

  // Runs a prepared statement (preparing it on first use). `binaryResult`
  // returns every column as its raw bytes (for bytea).
  TPgResult Run(const TPgStatement& statement, std::initializer_list<TPgParam> params = {},
                bool binaryResult = false);
  TPgResult Run(const TPgStatement& statement, const std::vector<TPgParam>& params, bool binaryResult = false);
  // Fixed SQL text without parameters, possibly several commands.
  TPgResult Command(const char* sql);

  // False once the connection is lost; Reconnect tries once to get it back.
  bool Healthy() const;
  bool Reconnect();

 private:
  explicit TPgConnection(pg_conn* conn) : conn_(conn) {}
  TPgResult RunParams(const TPgStatement& statement, const TPgParam* params, size_t count, bool binaryResult);

  pg_conn* conn_;
  std::unordered_set<std::string> prepared_;
};

// BEGIN now; ROLLBACK at the end of the scope unless Commit succeeded.
class TPgTransaction {
 public:
  explicit TPgTransaction(TPgConnection& connection);
  ~TPgTransaction();
  TPgTransaction(const TPgTransaction&) = delete;
  TPgTransaction& operator=(const TPgTransaction&) = delete;
  bool Began() const { return began_; }
  bool Commit();

 private:
  TPgConnection& connection_;
  bool began_ = false;
  bool done_ = false;
};

// One step of the schema: its version and the fixed SQL that reaches it.
struct TPgMigration {
  int Version;
  const char* Sql;
};

// Brings the database to the last version of `migrations` (ascending),
// each step in its own transaction and recorded in schema_migrations. Servers
// starting together take turns under an advisory lock. False with a reason
// when a step fails, or when the database is newer than this program.
bool RunPgMigrations(TPgConnection& connection, const std::vector<TPgMigration>& migrations, std::string* error);

// True when the --db value names a PostgreSQL database rather than a file:
// a postgresql:// or postgres:// URI, or libpq's key=value words.
bool IsPgConnInfo(const std::string& db);
// The database and host of a connection string, for messages: never its
// password or other settings.
std::string DescribePgConnInfo(const std::string& conninfo);
