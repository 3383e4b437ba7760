// qorvane-server over HTTP: the handshake, submissions honest and hostile,
// the pages, the limits, and what survives a killed server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "http_probe.h"
#include "raw_client.h"
#include "protocol/letter_code.h"
#include "protocol/score_submission.h"
#include "server/score_query.h"
#include "server_process.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own empty folder and, through Start, a server on scores.db and server.log in
// it. Rows reads the database directly, so checks see what was stored rather than what the pages
// show.
class ScoreServer : public ::testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    // The static counter gives each test in this process a distinct folder, and TearDown removes
    // it whether or not the test failed.
    dir_ = fs::temp_directory_path() / ("qv_server_" + std::to_string(getpid()) + "_" + std::to_string(++count));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir_);
  }

  void Start(const std::vector<std::string>& args = {}) {
    // The new process is built before the assignment destroys any previous one, so a test that
    // restarts stops the old server itself first.
    server = std::make_unique<TServerProcess>(QV_SERVER_BIN, Db(), (dir_ / "server.log").string(), args);
    ASSERT_TRUE(server->Running());
  }
  std::string Db() const { return (dir_ / "scores.db").string(); }

  TProbeAnswer Get(const std::string& pathAndQuery, const std::string& from = "") {
    return Probe(server->Url() + pathAndQuery, from);
  }
  std::string Handshake(const std::string& from = "") {
    const TProbeAnswer a = Get(kHandshakePath, from);
    // A non-200 answer fails the test without stopping it; the token is still whatever
    // HandshakeToken makes of the body.
    EXPECT_EQ(a.Status, 200) << a.Body;
    return HandshakeToken(a.Body);
  }
  TProbeAnswer SubmitCode(const std::string& code, const std::string& from = "") {
    return Get(kSubmissionPath + code, from);
  }
  // A submission as the game makes it, with a fresh token.
  TProbeAnswer Submit(const std::string& name, int32_t score, const std::string& from = "") {
    // The handshake and the submission go out from the same address, because a token is honoured
    // only from the address that asked for it.
    return SubmitCode(EncodeLetters(ScoreText(name, score, Handshake(from), "")), from);
  }

  // Every stored (name, score), in the order they came.
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      // ORDER BY id gives the order of insertion. If the file or table cannot be opened, the list
      // is empty, which the tests read as nothing stored.
      if (sqlite3_prepare_v2(db, "SELECT name, score FROM scores ORDER BY id", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
          rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int(s, 1));
      // sqlite3_finalize and sqlite3_close accept a null handle, so both run on every path.
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
  }
  std::string Log() const {
    // The server may not yet have written the line for the latest request, which is why tests poll
    // this.
    std::ifstream in(dir_ / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  std::unique_ptr<TServerProcess> server;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Counts non-overlapping matches, because the search resumes after each one: Count("aaaa", "aa")
  // is 2. what must not be empty, or the loop never advances.
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

}  // namespace

TEST_F(ScoreServer, HandshakeGivesAFreshTokenInTheFifthField) {
  Start();
  const TProbeAnswer a = Get(kHandshakePath);
  EXPECT_EQ(a.Status, 200);
  EXPECT_EQ(a.Body.rfind("OK|", 0), 0u) << a.Body;
  const std::string token = HandshakeToken(a.Body);
  EXPECT_EQ(token.size(), 32u) << a.Body;
  // A second handshake from the same address must give a different token.
  EXPECT_NE(Handshake(), token);
}

TEST_F(ScoreServer, AScoreIsStoredOnceAndShownOnThePages) {
  Start();
  const std::string token = Handshake();
  const std::string code = EncodeLetters(ScoreText("Anne Bonny", 1200, token, "hi%%%"));
  const TProbeAnswer first = SubmitCode(code);
  EXPECT_EQ(first.Status, 200) << first.Body;
  // The same submission once more (its answer lost on the way): answered
  // alike, stored once. Another score under the used token: refused.
  const TProbeAnswer again = SubmitCode(code);
  EXPECT_EQ(again.Status, 200) << again.Body;
  const TProbeAnswer other = SubmitCode(EncodeLetters(ScoreText("Anne Bonny", 1300, token, "hi%%%")));
  EXPECT_EQ(other.Status, 403) << other.Body;
  // Only the first score is stored; neither the repeat nor the 1300 under the spent token adds a
  // row.
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{{"Anne Bonny", 1200}}));

  const TProbeAnswer world = Get(kWorldScoresPath);
  EXPECT_EQ(world.Status, 200);
  EXPECT_NE(world.Headers.find("text/html"), std::string::npos);
  // 1200 shows as 1,200, with thousands grouped by a comma.
  EXPECT_NE(world.Body.find("<td class=\"name\">Anne Bonny</td><td class=\"score\">1,200</td>"), std::string::npos);
  const TProbeAnswer home = Get("/");
  EXPECT_EQ(home.Status, 200);
  EXPECT_NE(home.Body.find("Qorvane"), std::string::npos);
  EXPECT_NE(home.Body.find("Anne Bonny"), std::string::npos);
  // The link's '&' characters appear as &amp; inside the HTML attribute.
  EXPECT_NE(home.Body.find("href=\"/cgi/version.pl?prg=Qorvane&amp;show&amp;type=0\""), std::string::npos);

  // One log line per request, the refused one with its reason. A line is
  // written once its answer has gone out: give the last one a moment.
  std::string log = Log();
  // Six GETs so far: the handshake, three submissions, the world page and the home page. The wait
  // is at most 100 × 20 ms = 2 s.
  for (int i = 0; i < 100 && Count(log, " GET ") < 6; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = Log();
  }
  EXPECT_EQ(Count(log, " GET "), 6u) << log;
  EXPECT_EQ(Count(log, " 403 \"unknown or used token\""), 1u) << log;
}

TEST_F(ScoreServer, HostileRequestsAreRefusedAndStoreNothing) {
  Start();
  const std::string key(1, kSubmissionKey);
  // otherKey is whichever of X and Y the real key is not, so the wrong-key case always differs
  // from kSubmissionKey.
  const char otherKey = kSubmissionKey == 'X' ? 'Y' : 'X';
  auto code = [&](const std::string& text) {
    std::string padded = text;
    while (padded.size() % 5) padded += '0';
    return EncodeLetters(padded);
  };
  // Each case pairs a request target with its expected status. Targets needing a token take a
  // fresh one, so no case is refused for a token that another case spent.
  struct Case {
    const char* what;
    std::function<std::string()> target;  // built when its turn comes: fresh tokens
    long status;
  } cases[] = {
      {"wrong key",
       [&] { return kSubmissionPath + code("type=0|name=Ann|score=5|key=" + std::string(1, otherKey) + "|p=" + Handshake() + "|add=|z="); },
       403},
      {"unknown token", [&] { return kSubmissionPath + EncodeLetters(ScoreText("Ann", 5, "0123456789abcdef0123456789abcdef", "")); }, 403},
      {"letters outside the code", [&] { return kSubmissionPath + EncodeLetters(ScoreText("Ann", 5, Handshake(), "")).substr(8) + "0189abcd"; }, 400},
      {"a wrong code length", [&] { return kSubmissionPath + EncodeLetters(ScoreText("Ann", 5, Handshake(), "")) + "AAA"; }, 400},
      {"an over-long name", [&] { return kSubmissionPath + EncodeLetters(ScoreText(std::string(40, 'A'), 5, Handshake(), "")); }, 400},
      {"a score in letters", [&] { return kSubmissionPath + code("type=0|name=Ann|score=lots|key=" + key + "|p=" + Handshake() + "|add=|z="); }, 400},
      {"an absurd score", [&] { return kSubmissionPath + EncodeLetters(ScoreText("Ann", 2000000000, Handshake(), "")); }, 400},
      {"a negative score", [&] { return kSubmissionPath + EncodeLetters(ScoreText("Ann", -100, Handshake(), "")); }, 400},
      {"percent-encoded code", [&] { return kSubmissionPath + std::string("%41%41%41%41%41%41%41%41"); }, 400},
      {"another program", [&] { return std::string("/cgi/version.pl?version&prg=Other"); }, 400},
      {"no query", [&] { return std::string("/cgi/version.pl"); }, 400},
      {"a mixed query", [&] { return std::string("/cgi/version.pl?version&show&prg=Qorvane"); }, 400},
      {"SQL in the query", [&] { return std::string("/cgi/version.pl?prg=Qorvane'%20OR%201=1--&show&type=0"); }, 400},
      {"an unknown page", [&] { return std::string("/admin.php"); }, 404},
      {"a path outside", [&] { return std::string("/../../etc/passwd"); }, 404},
      {"an over-long request", [&] { return std::string(kSubmissionPath) + std::string(3000, 'A'); }, 414},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE labels each failure with its case; every refusal must also begin its body with
    // ERROR|.
    SCOPED_TRACE(c.what);
    const TProbeAnswer a = Get(c.target());
    EXPECT_EQ(a.Status, c.status) << a.Body;
    EXPECT_EQ(a.Body.rfind("ERROR|", 0), 0u) << a.Body;
  }
  // A POST to the handshake path is 405, and a GET carrying a 5000-byte body is 413.
  EXPECT_EQ(Probe(server->Url() + kHandshakePath, "", "POST", "x=1").Status, 405);
  EXPECT_EQ(Probe(server->Url() + kHandshakePath, "", "GET", std::string(5000, 'b')).Status, 413);
  // No hostile request, not even one with a valid token, added a row.
  EXPECT_TRUE(Rows().empty());
}

TEST_F(ScoreServer, ATokenWorksOnlyFromTheAddressThatAskedForIt) {
  Start();
  const std::string token = Handshake("127.0.0.2");
  const std::string code = EncodeLetters(ScoreText("Calico Jack", 800, token, ""));
  // The refusal from another address stores nothing and leaves the token usable by its owner.
  EXPECT_EQ(SubmitCode(code, "127.0.0.1").Status, 403);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(SubmitCode(code, "127.0.0.2").Status, 200);  // the owner's token was kept
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(ScoreServer, HostileNamesAreStoredAsTextAndShownEscaped) {
  Start();
  // The names are SQL, a script tag, an attribute break-out, an already-escaped entity, and a name
  // beginning with one byte above 127.
  const std::string names[] = {"');DROP TABLE scores", "<script>alert(1)", "\"><img src=x>", "a&amp;b", "\xC5sa"};
  for (const std::string& name : names) EXPECT_EQ(Submit(name, 500).Status, 200) << name;
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].first, "');DROP TABLE scores");
  EXPECT_EQ(rows[4].first, "\xC3\x85sa");  // the game's code page, stored as UTF-8

  const TProbeAnswer world = Get(kWorldScoresPath);
  EXPECT_EQ(world.Body.find("<script"), std::string::npos);
  EXPECT_EQ(world.Body.find("<img"), std::string::npos);
  // <, >, " and ' each become entities, and & is escaped again, so a&amp;b shows as a&amp;amp;b.
  EXPECT_NE(world.Body.find("&lt;script&gt;alert(1)"), std::string::npos);
  EXPECT_NE(world.Body.find("&quot;&gt;&lt;img src=x&gt;"), std::string::npos);
  EXPECT_NE(world.Body.find("a&amp;amp;b"), std::string::npos);
  EXPECT_NE(world.Body.find("&#39;);DROP TABLE scores"), std::string::npos);
  // Even an escape that failed could run no script on the page.
  EXPECT_NE(world.Headers.find("Content-Security-Policy: default-src 'none'"), std::string::npos);
}

TEST_F(ScoreServer, TokensAreBoundedPerAddressAndExpire) {
  // Each address may hold two tokens, each living one second.
  Start({"--tokens-per-address", "2", "--token-ttl", "1"});
  const std::string old = Handshake();
  const std::string a = Handshake();
  const std::string b = Handshake();  // the address's oldest makes way
  // old was retired when b was issued, so it is refused even though it was never used.
  const TProbeAnswer retired = SubmitCode(EncodeLetters(ScoreText("Old", 100, old, "")));
  EXPECT_EQ(retired.Status, 403) << retired.Body;
  EXPECT_EQ(SubmitCode(EncodeLetters(ScoreText("Anne", 200, a, ""))).Status, 200);
  // 1100 ms outlives b's one-second lifetime, so b is refused as expired rather than unknown.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const TProbeAnswer late = SubmitCode(EncodeLetters(ScoreText("Late", 100, b, "")));
  EXPECT_EQ(late.Status, 403);
  EXPECT_NE(late.Body.find("expired"), std::string::npos) << late.Body;
  // Only the score under a counts.
  EXPECT_EQ(Rows().size(), 1u);
}

// 200 addresses ask for 60 tokens each, more than the whole book holds: a
// newcomer still gets a token and its score in.
TEST_F(ScoreServer, ATokenFloodFromManyAddressesLeavesRoomForANewcomer) {
  Start({"--max-tokens", "1000"});
  // 200 addresses × 60 handshakes make 12000 requests against a book of 1000 tokens.
  constexpr int kAddresses = 200, kEach = 60, kThreads = 8;
  std::atomic<int> refused{0};
  std::vector<std::thread> flood;
  for (int t = 0; t < kThreads; ++t)
    flood.emplace_back([&, t] {
      // Thread t takes addresses t, t+8, t+16, ..., so each address belongs to exactly one thread.
      for (int a = t; a < kAddresses; a += kThreads) {
        // Since a < 250, the third octet is always 1 and the fourth runs from 1 to 200.
        const std::string from = "127.0." + std::to_string(1 + a / 250) + "." + std::to_string(1 + a % 250);
        for (int i = 0; i < kEach; ++i)
          if (Get(kHandshakePath, from).Status != 200) ++refused;
      }
    });
  for (auto& t : flood) t.join();
  EXPECT_EQ(refused, 0);
  // The newcomer's address lies outside the flooded range.
  EXPECT_EQ(Submit("Newcomer", 700, "127.0.9.9").Status, 200);
  // Handshakes alone store nothing, so the newcomer's row is the only one.
  EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{{"Newcomer", 700}}));
}

TEST_F(ScoreServer, ConcurrentSubmissionsAllArrive) {
  Start();
  // 8 clients × 10 make 80 submissions. The scores c*100+i are all distinct, so sorting by score
  // puts crew3's sixth score, 305, at index 35.
  constexpr int kClients = 8, kEach = 10;
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      for (int i = 0; i < kEach; ++i)
        if (Submit("crew" + std::to_string(c), c * 100 + i).Status != 200) ++failures;
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(failures, 0);
  auto rows = Rows();
  ASSERT_EQ(rows.size(), size_t(kClients * kEach));
  std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second < b.second; });
  for (int c = 0; c < kClients; ++c)
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(rows[c * kEach + i], std::make_pair("crew" + std::to_string(c), c * 100 + i));
}

TEST_F(ScoreServer, AKilledServerKeepsEveryScore) {
  Start();
  EXPECT_EQ(Submit("Low", 300).Status, 200);
  EXPECT_EQ(Submit("High", 900).Status, 200);
  EXPECT_EQ(Submit("Middle", 500).Status, 200);
  // SIGKILL leaves the server no orderly shutdown; the restart below reopens the same database.
  server->StopWith(SIGKILL);
  Start();
  const std::string page = Get(kWorldScoresPath).Body;
  const size_t high = page.find(">High<"), middle = page.find(">Middle<"), low = page.find(">Low<");
  ASSERT_NE(low, std::string::npos);
  // The page lists by descending score: 900 before 500 before 300.
  EXPECT_LT(high, middle);
  EXPECT_LT(middle, low);
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ScoreServer, PathsAreLiteralAndRequestFramingIsStrict) {
  Start();
  auto status = [&](const std::string& request) {
    // Exchange is given the whole request text, so the framing in each case is written out by
    // hand.
    return StatusOf(Exchange("127.0.0.1", server->Port(), request));
  };
  // The head is left without its closing blank line, so each case can append headers before the
  // final \r\n.
  const std::string handshake = std::string("GET ") + kHandshakePath + " HTTP/1.1\r\nHost: q\r\nConnection: close\r\n";
  EXPECT_EQ(status(handshake + "\r\n"), 200);
  // This path and the next two differ from the handshake only by X for '.', a trailing slash, or
  // %2E; all are 404 because paths are matched literally.
  EXPECT_EQ(status("GET /cgi/versionXpl?version&prg=Qorvane HTTP/1.1\r\nHost: q\r\nConnection: close\r\n\r\n"), 404);
  EXPECT_EQ(status("GET /cgi/version.pl/?version&prg=Qorvane HTTP/1.1\r\nHost: q\r\nConnection: close\r\n\r\n"), 404);
  EXPECT_EQ(status("GET /cgi/version%2Epl?version&prg=Qorvane HTTP/1.1\r\nHost: q\r\nConnection: close\r\n\r\n"), 404);
  EXPECT_EQ(status("GET /qorvane/replay/1 HTTP/1.1\r\nHost: q\r\nConnection: close\r\n\r\n"), 404);  // no checking, no replays
  // Two different lengths, a list of lengths, or a length beside chunked encoding is 400; two
  // equal lengths of zero are accepted.
  EXPECT_EQ(status(handshake + "Content-Length: 0\r\nContent-Length: 5\r\n\r\nhello"), 400);
  EXPECT_EQ(status(handshake + "Content-Length: 0, 5\r\n\r\nhello"), 400);
  EXPECT_EQ(status(handshake + "Content-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"), 400);
  EXPECT_EQ(status(handshake + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n"), 200);
  // A head beyond its bound is refused before it is all read.
  EXPECT_EQ(status(handshake + "X-Big: " + std::string(64 << 10, 'a') + "\r\n\r\n"), 431);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(ScoreServer, OneAddressHoldsOnlyItsShareOfConnections) {
  Start({"--connections-per-address", "4"});
  std::vector<int> held;
  // Four held connections fill this address's share of four.
  for (int i = 0; i < 4; ++i) held.push_back(ConnectFrom("127.0.0.7", server->Port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // taken by the server
  const int fifth = ConnectFrom("127.0.0.7", server->Port());
  // The server closes the fifth within five seconds.
  EXPECT_TRUE(ClosedWithin(fifth, 5));
  close(fifth);
  EXPECT_EQ(Get(kHandshakePath, "127.0.0.8").Status, 200);  // other addresses are served
  close(held.back());
  held.pop_back();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Get(kHandshakePath, "127.0.0.7").Status, 200);  // a closed one makes room
  for (int fd : held) close(fd);
}

TEST_F(ScoreServer, SlowAndSilentConnectionsAreClosed) {
  // The idle time-out is longer than the head's deadline, so that a loaded
  // machine that delays the dribble past a second still meets the deadline.
  Start({"--head-seconds", "2", "--idle-seconds", "5"});
  const int silent = ConnectFrom("127.0.0.1", server->Port());
  const int slow = ConnectFrom("127.0.0.2", server->Port());
  // 16 is the length of the request line; the head stays open because the blank line never comes.
  ASSERT_GE(send(slow, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL), 0);
  bool slowClosed = false;
  // A byte every half second keeps the connection busy but never ends the head.
  for (int i = 0; i < 20 && !slowClosed; ++i) {
    // At most 20 rounds of half a second, about 10 s; the loop ends once a send fails or the
    // server closes the socket.
    slowClosed = send(slow, "X", 1, MSG_NOSIGNAL) != 1 || ClosedWithin(slow, 0.5);
  }
  EXPECT_TRUE(slowClosed);
  // The silent connection sent nothing and must be closed within 10 s; the idle time-out is 5 s.
  EXPECT_TRUE(ClosedWithin(silent, 10));
  close(slow);
  close(silent);
  // The silent connection is refused the same way: wait for the slow one's line.
  const std::string slowLine = "127.0.0.2 - - 408 \"request not complete in time\"";
  std::string log = Log();
  // Wait at most 2 s for the slow connection's 408 line.
  for (int i = 0; i < 100 && log.find(slowLine) == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = Log();
  }
  EXPECT_NE(log.find(slowLine), std::string::npos) << log;
}

TEST_F(ScoreServer, UploadsBeingReceivedStayWithinTheirMemory) {
  // An address may hold 512 KiB of bodies, or one upload.
  Start({"--data", QV_BIN_DIR, "--upload-memory", "4", "--max-recording", "4194304"});
  auto upload = [](size_t length) {
    return "POST /qorvane/replay?token=abc HTTP/1.1\r\nHost: q\r\nConnection: close\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
  };
  auto status = [&](const std::string& from, size_t length) {
    return StatusOf(Exchange(from, server->Port(), upload(length) + std::string(length, 'r')));
  };
  // One upload announces all 4 MiB and sends them slowly.
  const int big = ConnectFrom("127.0.0.20", server->Port());
  // 4 << 20 is 4194304 bytes, exactly the largest recording allowed.
  const std::string head = upload(4 << 20);
  ASSERT_EQ(send(big, head.data(), head.size(), MSG_NOSIGNAL), ssize_t(head.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // While the big body is pending, another address's 1000-byte upload is refused with 503.
  EXPECT_EQ(status("127.0.0.21", 1000), 503);
  close(big);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(status("127.0.0.21", 1000), 403);  // past the budget: no submission awaits it

  // One address: its first upload, not a second beside it.
  const int first = ConnectFrom("127.0.0.22", server->Port());
  // 300 << 10 is 307200 bytes, so two such uploads from one address would need 600 KiB.
  const std::string firstHead = upload(300 << 10);
  ASSERT_EQ(send(first, firstHead.data(), firstHead.size(), MSG_NOSIGNAL), ssize_t(firstHead.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(status("127.0.0.22", 300 << 10), 503);
  EXPECT_EQ(status("127.0.0.23", 300 << 10), 403);
  close(first);
}

TEST_F(ScoreServer, OnlyTheTrustedProxyNamesTheClient) {
  Start({"--trusted-proxy", "127.0.0.9"});
  auto get = [&](const std::string& from, const std::string& target, const std::string& client) {
    return Exchange(from, server->Port(),
                    "GET " + target + " HTTP/1.1\r\nHost: q\r\nConnection: close\r\nX-Real-IP: " + client +
                        "\r\nX-Forwarded-For: " + client + "\r\n\r\n");
  };
  // Through the trusted proxy, the handshake's token is bound to the forwarded client, not to the
  // proxy.
  const std::string answer = get("127.0.0.9", kHandshakePath, "198.51.100.7");
  // The handshake body follows the blank line that ends the head.
  const std::string token = HandshakeToken(answer.substr(answer.find("\r\n\r\n") + 4));
  ASSERT_EQ(token.size(), 32u) << answer;
  const std::string target = kSubmissionPath + EncodeLetters(ScoreText("Proxied", 700, token, ""));
  // The proxy's own address, or a direct client that claims the player's, is not the player.
  EXPECT_EQ(StatusOf(get("127.0.0.9", target, "198.51.100.8")), 403);
  EXPECT_EQ(StatusOf(get("127.0.0.10", target, "198.51.100.7")), 403);
  EXPECT_EQ(Submit("Direct", 5, "127.0.0.11").Status, 200);  // no headers: the peer's address
  // Only the proxy naming the right client gets the score in.
  EXPECT_EQ(StatusOf(get("127.0.0.9", target, "198.51.100.7")), 200);
  EXPECT_EQ(Rows().size(), 2u);
  std::string log = Log();
  // Two log lines carry the forwarded client: the handshake and the accepted submission. The
  // untrusted claim is logged under its peer's address.
  for (int i = 0; i < 100 && Count(log, "198.51.100.7 GET") < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = Log();
  }
  EXPECT_EQ(Count(log, "198.51.100.7 GET"), 2u) << log;
}

TEST(ScoreServerOptions, HelpBadOptionsAndAnUnusableFile) {
  auto run = [](const std::string& args) {
    const int status = std::system((std::string(QV_SERVER_BIN) + " " + args + " >/dev/null 2>&1").c_str());
    // std::system gives a wait status; -1 stands for a run that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("--help"), 0);
  // Exit code 2 is expected for every bad command line below, including a missing value.
  EXPECT_EQ(run("--bogus"), 2);
  EXPECT_EQ(run("--port 70000"), 2);
  EXPECT_EQ(run("--key ab"), 2);
  EXPECT_EQ(run("--port"), 2);
  EXPECT_EQ(run("--tokens-per-address 0"), 2);
  EXPECT_EQ(run("--max-recording 100"), 2);
  EXPECT_EQ(run("--bytes-per-address lots"), 2);
  EXPECT_EQ(run("--trusted-proxy nginx.local"), 2);
  EXPECT_EQ(run("--connections-per-address 0"), 2);
  // An unusable database file exits with 1, apart from the command-line errors above.
  EXPECT_EQ(run("--port 0 --db /nonexistent-folder/scores.db"), 1);
}
