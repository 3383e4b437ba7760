#pragma once
// PostgreSQL in tests: a fresh database on the test cluster, or a skip with
// the reason when PostgreSQL is not installed. On CI (CI=true), where the
// install script puts it in, a missing PostgreSQL fails the test instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pg_cluster.h"

// Connection words of a new, empty database; "" with `why` when there is none.
inline std::string FreshPgDatabase(std::string* why) {
  TPgCluster* cluster = TestPgCluster(why);
  if (!cluster) return "";
  const std::string name = cluster->CreateDatabase();
  if (name.empty()) *why = cluster->Error();
  return name.empty() ? "" : cluster->ConnInfo(name);
}

inline bool PgRequired() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

// Declares `conninfo` with a fresh database, or skips (fails on CI).
#define QV_FRESH_PG_DATABASE(conninfo)                                    \
  std::string conninfo;                                                   \
  {                                                                       \
    std::string qv_pg_why;                                                \
    conninfo = FreshPgDatabase(&qv_pg_why);                               \
    if (conninfo.empty()) {                                               \
      if (PgRequired()) FAIL() << "PostgreSQL needed on CI: " << qv_pg_why; \
      GTEST_SKIP() << qv_pg_why;                                          \
    }                                                                     \
  }
