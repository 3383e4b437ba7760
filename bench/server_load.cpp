// Load test of qorvane-server: starts the server on a loopback port with a
// fresh score file, runs several clients at once, each doing handshakes and
// submissions as the game does (one connection each), and a look at the
// world page now and then. Each client comes from an address of its own in
// 127.0.0.0/8, as players do. Reports requests per second, latencies and
// errors, then checks that the file holds exactly the scores submitted.
//
//   server_load [--clients N] [--rounds N] [--max-seconds S] [--server-bin FILE]
//
// Bounded: clients x rounds x 2 requests (plus the page looks), stopped
// early after --max-seconds.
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
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "tests/server/server_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct TClientResult {
  int Requests = 0;
  int Errors = 0;
  std::vector<double> LatenciesMs;
  std::map<std::pair<std::string, int>, int> Submitted;  // (name, score) -> times stored
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

bool Get(CURL* curl, const std::string& url, std::string* body, TClientResult* r) {
  body->clear();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  const auto start = Clock::now();
  const CURLcode result = curl_easy_perform(curl);
  r->LatenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  ++r->Requests;
  const bool ok = result == CURLE_OK && status == 200;
  if (!ok) {
    ++r->Errors;
    if (r->Errors <= 3)
      std::fprintf(stderr, "request failed: %s -> %s %ld %s\n", url.c_str(), curl_easy_strerror(result), status,
                   body->c_str());
  }
  return ok;
}

void RunClient(const std::string& base, int client, int rounds, Clock::time_point deadline, TClientResult* r) {
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  // Each client is a player of its own: an address of its own in 127.0.0.0/8.
  const std::string from = "host!127.0.0." + std::to_string(1 + client % 250);
  curl_easy_setopt(curl, CURLOPT_INTERFACE, from.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  for (int i = 0; i < rounds && Clock::now() < deadline; ++i) {
    if (!Get(curl, base + kHandshakePath, &body, r) || body.compare(0, 2, "OK") != 0) continue;
    const std::string name = "load" + std::to_string(client) + "-" + std::to_string(i);
    const int score = (client * 100003 + i * 7919) % 1000000;
    const std::string code = EncodeLetters(ScoreText(name, score, HandshakeToken(body), ""));
    if (Get(curl, base + kSubmissionPath + code, &body, r)) ++r->Submitted[{name, score}];
    if (i % 10 == 9) Get(curl, base + kWorldScoresPath, &body, r);
  }
  curl_easy_cleanup(curl);
}

std::map<std::pair<std::string, int>, int> Stored(const std::string& path) {
  std::map<std::pair<std::string, int>, int> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, score FROM scores", -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        ++rows[{reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int(s, 1)}];
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return rows;
}

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 8, rounds = 500, maxSeconds = 60;
  std::string serverBin = QV_SERVER_BIN;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--clients") clients = std::clamp(std::atoi(argv[i + 1]), 1, 64);
    else if (flag == "--rounds") rounds = std::clamp(std::atoi(argv[i + 1]), 1, 100000);
    else if (flag == "--max-seconds") maxSeconds = std::clamp(std::atoi(argv[i + 1]), 1, 600);
    else if (flag == "--server-bin") serverBin = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: %s [--clients N] [--rounds N] [--max-seconds S] [--server-bin FILE]\n", argv[0]);
      return 2;
    }
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const fs::path dir = fs::temp_directory_path() / ("qv_load_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string db = (dir / "scores.db").string();
  int exitCode = 0;
  {
    TServerProcess server(serverBin, db, (dir / "server.log").string());
    if (!server.Running()) {
      std::fprintf(stderr, "the server did not start (%s)\n", serverBin.c_str());
      return 1;
    }
    std::printf("server %s, %d clients x %d rounds (handshake + submission, world page every 10th)\n",
                server.Url().c_str(), clients, rounds);
    std::vector<TClientResult> results(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(maxSeconds);
    for (int c = 0; c < clients; ++c)
      threads.emplace_back(RunClient, server.Url(), c, rounds, deadline, &results[size_t(c)]);
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    server.StopWith(SIGTERM);

    TClientResult all;
    for (auto& r : results) {
      all.Requests += r.Requests;
      all.Errors += r.Errors;
      all.LatenciesMs.insert(all.LatenciesMs.end(), r.LatenciesMs.begin(), r.LatenciesMs.end());
      for (auto& [key, n] : r.Submitted) all.Submitted[key] += n;
    }
    int submitted = 0;
    for (auto& [key, n] : all.Submitted) submitted += n;
    const auto stored = Stored(db);
    int storedCount = 0;
    for (auto& [key, n] : stored) storedCount += n;
    const bool same = stored == all.Submitted;
    std::printf("requests: %d in %.2f s = %.0f requests/s\n", all.Requests, seconds, all.Requests / seconds);
    std::printf("latency: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
                Percentile(all.LatenciesMs, 0.5), Percentile(all.LatenciesMs, 0.99),
                Percentile(all.LatenciesMs, 1.0));
    std::printf("errors: %d\n", all.Errors);
    std::printf("scores submitted: %d, stored: %d, the same scores: %s\n", submitted, storedCount, same ? "yes" : "NO");
    if (all.Errors || !same) exitCode = 1;
  }
  fs::remove_all(dir);
  return exitCode;
}
