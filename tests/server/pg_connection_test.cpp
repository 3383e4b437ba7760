// The PostgreSQL connection, its pool and the schema migrations, against a
// real server of the test cluster.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "pg_test_support.h"
#include "server/pg_connection.h"
#include "server/pg_pool.h"

namespace {

std::unique_ptr<TPgConnection> Connect(const std::string& conninfo) {
  std::string error;
  auto c = TPgConnection::Open(conninfo, &error);
  EXPECT_TRUE(c) << error;
  return c;
}

constexpr TPgStatement kInsert{"t_insert", "INSERT INTO t (name, data) VALUES ($1, $2) RETURNING id"};
constexpr TPgStatement kSelect{"t_select", "SELECT name, data, id FROM t WHERE id = $1"};

TEST(PgConnection, ValuesAreBoundNeverSpliced) {
  QV_FRESH_PG_DATABASE(conninfo);
  auto c = Connect(conninfo);
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->Command("CREATE TABLE t (id bigserial PRIMARY KEY, name text NOT NULL UNIQUE, data bytea)").Ok());
  // Quotes, a statement separator and bytes no text could carry.
  const std::string name = "x'); DROP TABLE t; -- \"$1\" \xC3\xA9";
  const std::string bytes("\0\xFF'\\x00\n", 8);
  TPgResult inserted = c->Run(kInsert, {TPgParam::Text(name), TPgParam::Bytes(bytes)});
  ASSERT_TRUE(inserted.Ok()) << inserted.Error();
  const int64_t id = inserted.Int(0, 0);
  TPgResult row = c->Run(kSelect, {TPgParam::Int(id)}, true);
  ASSERT_EQ(row.Rows(), 1) << row.Error();
  EXPECT_EQ(row.Text(0, 0), name);
  EXPECT_EQ(row.Text(0, 1), bytes);
  EXPECT_EQ(row.Int(0, 2), id);  // an 8-byte binary integer

  // The same statement again on the same connection (prepared once), then a
  // unique key taken, which says so by its state.
  TPgResult twice = c->Run(kInsert, {TPgParam::Text(name), TPgParam::Null()});
  EXPECT_FALSE(twice.Ok());
  EXPECT_EQ(twice.SqlState(), "23505");
  EXPECT_TRUE(c->Run(kInsert, {TPgParam::Text("other"), TPgParam::Null()}).Ok());
  TPgResult nullData = c->Run(kSelect, {TPgParam::Int(id + 2)});
  ASSERT_EQ(nullData.Rows(), 1) << nullData.Error();
  EXPECT_TRUE(nullData.IsNull(0, 1));
}

TEST(PgConnection, OpensFromAUriAndSaysWhyItCannot) {
  QV_FRESH_PG_DATABASE(conninfo);
  // "host=/tmp/qv-pg-x port=5432 user=u dbname=d" as a URI.
  std::map<std::string, std::string> words;
  std::istringstream in(conninfo);
  for (std::string w; in >> w;) words[w.substr(0, w.find('='))] = w.substr(w.find('=') + 1);
  std::string host;
  for (char ch : words["host"]) host += ch == '/' ? std::string("%2F") : std::string(1, ch);
  const std::string uri = "postgresql://" + words["user"] + "@" + host + ":" + words["port"] + "/" + words["dbname"];
  EXPECT_TRUE(IsPgConnInfo(uri));
  auto c = Connect(uri);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->Command("SELECT 1").Ok());

  std::string error;
  EXPECT_FALSE(TPgConnection::Open("host=/nonexistent/qv port=5432 dbname=x connect_timeout=2", &error));
  EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
}

TEST(PgConnection, DbValuesAndTheirDescription) {
  const struct {
    const char* Db;
    bool Pg;
  } cases[] = {
      {"postgresql://qorvane@localhost/scores", true},
      {"postgres:///scores?host=/run/postgresql", true},
      {"host=/run/postgresql dbname=qorvane", true},
      {"dbname=qorvane", true},
      {"qorvane-scores.db", false},
      {"/var/lib/qorvane/scores.db", false},
      {"odd=name.db", false},  // not a word libpq knows: a file
      {"./host=x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPgConnInfo(c.Db), c.Pg) << c.Db;
  // Messages name the database and host, never the password.
  for (const char* db : {"postgresql://u:s3cret@db.example.org/scores", "host=h dbname=scores password=s3cret"}) {
    const std::string said = DescribePgConnInfo(db);
    EXPECT_EQ(said.find("s3cret"), std::string::npos) << said;
    EXPECT_NE(said.find("scores"), std::string::npos) << said;
  }
}

const std::vector<TPgMigration> kSteps = {
    {1, "CREATE TABLE a (x integer)"},
    {2, "ALTER TABLE a ADD COLUMN y integer; INSERT INTO a VALUES (1, 2)"},
};

int64_t Version(TPgConnection& c) {
  return c.Run({"v", "SELECT coalesce(max(version), 0) FROM schema_migrations"}).Int(0, 0);
}

TEST(PgMigrations, EachStepOnceAndInOrder) {
  QV_FRESH_PG_DATABASE(conninfo);
  auto c = Connect(conninfo);
  ASSERT_TRUE(c);
  std::string error;
  ASSERT_TRUE(RunPgMigrations(*c, {kSteps[0]}, &error)) << error;
  EXPECT_EQ(Version(*c), 1);
  // A later program adds a step: only that one runs.
  ASSERT_TRUE(RunPgMigrations(*c, kSteps, &error)) << error;
  ASSERT_TRUE(RunPgMigrations(*c, kSteps, &error)) << error;
  EXPECT_EQ(Version(*c), 2);
  EXPECT_EQ(c->Run({"n", "SELECT count(*) FROM a"}).Int(0, 0), 1);

  // A failing step leaves nothing of itself, and the version where it was.
  std::vector<TPgMigration> broken = kSteps;
  broken.push_back({3, "CREATE TABLE b (x integer); SELECT no_such_function()"});
  EXPECT_FALSE(RunPgMigrations(*c, broken, &error));
  EXPECT_NE(error.find("schema version 3"), std::string::npos) << error;
  EXPECT_EQ(Version(*c), 2);
  EXPECT_EQ(c->Run({"b", "SELECT to_regclass('b') IS NULL"}).Text(0, 0), "t");
  // An older program refuses a newer database.
  ASSERT_TRUE(RunPgMigrations(*c, {kSteps[0], kSteps[1], {3, "SELECT 1"}}, &error)) << error;
  EXPECT_FALSE(RunPgMigrations(*c, kSteps, &error));
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(PgMigrations, ServersStartingTogetherTakeTurns) {
  QV_FRESH_PG_DATABASE(conninfo);
  std::atomic<int> failures{0};
  std::vector<std::thread> servers;
  for (int i = 0; i < 4; ++i)
    servers.emplace_back([&] {
      std::string error;
      auto c = TPgConnection::Open(conninfo, &error);
      if (!c || !RunPgMigrations(*c, kSteps, &error)) ++failures;
    });
  for (auto& t : servers) t.join();
  EXPECT_EQ(failures, 0);
  auto c = Connect(conninfo);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Run({"n", "SELECT count(*) FROM a"}).Int(0, 0), 1);
  EXPECT_EQ(c->Run({"s", "SELECT count(*) FROM schema_migrations"}).Int(0, 0), 2);
}

TEST(PgPool, LendsUpToItsSizeAndReplacesALostConnection) {
  QV_FRESH_PG_DATABASE(conninfo);
  TPgPool pool(conninfo, 2);
  constexpr TPgStatement kPid{"pid", "SELECT pg_backend_pid()"};
  int64_t first = 0;
  {
    auto a = pool.Borrow();
    auto b = pool.Borrow();
    ASSERT_TRUE(a && b);
    first = a->Run(kPid).Int(0, 0);
    EXPECT_NE(first, b->Run(kPid).Int(0, 0));
    // A third borrower waits until one is given back.
    std::atomic<bool> got{false};
    std::thread third([&] {
      auto c = pool.Borrow();
      got = bool(c);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(got);
    { auto gone = std::move(b); }
    third.join();
    EXPECT_TRUE(got);
  }
  // The database ends every session of the pool (a restart would too): the
  // next borrower gets a working connection again, statements prepared anew.
  auto admin = Connect(conninfo);
  ASSERT_TRUE(admin);
  admin->Command("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                 "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  // Each pooled connection finds its loss at its next use, says so, and
  // works again from the lease after.
  int lost = 0;
  for (int i = 0; i < 6; ++i) {
    auto c = pool.Borrow();
    ASSERT_TRUE(c);
    TPgResult r = c->Run(kPid);
    if (!r.Ok()) {
      ++lost;
      EXPECT_NE(r.Error().find("lost the database connection"), std::string::npos) << r.Error();
    } else {
      EXPECT_NE(r.Int(0, 0), first);
    }
  }
  EXPECT_LE(lost, 2);
  auto c = pool.Borrow();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->Run(kPid).Ok());
}

}  // namespace
