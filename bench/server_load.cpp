// Load test of qorvane-server. For each client count, two runs on a fresh
// server with a fresh score file:
//   world   every client reads the world page again and again, on one kept
//           connection, from an address of its own;
//   submit  every client plays players one after another: a new player (a new
//           address in 127.0.0.0/8, a new connection) makes the handshake and
//           sends a score, and, with checking on, uploads its recorded game.
// Each run lasts a fixed time; it reports requests per second, the median and
// 99th percentile latency and the errors of each kind of request, and a submit
// run checks that the file holds exactly the scores that were acknowledged.
//
// Bounded: the clients given (at most 256), each run --seconds long, stopped
// after it by the clock; one request waits at most 10 s.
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
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "tests/server/server_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Printed as-is for --help, and appended after the message of every argument error in
// ReadSettings.
constexpr char kUsage[] =
    "usage: server_load [options]\n"
    "Measures qorvane-server under many clients on loopback addresses.\n"
    "\n"
    "  --clients LIST     client counts to run, comma-separated (default 8,64)\n"
    "  --seconds S        how long each run lasts (default 5)\n"
    "  --only KIND        world or submit (default: both)\n"
    "  --prefill N        scores stored before a world run (default 1000)\n"
    "  --data DIR         run the server with checking on (DIR holds Data/data.oil);\n"
    "                     every submission then uploads its recorded game\n"
    "  --replay FILE      the recorded game uploaded (default: the short game kept\n"
    "                     with the tests, which ends with score 20)\n"
    "  --server-bin FILE  the server to measure (default: this build's)\n"
    "  --checker FILE     the checker that server runs (default: next to it)\n"
    "  --url URL          measure the server (or proxy) already running there instead\n"
    "                     of starting one; nothing is prefilled or read back\n"
    "  --server-arg ARG   one more argument for the server (may be given again)\n"
    "  --help             this text\n";

// The recorded game kept with the tests, and the score it plays out to.
constexpr char kDefaultReplay[] = QV_SOURCE_DIR "/tests/scenario/replays/short-game.qvreplay";
// When checking is on, every submission claims this score, even when --replay names another file,
// so an upload of a game that plays out to a different score still claims 20.
constexpr int kReplayScore = 20;

// Defaults as the usage text gives them; ReadSettings overwrites only the fields whose options
// appear.
struct TSettings {
  std::vector<int> Clients = {8, 64};
  int Seconds = 5;
  std::string Only;
  // Rows inserted straight into the started server's file before each world run only; ignored with
  // --url.
  long Prefill = 1000;
  std::string DataDir;
  std::string ReplayFile = kDefaultReplay;
  std::string ServerBin = QV_SERVER_BIN;
  std::string Checker;
  std::string Url;  // a running server: none is started
  std::vector<std::string> ServerArgs;
};

// The requests of one kind: how many, how long each took, how many failed.
struct TKind {
  std::vector<double> LatenciesMs;
  int Errors = 0;
  // Used after all threads have joined, to merge the per-client results into one total per kind.
  void Add(const TKind& other) {
    LatenciesMs.insert(LatenciesMs.end(), other.LatenciesMs.begin(), other.LatenciesMs.end());
    Errors += other.Errors;
  }
};

// Each client thread owns one of these, so threads record without locks; Run merges them
// afterwards.
struct TClientResult {
  std::map<std::string, TKind> Kinds;  // "world", "handshake", "submission", "upload"
  // Names are unique per client and player, so a count above 1 can only come from a repeated
  // (name, score).
  std::map<std::pair<std::string, int>, int> Acknowledged;  // (name, score) -> times
};

// libcurl write callback: returning the full byte count tells curl every byte was taken; any other
// value would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// True only when the transfer succeeded and the status equals `expected`. The body is cleared
// first, so after a failure it holds whatever the failed reply sent. The latency is recorded
// whether or not the request succeeded.
bool Request(CURL* curl, const std::string& url, long expected, std::string* body, TKind* kind,
             const std::string* post = nullptr) {
  body->clear();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  if (post) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(post->size()));
  } else {
    // Needed because the handle is reused: after an upload POST, the next handshake on the same
    // handle would otherwise still be a POST.
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  const auto start = Clock::now();
  const CURLcode result = curl_easy_perform(curl);
  // Timed around the whole perform call, so a fresh connection's connect time counts toward that
  // request.
  kind->LatenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const bool ok = result == CURLE_OK && status == expected;
  // Static and atomic, so it is shared by every thread and every run of the process: at most five
  // failure lines are printed in total, while Errors counts each failure.
  static std::atomic<int> shown{0};  // a few failures are shown, of all clients together
  if (!ok && ++kind->Errors > 0 && ++shown <= 5)
    std::fprintf(stderr, "  failed: %.80s -> %s %ld %.80s\n", url.c_str(), curl_easy_strerror(result), status,
                 body->c_str());
  return ok;
}

// An empty proxy keeps any proxy set in the environment from intercepting loopback requests.
// NOSIGNAL lets timeouts work across threads. The 10 s timeout bounds each request. `body` must
// outlive the handle, since curl writes into it on every request.
CURL* NewClient(std::string* body) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
  return curl;
}

void ReadWorld(const std::string& base, int client, Clock::time_point until, TClientResult* r) {
  std::string body;
  CURL* curl = NewClient(&body);
  const std::string from = "host!127.0.1." + std::to_string(1 + client % 250);
  curl_easy_setopt(curl, CURLOPT_INTERFACE, from.c_str());
  while (Clock::now() < until) Request(curl, base + kWorldScoresPath, 200, &body, &r->Kinds["world"]);
  curl_easy_cleanup(curl);
}

void Submit(const std::string& base, int client, Clock::time_point until, const std::string* replay,
            TClientResult* r) {
  std::string body;
  CURL* curl = NewClient(&body);
  for (int i = 0; Clock::now() < until; ++i) {
    // A player of its own: a new address and a new connection for both requests.
    const std::string from = "host!127." + std::to_string(10 + client % 200) + "." + std::to_string(i / 250 % 250) +
                             "." + std::to_string(1 + i % 250);
    curl_easy_setopt(curl, CURLOPT_INTERFACE, from.c_str());
    // Only the handshake forces a new connection; the option is turned off again right after, so
    // the submission reuses that connection.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    const bool shook = Request(curl, base + kHandshakePath, 200, &body, &r->Kinds["handshake"]);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 0L);
    // The player is skipped. A 200 reply that does not begin with OK is not counted as an error,
    // because Request saw the expected status.
    if (!shook || body.compare(0, 2, "OK") != 0) continue;
    const std::string token = HandshakeToken(body);
    const std::string name = "load" + std::to_string(client) + "-" + std::to_string(i);
    // Without a replay, for example client 1 and player 2 give (100003 + 15838) % 1000000 =
    // 115841.
    const int score = replay ? kReplayScore : (client * 100003 + i * 7919) % 1000000;
    // The player's last request closes its connection, as the game's session ends.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, replay ? 0L : 1L);
    const bool sent = Request(curl, base + kSubmissionPath + EncodeLetters(ScoreText(name, score, token, "")), 200,
                              &body, &r->Kinds["submission"]);
    // Counted only for a 200 reply that curl completed, so it is exactly the set of scores the
    // server acknowledged.
    if (sent) ++r->Acknowledged[{name, score}];
    if (sent && replay) {
      curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
      // An upload succeeds on 202. The posted bytes are read from `replay` in place, so the string
      // must live through the call, as main's does.
      Request(curl, base + kReplayPath + token, 202, &body, &r->Kinds["upload"], replay);
    }
    // Reset so the next handshake starts from no close-after flag.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 0L);
  }
  curl_easy_cleanup(curl);
}

// The scores of the load clients in the file ("load..." names only).
std::map<std::pair<std::string, int>, int> Stored(const std::string& path) {
  std::map<std::pair<std::string, int>, int> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, score FROM scores WHERE name LIKE 'load%'", -1, &s, nullptr) ==
        SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW)
        ++rows[{reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int(s, 1)}];
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return rows;
}

// Stores `count` scores straight into the file of a running server (in one
// transaction; the server's own readers never wait in WAL mode).
bool Prefill(const std::string& path, long count) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, 10000);
    const std::string sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
        ") INSERT INTO scores (name, score, extra, address, submitted_at) "
        "SELECT 'filler ' || i, (i * 7919) % 1000000, '', '127.0.0.1', 1765000000 + i FROM n";
    char* error = nullptr;
    ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "prefill: %s\n", error ? error : "failed");
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return ok;
}

// Index floor(p·n), clamped to the last element. For n = 4 and p = 0.5 it takes index 2, the upper
// middle; for n = 10 and p = 0.99 it takes index 9; p = 1.0 always gives the maximum.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Gives an empty string when the file cannot be read; main treats empty as unreadable.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One run: a fresh server, `clients` clients of one kind for the settings' time.
bool Run(const TSettings& settings, const std::string& kind, int clients, const std::string* replay) {
  const fs::path dir = fs::temp_directory_path() / ("qv_load_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string db = (dir / "scores.db").string();
  std::vector<std::string> args;
  // --data and --checker go first, and each --server-arg follows in the order given.
  if (!settings.DataDir.empty()) args = {"--data", settings.DataDir};
  if (!settings.Checker.empty()) args.insert(args.end(), {"--checker", settings.Checker});
  args.insert(args.end(), settings.ServerArgs.begin(), settings.ServerArgs.end());
  bool ok = true;
  {
    // With --url nothing is started, prefilled or read back; the directory and score file then go
    // unused.
    const bool own = settings.Url.empty();
    std::unique_ptr<TServerProcess> started;
    if (own) started = std::make_unique<TServerProcess>(settings.ServerBin, db, (dir / "server.log").string(), args);
    // Empty when the started server is not running, which ends the run below.
    const std::string base = own ? (started->Running() ? started->Url() : "") : settings.Url;
    if (base.empty()) {
      std::fprintf(stderr, "the server did not start (%s); its log: %s\n", settings.ServerBin.c_str(),
                   (dir / "server.log").c_str());
      // This return, like a failed prefill, leaves the directory in place, so the log named here
      // can still be read.
      return false;
    }
    if (own && kind == "world" && settings.Prefill > 0 && !Prefill(db, settings.Prefill)) return false;
    std::vector<TClientResult> results(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    // Clients check the deadline only before each request, so a run can overrun by up to one
    // request's 10 s timeout.
    const auto until = start + std::chrono::seconds(settings.Seconds);
    for (int c = 0; c < clients; ++c) {
      TClientResult* r = &results[size_t(c)];
      if (kind == "world")
        threads.emplace_back(ReadWorld, base, c, until, r);
      else
        threads.emplace_back(Submit, base, c, until, replay, r);
    }
    for (auto& t : threads) t.join();
    // Measured after every thread has joined, so any overrun is included in the per-second rate.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The file is read back only after the server has been stopped.
    if (own) started->StopWith(SIGTERM);

    TClientResult all;
    for (auto& r : results) {
      for (auto& [name, k] : r.Kinds) all.Kinds[name].Add(k);
      for (auto& [key, n] : r.Acknowledged) all.Acknowledged[key] += n;
    }
    // Printed in a fixed order; a kind with no requests is skipped, so "upload" appears only when
    // checking is on.
    for (const char* name : {"world", "handshake", "submission", "upload"}) {
      const auto it = all.Kinds.find(name);
      if (it == all.Kinds.end()) continue;
      const TKind& k = it->second;
      std::printf("%-10s %7d %9zu %9.0f %8.2f %8.2f %8.1f %7d\n", name, clients, k.LatenciesMs.size(),
                  double(k.LatenciesMs.size()) / seconds, Percentile(k.LatenciesMs, 0.5),
                  Percentile(k.LatenciesMs, 0.99), Percentile(k.LatenciesMs, 1.0), k.Errors);
      if (k.Errors) ok = false;
    }
    if (own && kind == "submit") {
      const auto stored = Stored(db);
      // Map equality needs every acknowledged score stored the same number of times and nothing
      // else stored, so both a lost score and an extra one fail the run.
      if (stored != all.Acknowledged) {
        size_t storedCount = 0, acknowledged = 0;
        for (auto& [key, n] : stored) storedCount += size_t(n);
        for (auto& [key, n] : all.Acknowledged) acknowledged += size_t(n);
        std::printf("  the file does NOT hold the acknowledged scores: %zu acknowledged, %zu stored\n", acknowledged,
                    storedCount);
        ok = false;
      }
    }
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return ok;
}

// Reads the command line; 0 to go on, else the exit code.
int ReadSettings(int argc, char** argv, TSettings* s) {
  // Returns -1 after --help, which main turns into exit code 0, 2 after a bad argument, and 0 to
  // go on.
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    }
    auto bad = [&](const char* why) {
      std::fprintf(stderr, "server_load: %s: %s\n%s", flag.c_str(), why, kUsage);
      return 2;
    };
    // Every accepted option takes a value; any flag not listed here is unknown.
    static const char* const kWithValue[] = {"--clients", "--seconds",    "--only",    "--prefill",
                                             "--data",    "--replay",     "--server-bin", "--checker", "--url",
                                             "--server-arg"};
    if (std::none_of(std::begin(kWithValue), std::end(kWithValue), [&](const char* k) { return flag == k; }))
      return bad("unknown option");
    if (i + 1 >= argc) return bad("needs a value");
    const std::string value = argv[++i];
    // strtol leaves `end` on the first unparsed character, so "8x" is rejected; an empty value
    // parses as 0 and fails the range check.
    char* end = nullptr;
    if (flag == "--clients") {
      // The list replaces the defaults, and a repeated --clients keeps only the last list.
      s->Clients.clear();
      std::stringstream list(value);
      for (std::string part; std::getline(list, part, ',');) {
        const long n = std::strtol(part.c_str(), &end, 10);
        // An empty part such as the middle of "8,,64" is rejected.
        if (part.empty() || *end || n < 1 || n > 256) return bad("needs client counts from 1 to 256");
        s->Clients.push_back(int(n));
      }
      if (s->Clients.empty()) return bad("needs client counts from 1 to 256");
    } else if (flag == "--seconds") {
      const long n = std::strtol(value.c_str(), &end, 10);
      if (*end || n < 1 || n > 600) return bad("needs seconds from 1 to 600");
      s->Seconds = int(n);
    } else if (flag == "--only") {
      if (value != "world" && value != "submit") return bad("is world or submit");
      s->Only = value;
    } else if (flag == "--prefill") {
      const long n = std::strtol(value.c_str(), &end, 10);
      if (*end || n < 0 || n > 100000000) return bad("needs a number from 0 to 100000000");
      s->Prefill = n;
    } else if (flag == "--data") {
      s->DataDir = value;
    } else if (flag == "--replay") {
      s->ReplayFile = value;
    } else if (flag == "--server-bin") {
      s->ServerBin = value;
    } else if (flag == "--checker") {
      s->Checker = value;
    } else if (flag == "--url") {
      // rfind at position 0 only tests for the prefix.
      if (value.rfind("http://", 0) != 0) return bad("needs an http:// address");
      s->Url = value;
      while (s->Url.back() == '/') s->Url.pop_back();
    } else if (flag == "--server-arg") {
      s->ServerArgs.push_back(value);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TSettings settings;
  // A nonzero code ends the program, with -1 (help) exiting as 0.
  if (const int code = ReadSettings(argc, argv, &settings)) return code < 0 ? 0 : code;
  std::string replay;
  // The recorded game is read only when checking is on; without --data, --replay is ignored.
  if (!settings.DataDir.empty()) {
    replay = ReadFile(settings.ReplayFile);
    if (replay.empty()) {
      std::fprintf(stderr, "server_load: cannot read the recorded game %s\n", settings.ReplayFile.c_str());
      return 1;
    }
  }
  // Ignored so that writing to a connection the server has closed does not kill the process.
  signal(SIGPIPE, SIG_IGN);
  // Done once, before any client thread creates a handle.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::printf("server %s, %d s a run, checking %s\n", settings.ServerBin.c_str(), settings.Seconds,
              settings.DataDir.empty() ? "off" : "on (with uploads)");
  std::printf("%-10s %7s %9s %9s %8s %8s %8s %7s\n", "request", "clients", "requests", "per s", "p50 ms", "p99 ms",
              "max ms", "errors");
  bool ok = true;
  // For each kind, every client count runs in turn, with world runs before submit runs.
  for (const char* kind : {"world", "submit"}) {
    if (!settings.Only.empty() && settings.Only != kind) continue;
    for (int clients : settings.Clients)
      ok = Run(settings, kind, clients, settings.DataDir.empty() ? nullptr : &replay) && ok;
  }
  curl_global_cleanup();
  return ok ? 0 : 1;
}
