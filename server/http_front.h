#pragma once
// The server's HTTP transport: one event loop (libmicrohttpd on epoll) holds
// every connection, so a slow or idle client costs a little memory and no
// thread; a bounded pool of threads runs the handlers, which may block on the
// store. What one connection and one address may take is bounded here:
// connections per address, bytes of a request head, and the time its head
// and its body may take to arrive.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/http_exchange.h"

struct MHD_Daemon;
struct MHD_Connection;
class TWorkerPool;

struct THttpLimits {
  int Threads = 32;                   // handler threads
  int LoopThreads = 1;                // event loops, each with its share of the connections
  size_t MaxQueued = 256;             // requests waiting for a handler thread
  unsigned MaxConnections = 512;      // open connections in all
  unsigned ConnectionsPerAddress = 16;
  int HeadSeconds = 10;               // a request head must be whole this long after the connection
                                      // opened or the previous answer went out
  int BodySeconds = 30;               // and its body this long after the head
  int IdleSeconds = 5;                // a connection silent this long is closed
  size_t MaxHeadBytes = 8192;         // request line and headers
  size_t MaxBodyBytesHeld = 64u << 20;  // bodies being received, all together; one
                                        // address may hold an eighth of it
  std::string TrustedProxy;           // its X-Real-IP / X-Forwarded-For name the client
};

class THttpFront {
 public:
  // Runs on the event loop once the head is in, before any body is read; it
  // must not block. It either refuses the request (fills `refusal`, returns
  // false) or says how many body bytes it takes.
  using THeadCheck = std::function<bool(const THttpRequest& head, THttpResponse* refusal, size_t* maxBody)>;
  // Runs on a handler thread with the whole request.
  using THandler = std::function<void(const THttpRequest&, THttpResponse&)>;
  // Once per request answered or given up (status 0: no answer was sent).
  using TLogger = std::function<void(const THttpRequest&, const THttpResponse&)>;

  THttpFront(const THttpLimits& limits, THeadCheck headCheck, THandler handler, TLogger logger,
             std::vector<std::pair<std::string, std::string>> defaultHeaders);
  ~THttpFront();
  THttpFront(const THttpFront&) = delete;
  THttpFront& operator=(const THttpFront&) = delete;

  // The port bound (the free one picked for port 0), or -1.
  int Bind(const std::string& address, int port);
  // Serves until Stop (from any thread); false when it could not start.
  bool Run();
  void Stop();

 private:
  struct TConnection;
  struct TExchange;
  using Clock = std::chrono::steady_clock;

  struct TCallbacks;  // libmicrohttpd's entry points

  bool Request(MHD_Connection* connection, TExchange* x, const char* method, const char* upload, size_t* uploadSize);
  bool Answer(MHD_Connection* connection, TExchange* x);
  void Expire();  // the deadline keeper's loop
  void Log(const THttpRequest& request, int status, const std::string& body);

  const THttpLimits limits_;
  THeadCheck headCheck_;
  THandler handler_;
  TLogger logger_;
  std::vector<std::pair<std::string, std::string>> defaultHeaders_;
  std::unique_ptr<TWorkerPool> pool_;
  int listener_ = -1;
  MHD_Daemon* daemon_ = nullptr;

  std::mutex mutex_;  // the connections and the counts per address; stopping
  std::condition_variable wake_;
  std::set<TConnection*> connections_;
  std::map<std::string, unsigned> perAddress_;
  size_t bodyBytesHeld_ = 0;  // promised to the bodies being received
  std::map<std::string, size_t> bodyBytesPerAddress_;
  bool stopping_ = false;
};
