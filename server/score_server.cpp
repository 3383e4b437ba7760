/*
 * Serves the score board over HTTP through THttpFront. CheckHead vets each request from its head
 * on the event loop, Dispatch picks a handler from routes_ by path and method, and LogRequest
 * writes one line per answer. Route registers the home page and /cgi/version.pl for the game's
 * handshake, submission and world-score queries. Only when checking_ holds does it add the page of
 * all scores, the replay download and the replay upload. A handshake stores the digest of a new
 * token; a submission and an upload later find it by hashing the token they carry.
 */
#include "server/score_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/platform/text_codec.h"
#include "server/http_front.h"
#include "server/log_text.h"
#include "server/pages.h"
#include "server/random_token.h"
#include "server/recording_hash.h"
#include "server/replay_checker.h"
#include "server/score_query.h"
#include "server/score_store.h"

namespace {

constexpr char kText[] = "text/plain; charset=utf-8";
constexpr char kHtml[] = "text/html; charset=utf-8";

// Every refusal has the same body shape, "ERROR|reason", which LogRequest looks for to log the
// reason.
void Refuse(THttpResponse& res, int status, const std::string& reason) {
  res.status = status;
  res.set_content("ERROR|" + reason + "\n", kText);
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  // YYYY-MM-DDTHH:MM:SSZ is 20 characters, well inside the buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

// Checking is on when this process runs a checker, or for the web role when CheckingOn(options)
// holds. So a web process without workers still awaits and accepts recordings, and other processes
// working the same queue check them.
TScoreServer::TScoreServer(const TServerOptions& options, TScoreStore& store, std::FILE* log,
                           TReplayChecker* checker)
    : options_(options),
      store_(store),
      log_(log),
      checker_(checker),
      checking_(checker != nullptr || (options.Role == TServerRole::Web && CheckingOn(options))) {
  THttpLimits limits;
  limits.Threads = options_.Threads;
  limits.LoopThreads = options_.LoopThreads;
  // Requests waiting for a handler thread are bounded at eight per thread.
  limits.MaxQueued = size_t(options_.Threads) * 8;
  limits.MaxConnections = options_.MaxConnections;
  limits.ConnectionsPerAddress = options_.ConnectionsPerAddress;
  limits.HeadSeconds = options_.HeadSeconds;
  limits.BodySeconds = options_.BodySeconds;
  limits.IdleSeconds = options_.IdleSeconds;
  limits.MaxHeadBytes = options_.MaxHeadBytes;
  // Mebibytes become bytes: 64 << 20 is 67108864.
  limits.MaxBodyBytesHeld = options_.UploadMemoryMiB << 20;
  limits.TrustedProxy = options_.TrustedProxy;
  http_ = std::make_unique<THttpFront>(
      limits, [this](const THttpRequest& head, THttpResponse* refusal, size_t* maxBody) {
        return CheckHead(head, refusal, maxBody);
      },
      [this](const THttpRequest& req, THttpResponse& res) { Dispatch(req, res); },
      [this](const THttpRequest& req, const THttpResponse& res) { LogRequest(req, res); },
      std::vector<std::pair<std::string, std::string>>{
          {"Cache-Control", "no-store"},
          // The pages carry no script, load nothing from elsewhere and cannot be framed.
          {"Content-Security-Policy",
           "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; form-action 'none'; "
           "frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"},
      });
  Route();
}

TScoreServer::~TScoreServer() = default;

int TScoreServer::Bind() { return http_->Bind(options_.Address, options_.Port); }

bool TScoreServer::Run() { return http_->Run(); }

void TScoreServer::Stop() { http_->Stop(); }

void TScoreServer::Get(const std::string& path, THandler handler) { routes_[path]["GET"] = std::move(handler); }

void TScoreServer::Post(const std::string& path, THandler handler) { routes_[path]["POST"] = std::move(handler); }

// Literal paths only; the one numbered path is the replay download.
void TScoreServer::Dispatch(const THttpRequest& req, THttpResponse& res) {
  std::string path = req.path;
  // kReplayDownloadPath followed by 1 to 18 digits is routed as kReplayDownloadPath itself. 18
  // digits stay below what long long overflows at, so the handler's stoll cannot overflow. Any
  // other path under that prefix is looked up as it stands.
  if (checking_ && path.compare(0, std::strlen(kReplayDownloadPath), kReplayDownloadPath) == 0) {
    const std::string number = path.substr(std::strlen(kReplayDownloadPath));
    if (!number.empty() && number.size() <= 18 &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      path = kReplayDownloadPath;
  }
  const auto route = routes_.find(path);
  if (route == routes_.end()) return Refuse(res, 404, "no such page");
  // HEAD is answered by the GET handler.
  const auto handler = route->second.find(req.method == "HEAD" ? "GET" : req.method);
  if (handler == route->second.end()) return Refuse(res, 405, "method not allowed");
  handler->second(req, res);
}

// On the event loop, from the head alone: nothing here may wait.
bool TScoreServer::CheckHead(const THttpRequest& req, THttpResponse* refusal, size_t* maxBody) {
  THttpResponse& res = *refusal;
  *maxBody = 0;
  // This limit holds for every request, before the method or a body is looked at.
  if (req.target.size() > kMaxTargetLength) {
    Refuse(res, 414, "request too long");
    return false;
  }
  if (checking_ && req.method == "POST" && req.path == kReplayUploadPath) {
    // Bounded before a byte of the body is read.
    const std::string length = req.get_header_value("Content-Length");
    // A length is required and chunked bodies are refused, so the body size is known before
    // reading. At most 9 digits keeps the number below one billion before it is compared with the
    // smaller of the configured and fixed maximum. maxBody then allows that many bytes, while
    // every other request keeps 0. "Connection: close" is set because the unread body would
    // otherwise be read as the next request.
    if (req.has_header("Transfer-Encoding") || length.empty() || length.size() > 9 ||
        std::strtoull(length.c_str(), nullptr, 10) > std::min(options_.MaxRecordingBytes, kMaxReplayUploadBytes)) {
      Refuse(res, 413, "a replay of unknown or too great length");
      res.set_header("Connection", "close");
      return false;
    }
    *maxBody = size_t(std::strtoull(length.c_str(), nullptr, 10));
    return true;
  }
  if (req.method != "GET" && req.method != "HEAD") {
    Refuse(res, 405, "only GET");
    res.set_header("Allow", "GET, HEAD");
    return false;
  }
  // Nothing the server answers takes a body; one that came anyway is left
  // unread, so the connection ends with this answer.
  if (req.has_header("Transfer-Encoding") ||
      (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0")) {
    // Reached for a chunked body or any Content-Length other than "0", including an empty one.
    Refuse(res, 413, "a request with a body");
    res.set_header("Connection", "close");
    return false;
  }
  return true;
}

void TScoreServer::Route() {
  using Request = THttpRequest;
  using Response = THttpResponse;

  // Shows the three best scores, counting verified ones only while checking.
  Get("/", [this](const Request&, Response& res) {
    // While games are checked, the captains to beat are verified ones.
    res.set_content(HomePage(store_.Best(3, checking_ ? TBoard::Verified : TBoard::All)), kHtml);
  });

  Get("/cgi/version.pl", [this](const Request& req, Response& res) {
    const size_t mark = req.target.find('?');
    const std::string query = mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
    TScoreQuery q;
    std::string error;
    if (!ParseScoreQuery(query, &q, &error)) return Refuse(res, 400, error);
    const int64_t now = NowMs();
    const int64_t tokenLifetimeMs = int64_t(options_.TokenLifetimeSeconds) * 1000;
    switch (q.Kind) {
      case TQueryKind::Handshake: {
        // The raw token goes only to the client, and the store gets its SHA-256. The reply then
        // reads, for a 600 s lifetime, "OK|Qorvane|1|600|TOKEN|".
        const std::string token = RandomToken();
        // The store keeps the token's digest only.
        if (!store_.IssueToken(Sha256Hex(token), req.remote_addr, now, now + tokenLifetimeMs, options_.Limits))
          return Refuse(res, 500, "no token could be stored");
        // The token is the fifth field; the game reads up to the fifth "|".
        res.set_content("OK|Qorvane|1|" + std::to_string(options_.TokenLifetimeSeconds) + "|" + token + "|\n",
                        kText);
        return;
      }
      case TQueryKind::Submission: {
        TSubmission s;
        // A key other than options_.Key comes back as "wrong key", the one case answered with 403.
        if (!ReadSubmission(q.Code, options_.Key, &s, &error))
          return Refuse(res, error == "wrong key" ? 403 : 400, error);
        TSubmitRequest r;
        r.TokenKey = Sha256Hex(s.Token);
        r.Address = req.remote_addr;
        r.NowMs = now;
        // The name and extra text arrive as Windows-1252 and are stored as UTF-8; the time is kept
        // in whole seconds.
        r.Score = TNewScore{platform::Cp1252ToUtf8(s.Name), s.Score, platform::Cp1252ToUtf8(s.Extra), req.remote_addr,
                            now / 1000};
        // Its recording may follow under the same token, for as long as a token lives.
        r.AwaitRecording = checking_;
        // The score may wait for its recording until the moment a token issued now would expire.
        r.AwaitUntilMs = now + tokenLifetimeMs;
        // Each store result has its own status: 403 for token problems, 429 for the per-address
        // limit and 500 when storing failed. The third argument is passed as null.
        switch (store_.Submit(r, options_.Limits, nullptr)) {
          case TSubmitResult::Stored: break;
          case TSubmitResult::UnknownToken: return Refuse(res, 403, "unknown or used token");
          case TSubmitResult::ExpiredToken: return Refuse(res, 403, "expired token");
          case TSubmitResult::OtherAddress: return Refuse(res, 403, "token of another address");
          case TSubmitResult::TooManyAwaited:
            return Refuse(res, 429, "too many scores from this address await their replay, try again later");
          case TSubmitResult::Failed: return Refuse(res, 500, "the score could not be stored");
        }
        res.set_content("OK\n", kText);
        return;
      }
      case TQueryKind::WorldScores:
        // While checking, this page lists only verified scores, and all scores have a page of
        // their own.
        if (checking_)
          res.set_content(WorldPage(store_.Best(kWorldPageRows, TBoard::Verified), TWorldView::Verified), kHtml);
        else
          res.set_content(WorldPage(store_.Best(kWorldPageRows, TBoard::All)), kHtml);
        return;
    }
  });

  if (checking_) {
    Get(kAllScoresPath, [this](const Request&, Response& res) {
      res.set_content(WorldPage(store_.Best(kWorldPageRows, TBoard::All), TWorldView::All), kHtml);
    });
    Get(kReplayDownloadPath, [this](const Request& req, Response& res) {
      const std::string number = req.path.substr(std::strlen(kReplayDownloadPath));
      std::string replay;
      // Dispatch has already checked that the number is 1 to 18 digits, so stoll succeeds here.
      if (!store_.Recording(std::stoll(number), &replay)) return Refuse(res, 404, "no such replay");
      // The number names the downloaded file, for example qorvane-42.qvreplay.
      res.set_header("Content-Disposition", "attachment; filename=\"qorvane-" + number + ".qvreplay\"");
      res.set_content(replay, "application/octet-stream");
    });
    // The recorded game of a submission, under the submission's token: once,
    // from the same address, within the token's lifetime.
    Post(kReplayUploadPath, [this](const Request& req, Response& res) {
      const std::string token = req.get_param_value("token");
      // The same rule as for a token in a submission: letters and digits only, at most
      // kMaxTokenLength.
      if (token.empty() || token.size() > kMaxTokenLength ||
          !std::all_of(token.begin(), token.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return Refuse(res, 400, "a token of letters and digits");
      // CheckHead bounded the announced length; this also refuses an empty body.
      if (req.body.empty() || req.body.size() > std::min(options_.MaxRecordingBytes, kMaxReplayUploadBytes))
        return Refuse(res, 400, "no replay");
      TUploadRequest r;
      r.TokenKey = Sha256Hex(token);
      r.Address = req.remote_addr;
      r.NowMs = NowMs();
      r.Recording = req.body;
      // The store uses the recording's digest to recognise a recording already on the board, the
      // case that comes back as Copy.
      r.Hash = Sha256Hex(req.body);
      const TUploadOutcome outcome = store_.AttachRecording(r, options_.Limits);
      switch (outcome.Result) {
        case TUploadResult::Queued:
          // A checker of this process looks at once; those of others at their next round.
          if (checker_) checker_->Wake();
          break;
        case TUploadResult::Copy: break;  // stored as refused: the reason is on the page of all scores
        case TUploadResult::NoSubmission: return Refuse(res, 403, "no submission awaits a replay under this token");
        case TUploadResult::OtherAddress: return Refuse(res, 403, "token of another address");
        case TUploadResult::TooManyQueued:
          return Refuse(res, 429, "too many replays from this address await their check, try again later");
        case TUploadResult::OverStoredBytes:
          return Refuse(res, 429, "this address has stored its share of replays");
        case TUploadResult::Failed: return Refuse(res, 500, "the replay could not be stored");
      }
      // 202: the replay is taken and its check comes later. A Copy gets the same answer.
      res.status = 202;
      res.set_content("OK\n", kText);
    });
  }

}

void TScoreServer::LogRequest(const THttpRequest& req, const THttpResponse& res) {
  std::string reason;
  // For a refusal, the reason is taken from the "ERROR|" body, its trailing newlines are removed,
  // and it is quoted at the end of the line.
  if (res.status >= 400 && res.body.compare(0, 6, "ERROR|") == 0) {
    reason = res.body.substr(6);
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    reason = " \"" + LogText(reason) + "\"";
  }
  // One write per line, so lines from different threads never mix.
  // A request the library could not read has no address, method or target.
  auto field = [](const std::string& text) { return text.empty() ? std::string("-") : LogText(text); };
  // A status of 0 is logged as "-", like an empty field, so each line keeps the same number of
  // fields.
  const std::string line = UtcNow() + " " + field(req.remote_addr) + " " + field(req.method) + " " +
                           field(req.target) + " " + (res.status ? std::to_string(res.status) : std::string("-")) + reason + "\n";
  std::fputs(line.c_str(), log_);
  std::fflush(log_);
}
