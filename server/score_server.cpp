#include "server/score_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/text_codec.h"
#include "server/log_text.h"
#include "server/pages.h"
#include "server/replay_checker.h"
#include "server/score_query.h"
#include "server/score_store.h"

namespace {

// Request threads with a bounded queue of accepted connections: when every
// thread is busy and the queue is full, the listener waits, and further
// clients wait in the system's backlog instead of in our memory.
class TBoundedPool : public httplib::TaskQueue {
 public:
  TBoundedPool(int threads, size_t queued) : limit_(queued) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }
  void enqueue(std::function<void()> fn) override {
    std::unique_lock<std::mutex> lock(mutex_);
    space_.wait(lock, [this] { return jobs_.size() < limit_ || shutdown_; });
    if (shutdown_) return;
    jobs_.push_back(std::move(fn));
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      shutdown_ = true;
    }
    ready_.notify_all();
    space_.notify_all();
    for (auto& t : workers_) t.join();
  }

 private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !jobs_.empty() || shutdown_; });
        if (jobs_.empty()) return;  // shut down, and nothing left to finish
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      space_.notify_one();
      job();
    }
  }

  const size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_, space_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  bool shutdown_ = false;
};

constexpr char kText[] = "text/plain; charset=utf-8";
constexpr char kHtml[] = "text/html; charset=utf-8";

void Refuse(httplib::Response& res, int status, const std::string& reason) {
  res.status = status;
  res.set_content("ERROR|" + reason + "\n", kText);
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

TScoreServer::TScoreServer(const TServerOptions& options, TScoreStore& store, std::FILE* log,
                           TReplayChecker* checker)
    : options_(options),
      store_(store),
      log_(log),
      tokens_(options.MaxTokens, std::chrono::seconds(options.TokenLifetimeSeconds)),
      http_(std::make_unique<httplib::Server>()),
      checker_(checker) {
  const int threads = options_.Threads;
  http_->new_task_queue = [threads] { return new TBoundedPool(threads, size_t(threads) * 8); };
  // Only the replay upload has a body; every other request with one is refused unread.
  http_->set_payload_max_length(checker_ ? kMaxReplayUploadBytes : 1024);
  // Answers go out in two writes (head, body): without this, the second one
  // waits for the client's delayed acknowledgement.
  http_->set_tcp_nodelay(true);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_keep_alive_timeout(2);
  http_->set_keep_alive_max_count(100);
  http_->set_socket_options([this](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);  // restart at once after a stop
    listener_ = sock;
  });
  http_->set_default_headers({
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

int TScoreServer::Bind() {
  const int port = options_.Port == 0 ? http_->bind_to_any_port(options_.Address)
                                      : (http_->bind_to_port(options_.Address, options_.Port) ? options_.Port : -1);
  // The library listens with a backlog of five: clients arriving together
  // beyond that wait a second for their connection to be retried. Listening
  // again on the bound socket only makes the backlog longer.
  if (port >= 0 && listener_ >= 0) ::listen(listener_, kListenBacklog);
  return port;
}

bool TScoreServer::Run() { return http_->listen_after_bind(); }

void TScoreServer::Stop() { http_->stop(); }

void TScoreServer::Route() {
  using httplib::Request;
  using httplib::Response;

  http_->set_pre_routing_handler([this](const Request& req, Response& res) {
    if (req.target.size() > kMaxTargetLength) {
      Refuse(res, 414, "request too long");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (checker_ && req.method == "POST" && req.path == kReplayUploadPath) {
      // Bounded before a byte of the body is read.
      const std::string length = req.get_header_value("Content-Length");
      if (req.has_header("Transfer-Encoding") || length.empty() || length.size() > 9 ||
          std::strtoull(length.c_str(), nullptr, 10) > kMaxReplayUploadBytes) {
        Refuse(res, 413, "a replay of unknown or too great length");
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      Refuse(res, 405, "only GET");
      res.set_header("Allow", "GET, HEAD");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Nothing the server answers takes a body; one that came anyway is left
    // unread, so the connection ends with this answer.
    if (req.has_header("Transfer-Encoding") ||
        (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0")) {
      Refuse(res, 413, "a request with a body");
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  http_->Get("/", [this](const Request&, Response& res) { res.set_content(HomePage(store_.Best(3)), kHtml); });

  http_->Get("/cgi/version.pl", [this](const Request& req, Response& res) {
    const size_t mark = req.target.find('?');
    const std::string query = mark == std::string::npos ? std::string() : req.target.substr(mark + 1);
    TScoreQuery q;
    std::string error;
    if (!ParseScoreQuery(query, &q, &error)) return Refuse(res, 400, error);
    const auto now = TTokenBook::Clock::now();
    switch (q.Kind) {
      case TQueryKind::Handshake: {
        const std::string token = tokens_.Issue(req.remote_addr, now);
        if (token.empty()) return Refuse(res, 503, "too many handshakes, try again later");
        // The token is the fifth field; the game reads up to the fifth "|".
        res.set_content("OK|Qorvane|1|" + std::to_string(options_.TokenLifetimeSeconds) + "|" + token + "|\n",
                        kText);
        return;
      }
      case TQueryKind::Submission: {
        TSubmission s;
        if (!ReadSubmission(q.Code, options_.Key, &s, &error))
          return Refuse(res, error == "wrong key" ? 403 : 400, error);
        switch (tokens_.Redeem(s.Token, req.remote_addr, now)) {
          case TTokenBook::TRedeem::Ok: break;
          case TTokenBook::TRedeem::Unknown: return Refuse(res, 403, "unknown or used token");
          case TTokenBook::TRedeem::Expired: return Refuse(res, 403, "expired token");
          case TTokenBook::TRedeem::OtherAddress: return Refuse(res, 403, "token of another address");
        }
        int64_t id = 0;
        if (!store_.Add(platform::Cp1252ToUtf8(s.Name), s.Score, platform::Cp1252ToUtf8(s.Extra), req.remote_addr,
                        int64_t(std::time(nullptr)), &id))
          return Refuse(res, 500, "the score could not be stored");
        if (checker_) {
          std::lock_guard<std::mutex> lock(awaitedMutex_);
          for (auto it = awaited_.begin(); it != awaited_.end();)
            it = it->second.Until < now ? awaited_.erase(it) : std::next(it);
          if (awaited_.size() < options_.MaxTokens)
            awaited_[s.Token] = TAwaited{id, s.Score, req.remote_addr,
                                         now + std::chrono::seconds(options_.TokenLifetimeSeconds)};
        }
        res.set_content("OK\n", kText);
        return;
      }
      case TQueryKind::WorldScores:
        if (checker_)
          res.set_content(WorldPage(store_.Best(kWorldPageRows, true), TWorldView::Verified), kHtml);
        else
          res.set_content(WorldPage(store_.Best(kWorldPageRows)), kHtml);
        return;
    }
  });

  if (checker_) {
    http_->Get(kAllScoresPath, [this](const Request&, Response& res) {
      res.set_content(WorldPage(store_.Best(kWorldPageRows), TWorldView::All), kHtml);
    });
    http_->Get(R"(/qorvane/replay/(\d{1,18}))", [this](const Request& req, Response& res) {
      std::string replay;
      if (!store_.Replay(std::stoll(req.matches[1].str()), &replay)) return Refuse(res, 404, "no such replay");
      res.set_header("Content-Disposition",
                     "attachment; filename=\"qorvane-" + req.matches[1].str() + ".qvreplay\"");
      res.set_content(replay, "application/octet-stream");
    });
    // The recorded game of a submission, under the submission's token: once,
    // from the same address, within the token's lifetime.
    http_->Post(kReplayUploadPath, [this](const Request& req, Response& res) {
      const std::string token = req.get_param_value("token");
      if (token.empty() || token.size() > kMaxTokenLength ||
          !std::all_of(token.begin(), token.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return Refuse(res, 400, "a token of letters and digits");
      if (req.body.empty() || req.body.size() > kMaxReplayUploadBytes) return Refuse(res, 400, "no replay");
      TAwaited awaited;
      {
        std::lock_guard<std::mutex> lock(awaitedMutex_);
        const auto it = awaited_.find(token);
        if (it == awaited_.end() || it->second.Until < TTokenBook::Clock::now())
          return Refuse(res, 403, "no submission awaits a replay under this token");
        if (it->second.Address != req.remote_addr) return Refuse(res, 403, "token of another address");
        awaited = it->second;
        awaited_.erase(it);
      }
      if (!store_.AttachReplay(awaited.Id, req.body, TCheck::Checking))
        return Refuse(res, 500, "the replay could not be stored");
      // A full queue leaves the score unchecked; it is never shown as verified.
      if (!checker_->Queue(awaited.Id, awaited.Score, req.body)) store_.SetCheck(awaited.Id, TCheck::NoReplay);
      res.status = 202;
      res.set_content("OK\n", kText);
    });
  }

  http_->set_error_handler([](const Request&, Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 404) return Refuse(res, 404, "no such page");
    Refuse(res, res.status, "request refused");
  });

  http_->set_exception_handler([](const Request&, Response& res, std::exception_ptr) {
    Refuse(res, 500, "internal error");
  });

  http_->set_logger([this](const Request& req, const Response& res) {
    std::string reason;
    if (res.status >= 400 && res.body.compare(0, 6, "ERROR|") == 0) {
      reason = res.body.substr(6);
      while (!reason.empty() && reason.back() == '\n') reason.pop_back();
      reason = " \"" + LogText(reason) + "\"";
    }
    // One write per line, so lines from different threads never mix.
    // A request the library could not read has no address, method or target.
    auto field = [](const std::string& text) { return text.empty() ? std::string("-") : LogText(text); };
    const std::string line = UtcNow() + " " + field(req.remote_addr) + " " + field(req.method) + " " +
                             field(req.target) + " " + std::to_string(res.status) + reason + "\n";
    std::fputs(line.c_str(), log_);
    std::fflush(log_);
  });
}
