#pragma once
// The score server's HTTP side: the home page, and /cgi/version.pl with the
// handshake, the submission and the world high-score page.
#include <cstdio>
#include <memory>
#include <string>

#include "server/server_options.h"
#include "server/token_book.h"

namespace httplib {
class Server;
}
class TScoreStore;

class TScoreServer {
 public:
  // `log` gets one line per request.
  TScoreServer(const TServerOptions& options, TScoreStore& store, std::FILE* log);
  ~TScoreServer();
  TScoreServer(const TScoreServer&) = delete;
  TScoreServer& operator=(const TScoreServer&) = delete;

  // Binds the address and port of the options; the port bound (the free one
  // picked for port 0), or -1 when the address cannot be had.
  int Bind();
  // Serves until Stop (from any thread). False when it could not serve.
  bool Run();
  void Stop();

 private:
  void Route();

  TServerOptions options_;
  TScoreStore& store_;
  std::FILE* log_;
  TTokenBook tokens_;
  std::unique_ptr<httplib::Server> http_;
  int listener_ = -1;  // the listening socket, once bound
};

// Longest request target (path and query) the server reads.
constexpr size_t kMaxTargetLength = 2048;
// Connections the system may hold for the server before it accepts them.
constexpr int kListenBacklog = 128;
