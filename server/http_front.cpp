#include "server/http_front.h"

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "server/worker_pool.h"

// One TCP connection: its socket, its peer, and which deadline runs for it.
struct THttpFront::TConnection {
  enum class TPhase { Head, Body, Handling };
  int Fd = -1;
  std::string Peer;
  TPhase Phase = TPhase::Head;
  Clock::time_point Since;
  bool Expired = false;  // shut by the deadline keeper
};

// One request on its way through the loop and a handler thread.
struct THttpFront::TExchange {
  enum class TState { Fresh, Reading, Handling, Ready, Answered };
  TState State = TState::Fresh;
  TConnection* Connection = nullptr;
  THttpRequest Request;
  THttpResponse Response;
  size_t MaxBody = 0;
  size_t Held = 0;  // of the front's budget of body bytes
};

namespace {

constexpr char kText[] = "text/plain; charset=utf-8";
// Connections the system may hold for the server before the loop takes them.
constexpr int kListenBacklog = 128;

void Refusal(THttpResponse* res, int status, const std::string& reason, bool close) {
  res->status = status;
  res->set_content("ERROR|" + reason + "\n", kText);
  if (close) res->set_header("Connection", "close");
}

// The printed address of a socket address; IPv4 mapped into IPv6 as IPv4.
std::string Printed(const sockaddr* address) {
  char host[NI_MAXHOST] = {};
  const socklen_t size = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  if (getnameinfo(address, size, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return "?";
  return NormalAddress(host).empty() ? std::string(host) : NormalAddress(host);
}

}  // namespace

struct THttpFront::TCallbacks {
  static MHD_Result Accept(void* self, const sockaddr* address, socklen_t) {
    auto* front = static_cast<THttpFront*>(self);
    const std::string peer = Printed(address);
    if (peer == front->limits_.TrustedProxy) return MHD_YES;
    std::lock_guard<std::mutex> lock(front->mutex_);
    const auto it = front->perAddress_.find(peer);
    return it != front->perAddress_.end() && it->second >= front->limits_.ConnectionsPerAddress ? MHD_NO : MHD_YES;
  }

  static void Connection(void* self, MHD_Connection* connection, void** context,
                         MHD_ConnectionNotificationCode what) {
    auto* front = static_cast<THttpFront*>(self);
    if (what == MHD_CONNECTION_NOTIFY_STARTED) {
      auto* c = new TConnection;
      if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
        c->Peer = Printed(info->client_addr);
      if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
        c->Fd = info->connect_fd;
      c->Since = Clock::now();
      std::lock_guard<std::mutex> lock(front->mutex_);
      front->connections_.insert(c);
      ++front->perAddress_[c->Peer];
      *context = c;
      return;
    }
    auto* c = static_cast<TConnection*>(*context);
    if (!c) return;
    {
      // Under the lock: the deadline keeper never touches a socket that the
      // library is about to close (and the system to give out again).
      std::lock_guard<std::mutex> lock(front->mutex_);
      front->connections_.erase(c);
      if (--front->perAddress_[c->Peer] == 0) front->perAddress_.erase(c->Peer);
    }
    if (c->Expired) {
      THttpRequest none;
      none.remote_addr = c->Peer;
      front->Log(none, 408, "ERROR|request not complete in time\n");
    }
    delete c;
    *context = nullptr;
  }

  // The request line is in: the target exactly as sent.
  static void* RequestLine(void*, const char* uri, MHD_Connection* connection) {
    auto* x = new TExchange;
    x->Request.target = uri;
    if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT))
      x->Connection = static_cast<TConnection*>(info->socket_context);
    return x;
  }

  static MHD_Result Request(void* self, MHD_Connection* connection, const char*, const char* method, const char*,
                            const char* upload, size_t* uploadSize, void** exchange) {
    auto* front = static_cast<THttpFront*>(self);
    if (!*exchange) *exchange = RequestLine(self, "", connection);
    return front->Request(connection, static_cast<TExchange*>(*exchange), method, upload, uploadSize) ? MHD_YES
                                                                                                      : MHD_NO;
  }

  static void Completed(void* self, MHD_Connection* connection, void** exchange, MHD_RequestTerminationCode) {
    auto* front = static_cast<THttpFront*>(self);
    auto* x = static_cast<TExchange*>(*exchange);
    if (!x) return;
    TConnection* c = x->Connection;
    bool expired = false;
    if (c) {
      std::lock_guard<std::mutex> lock(front->mutex_);
      expired = c->Expired;
    }
    if (!expired) {  // else the close says why, once
      int status = 0;
      if (x->State == TExchange::TState::Answered) {
        status = x->Response.status;
      } else if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS)) {
        status = int(info->http_status);  // an answer of the library's own
        x->Response.body.clear();
      }
      if (x->Request.remote_addr.empty() && c) x->Request.remote_addr = c->Peer;
      front->Log(x->Request, status, x->Response.body);
    }
    {
      std::lock_guard<std::mutex> lock(front->mutex_);
      if (x->Held > 0) {
        front->bodyBytesHeld_ -= x->Held;
        const auto ours = front->bodyBytesPerAddress_.find(x->Request.remote_addr);
        if (ours != front->bodyBytesPerAddress_.end() && (ours->second -= x->Held) == 0)
          front->bodyBytesPerAddress_.erase(ours);
      }
      if (c) {
        c->Phase = TConnection::TPhase::Head;  // the next request's head, on a kept connection
        c->Since = Clock::now();
      }
    }
    delete x;
    *exchange = nullptr;
  }

  static MHD_Result HeaderOf(void* list, MHD_ValueKind, const char* name, const char* value) {
    static_cast<std::vector<std::pair<std::string, std::string>>*>(list)->emplace_back(name ? name : "",
                                                                                      value ? value : "");
    return MHD_YES;
  }
};

THttpFront::THttpFront(const THttpLimits& limits, THeadCheck headCheck, THandler handler, TLogger logger,
                       std::vector<std::pair<std::string, std::string>> defaultHeaders)
    : limits_(limits),
      headCheck_(std::move(headCheck)),
      handler_(std::move(handler)),
      logger_(std::move(logger)),
      defaultHeaders_(std::move(defaultHeaders)) {}

THttpFront::~THttpFront() {
  if (listener_ >= 0) close(listener_);
}

int THttpFront::Bind(const std::string& address, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
  const int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  bool ok = fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&  // restart at once
            bind(fd, found->ai_addr, found->ai_addrlen) == 0 && listen(fd, kListenBacklog) == 0;
  freeaddrinfo(found);
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  ok = ok && getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) == 0;
  if (!ok) {
    if (fd >= 0) close(fd);
    return -1;
  }
  listener_ = fd;
  return bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                     : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

bool THttpFront::Run() {
  if (listener_ < 0) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return true;
  }
  pool_ = std::make_unique<TWorkerPool>(limits_.Threads, limits_.MaxQueued);
  // The pool of a connection holds the request head and the answer's head;
  // a head that does not fit is refused by the library (431, or 414 for
  // the request line).
  const size_t memory = limits_.MaxHeadBytes + 4096;
  daemon_ = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME, 0, &TCallbacks::Accept, this, &TCallbacks::Request,
      this, MHD_OPTION_LISTEN_SOCKET, listener_, MHD_OPTION_CONNECTION_LIMIT, limits_.MaxConnections,
      MHD_OPTION_CONNECTION_TIMEOUT, unsigned(limits_.IdleSeconds), MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,
      MHD_OPTION_NOTIFY_CONNECTION, &TCallbacks::Connection, this, MHD_OPTION_URI_LOG_CALLBACK,
      &TCallbacks::RequestLine, this, MHD_OPTION_NOTIFY_COMPLETED, &TCallbacks::Completed, this,
      MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_THREAD_POOL_SIZE, unsigned(limits_.LoopThreads), MHD_OPTION_END);
  if (!daemon_) {
    pool_.reset();
    return false;
  }
  std::thread keeper([this] { Expire(); });
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return stopping_; });
  }
  keeper.join();
  // No new connections; the requests handed to the pool are answered, every
  // other one is refused, then the loop ends and closes what is left.
  const int quiesced = MHD_quiesce_daemon(daemon_);
  pool_->Close();
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
  if (quiesced >= 0) listener_ = -1;
  if (quiesced >= 0) close(quiesced);
  pool_.reset();
  return true;
}

void THttpFront::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}

void THttpFront::Expire() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
    const auto now = Clock::now();
    for (TConnection* c : connections_) {
      if (c->Expired || c->Phase == TConnection::TPhase::Handling) continue;
      const int seconds = c->Phase == TConnection::TPhase::Head ? limits_.HeadSeconds : limits_.BodySeconds;
      if (now - c->Since < std::chrono::seconds(seconds)) continue;
      // The loop sees the end of the stream and closes the connection itself.
      c->Expired = true;
      shutdown(c->Fd, SHUT_RDWR);
    }
  }
}

bool THttpFront::Request(MHD_Connection* connection, TExchange* x, const char* method, const char* upload,
                         size_t* uploadSize) {
  using TState = TExchange::TState;
  if (x->State == TState::Fresh) {
    THttpRequest& r = x->Request;
    r.method = method ? method : "";
    r.path = r.target.substr(0, r.target.find('?'));
    MHD_get_connection_values(connection, MHD_HEADER_KIND, &TCallbacks::HeaderOf, &r.headers);
    const std::string peer = x->Connection ? x->Connection->Peer : std::string();
    r.remote_addr = ClientAddress(peer, r.headers, limits_.TrustedProxy);
    if (x->Connection) {
      std::lock_guard<std::mutex> lock(mutex_);
      x->Connection->Phase = TConnection::TPhase::Body;
      x->Connection->Since = Clock::now();
    }
    x->State = TState::Reading;
    // Refused from the head alone: the body, if any, is never read, and the
    // connection ends with the answer.
    if (const std::string fault = FramingFault(r.headers); !fault.empty()) {
      Refusal(&x->Response, 400, fault, true);
      return Answer(connection, x);
    }
    if (!headCheck_(r, &x->Response, &x->MaxBody)) return Answer(connection, x);
    if (x->MaxBody > 0) {
      // A body is held whole until its handler runs: all of them together
      // stay within the budget, whoever sends them.
      std::lock_guard<std::mutex> lock(mutex_);
      size_t& ours = bodyBytesPerAddress_[r.remote_addr];
      if (bodyBytesHeld_ + x->MaxBody > limits_.MaxBodyBytesHeld ||
          (ours + x->MaxBody > limits_.MaxBodyBytesHeld / 8 && ours > 0)) {
        if (ours == 0) bodyBytesPerAddress_.erase(r.remote_addr);
        Refusal(&x->Response, 503, "too many uploads at once, try again later", true);
        return Answer(connection, x);
      }
      bodyBytesHeld_ += x->MaxBody;
      ours += x->MaxBody;
      x->Held = x->MaxBody;
    }
    return true;
  }
  if (x->State == TState::Answered) {
    *uploadSize = 0;  // a body after an early answer is dropped
    return true;
  }
  if (x->State == TState::Ready) return Answer(connection, x);
  if (x->State != TState::Reading) return true;
  if (*uploadSize > 0) {
    if (x->Request.body.size() + *uploadSize > x->MaxBody) {
      *uploadSize = 0;
      Refusal(&x->Response, 413, "request body too large", true);
      return Answer(connection, x);
    }
    x->Request.body.append(upload, *uploadSize);
    *uploadSize = 0;
    return true;
  }
  // The whole request is in: to a handler thread, and the connection waits
  // (suspended, out of the loop's way) until the answer is ready.
  if (x->Connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    x->Connection->Phase = TConnection::TPhase::Handling;
  }
  x->State = TState::Handling;
  MHD_suspend_connection(connection);
  const bool taken = pool_->TryRun([this, connection, x] {
    try {
      handler_(x->Request, x->Response);
    } catch (...) {
      x->Response = THttpResponse();
      Refusal(&x->Response, 500, "internal error", false);
    }
    x->State = TState::Ready;
    MHD_resume_connection(connection);
  });
  if (!taken) {
    MHD_resume_connection(connection);
    Refusal(&x->Response, 503, "server busy, try again later", false);
    x->State = TState::Ready;
  }
  return true;
}

bool THttpFront::Answer(MHD_Connection* connection, TExchange* x) {
  THttpResponse& res = x->Response;
  if (res.status >= 400 && res.body.empty()) Refusal(&res, res.status, "request refused", false);
  MHD_Response* response =
      MHD_create_response_from_buffer(res.body.size(), res.body.data(), MHD_RESPMEM_PERSISTENT);
  if (!response) return false;
  for (const auto& [name, value] : defaultHeaders_) MHD_add_response_header(response, name.c_str(), value.c_str());
  if (!res.content_type.empty()) MHD_add_response_header(response, "Content-Type", res.content_type.c_str());
  for (const auto& [name, value] : res.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  const MHD_Result queued = MHD_queue_response(connection, unsigned(res.status), response);
  MHD_destroy_response(response);
  x->State = TExchange::TState::Answered;
  return queued == MHD_YES;
}

void THttpFront::Log(const THttpRequest& request, int status, const std::string& body) {
  THttpResponse res;
  res.status = status;
  res.body = body;
  logger_(request, res);
}
