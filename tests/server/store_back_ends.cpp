#include "store_back_ends.h"

#include <unistd.h>

#include <filesystem>

#include "pg_test_support.h"

namespace {

std::string FreshSqliteFile(std::string*) {
  namespace fs = std::filesystem;
  static int count = 0;
  const fs::path dir = fs::temp_directory_path() / ("qv_store_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / ("scores-" + std::to_string(++count) + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  return file.string();
}

void DropSqliteFile(const std::string& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix, ec);
  std::filesystem::remove(std::filesystem::path(file).parent_path(), ec);  // once empty
}

// A new database on the test run's PostgreSQL cluster. Without PostgreSQL
// the tests skip, except on CI, where the install script puts it in.
std::string FreshPgStore(std::string* skipReason) {
  const std::string conninfo = FreshPgDatabase(skipReason);
  if (conninfo.empty() && PgRequired()) ADD_FAILURE() << "PostgreSQL needed on CI: " << *skipReason;
  return conninfo;
}

void DropPgStore(const std::string& conninfo) {
  std::string why;
  if (TPgCluster* cluster = TestPgCluster(&why)) cluster->DropDatabase(conninfo);
}

}  // namespace

std::vector<TStoreBackEnd> StoreBackEnds() {
  return {{"SQLite", FreshSqliteFile, DropSqliteFile}, {"PostgreSQL", FreshPgStore, DropPgStore}};
}
