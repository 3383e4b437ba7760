// The pages of a server that checks games, over a big score file: requests
// per second and the 99th percentile for the world page (verified scores),
// the page of all scores and the home page, each hammered by several
// clients for a few seconds.
//
//   world_pages [--rows N] [--verified N] [--big N] [--clients N] [--seconds S] [--server-bin FILE] [--old]
//
// The file is made the way an attack leaves it: `--rows` scores, all but
// `--verified` of them unchecked junk above every verified one, and `--big`
// of the best verified ones with a recording of 4 MiB. It is written in the
// oldest schema, so servers of every version open it; unless --old (a
// server of before the versioned schema), it is brought up to date before
// the server starts, and the time that takes is reported.
#include <curl/curl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "protocol/score_submission.h"
#include "server/score_store.h"
#include "tests/server/server_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Tells curl every byte of the body was taken, so each response is read to its end and thrown away
// without being stored.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

bool MakeScoreFile(const std::string& path, int rows, int verified, int big) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  bool ok = sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                         "  score INTEGER NOT NULL CHECK (score >= 0), extra TEXT NOT NULL, address TEXT NOT NULL,"
                         "  submitted_at INTEGER NOT NULL, checked INTEGER NOT NULL DEFAULT 0, replay BLOB);"
                         "CREATE INDEX scores_best ON scores (score DESC, id);"
                         "BEGIN;",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO scores (name, score, extra, address, submitted_at, checked, replay) "
                                    "VALUES (?1, ?2, '', ?3, 1800000000, ?4, ?5)",
                                -1, &insert, nullptr) == SQLITE_OK;
  // The large recording is 4 << 20 = 4194304 bytes (4 MiB) and the small one 3000 bytes; each row
  // copies one of them before marking it.
  const std::string small(3000, 'r'), large(4 << 20, 'R');
  uint64_t seed = 12345;
  // Fixed seed, so every run builds the same file; each call advances the state and returns its
  // top 31 bits.
  auto next = [&] { return seed = seed * 6364136223846793005ull + 1442695040888963407ull, seed >> 33; };
  // The loop checks ok first, so it stops at the first failed insert, and the COMMIT below is then
  // skipped.
  for (int i = 0; ok && i < rows; ++i) {
    const bool isVerified = i < verified;
    // Verified scores fall in 0..999999 and junk in 1000000..9999999, so every junk score ranks
    // above every verified one.
    const int score = isVerified ? int(next() % 1000000) : 1000000 + int(next() % 9000000);
    const std::string name = (isVerified ? "captain" : "junk") + std::to_string(i);
    const std::string address = "10." + std::to_string(i % 200) + ".0.1";
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    // The first `big` rows, which are verified because main keeps big <= verified, get 999999 - i:
    // with big = 20, rows 0..19 score 999999 down to 999980, at or above any random verified
    // score.
    sqlite3_bind_int(insert, 2, i < big ? 999999 - i : score);
    sqlite3_bind_text(insert, 3, address.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 4, isVerified ? 2 : 3);
    if (isVerified) {
      const std::string& r = i < big ? large : small;
      // Distinct bytes: a newer server takes equal ones for copies.
      std::string bytes = r;
      const std::string mark = std::to_string(i);
      // Row 42's recording, for example, begins "42" and then continues with the repeated filler
      // byte.
      bytes.replace(0, mark.size(), mark);
      sqlite3_bind_blob(insert, 5, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(insert, 5);
    }
    ok = sqlite3_step(insert) == SQLITE_DONE;
    // Reset lets the same prepared statement take the next row's bindings.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

struct TPageResult {
  int Requests = 0, Errors = 0;
  std::vector<double> LatenciesMs;
};

// Each client thread writes only its own slot in `results`, so no lock is needed; the slots are
// merged after every thread has joined.
TPageResult Hammer(const std::string& url, int clients, int seconds) {
  std::vector<TPageResult> results(size_t(clients), TPageResult{});
  std::vector<std::thread> threads;
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      CURL* curl = curl_easy_init();
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      // An empty proxy string keeps curl from using a proxy taken from the environment.
      curl_easy_setopt(curl, CURLOPT_PROXY, "");
      // Needed with several threads: curl then uses no signals for its timeouts.
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
      const std::string from = "host!127.0.1." + std::to_string(1 + c);
      curl_easy_setopt(curl, CURLOPT_INTERFACE, from.c_str());
      TPageResult& r = results[size_t(c)];
      // The deadline is checked only before a request starts, so the last request can finish after
      // it, bounded by the 30 s timeout.
      while (Clock::now() < deadline) {
        const auto start = Clock::now();
        const CURLcode result = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // The latency is recorded for failed requests too, and every attempt counts toward
        // Requests.
        r.LatenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++r.Requests;
        if (result != CURLE_OK || status != 200) ++r.Errors;
      }
      curl_easy_cleanup(curl);
    });
  for (auto& t : threads) t.join();
  TPageResult all;
  for (auto& r : results) {
    all.Requests += r.Requests;
    all.Errors += r.Errors;
    all.LatenciesMs.insert(all.LatenciesMs.end(), r.LatenciesMs.begin(), r.LatenciesMs.end());
  }
  return all;
}

// Sorts `v` in place and picks index floor(p * n), clamped to the last element: for n = 200, p =
// 0.99 gives index 198 and p = 0.5 gives index 100. An empty vector gives 0.
double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 1000000, verified = 10000, big = 20, clients = 8, seconds = 10;
  std::string serverBin = QV_SERVER_BIN;
  bool old = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Reads the next argument as a number clamped to [lo, hi]. A non-number parses as 0 and
    // becomes lo, so "--rows abc" gives 1. A missing value makes the flag fail.
    auto value = [&](int lo, int hi, int* out) {
      if (i + 1 >= argc) return false;
      *out = std::clamp(std::atoi(argv[++i]), lo, hi);
      return true;
    };
    bool ok = true;
    if (flag == "--rows") ok = value(1, 10000000, &rows);
    else if (flag == "--verified") ok = value(0, 10000000, &verified);
    else if (flag == "--big") ok = value(0, 1000, &big);
    else if (flag == "--clients") ok = value(1, 64, &clients);
    else if (flag == "--seconds") ok = value(1, 600, &seconds);
    else if (flag == "--server-bin" && i + 1 < argc) serverBin = argv[++i];
    else if (flag == "--old") old = true;
    else ok = false;
    // Any unknown flag, "--help" itself, or a flag missing its value lands here and exits with 2.
    if (!ok || flag == "--help") {
      std::fprintf(stderr,
                   "usage: %s [--rows N] [--verified N] [--big N] [--clients N] [--seconds S] [--server-bin FILE] "
                   "[--old]\n",
                   argv[0]);
      return 2;
    }
  }
  // Keeps verified <= rows and big <= verified, so the rows given big recordings are always
  // verified ones.
  verified = std::min(verified, rows);
  big = std::min(big, verified);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // A directory per process id lets runs at the same time use separate files.
  const fs::path dir = fs::temp_directory_path() / ("qv_pages_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string db = (dir / "scores.db").string();
  const auto making = Clock::now();
  if (!MakeScoreFile(db, rows, verified, big)) {
    std::fprintf(stderr, "cannot make the score file %s\n", db.c_str());
    return 1;
  }
  std::printf("%d scores (%d verified, %d with a 4 MiB recording) made in %.1f s\n", rows, verified, big,
              std::chrono::duration<double>(Clock::now() - making).count());
  if (!old) {
    const auto migrating = Clock::now();
    std::string error;
    // Opening the store through the server code brings the old schema up to date; the time printed
    // covers that open.
    if (!OpenScoreStore(db, &error)) {
      std::fprintf(stderr, "cannot bring %s up to date: %s\n", db.c_str(), error.c_str());
      return 1;
    }
    std::printf("brought up to date in %.1f s\n", std::chrono::duration<double>(Clock::now() - migrating).count());
  }
  int exitCode = 0;
  {
    const auto starting = Clock::now();
    // A checker that never runs: no recording waits for a check.
    TServerProcess server(serverBin, db, (dir / "server.log").string(),
                          {"--data", QV_BIN_DIR, "--checker", "/bin/false", "--threads", "16"});
    if (!server.Running()) {
      std::fprintf(stderr, "the server did not start (%s)\n", serverBin.c_str());
      return 1;
    }
    std::printf("server %s ready in %.1f s; %d clients, %d s per page\n", serverBin.c_str(),
                std::chrono::duration<double>(Clock::now() - starting).count(), clients, seconds);
    const struct {
      const char* Name;
      std::string Path;
    } pages[] = {{"world page (verified)", kWorldScoresPath}, {"all scores", "/qorvane/scores"}, {"home page", "/"}};
    for (const auto& page : pages) {
      TPageResult r = Hammer(server.Url() + page.Path, clients, seconds);
      // Requests per second divide by the nominal duration, not by the measured time. Percentile
      // sorts the latencies, so the second call works on an already sorted vector.
      std::printf("%-22s %8.0f requests/s, median %7.2f ms, p99 %7.2f ms, errors %d\n", page.Name,
                  r.Requests / double(seconds), Percentile(r.LatenciesMs, 0.5), Percentile(r.LatenciesMs, 0.99),
                  r.Errors);
      // A single failed request on any page fails the run, but the remaining pages are still
      // measured.
      if (r.Errors) exitCode = 1;
    }
    server.StopWith(SIGTERM);
  }
  fs::remove_all(dir);
  return exitCode;
}
