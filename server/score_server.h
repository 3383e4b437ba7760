#pragma once
// The score server's HTTP side: the home page, and /cgi/version.pl with the
// handshake, the submission and the world high-score page.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/server_options.h"

class THttpFront;
struct THttpRequest;
struct THttpResponse;
class TScoreStore;
class TReplayChecker;

class TScoreServer {
 public:
  // `log` gets one line per request.
  // With a checker (or as a web instance with --data, whose checks other
  // processes run), submitted games are played again and the world page
  // shows the checked scores.
  TScoreServer(const TServerOptions& options, TScoreStore& store, std::FILE* log, TReplayChecker* checker = nullptr);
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
  using THandler = std::function<void(const THttpRequest&, THttpResponse&)>;
  void Route();
  void Get(const std::string& path, THandler handler);
  void Post(const std::string& path, THandler handler);
  bool CheckHead(const THttpRequest& req, THttpResponse* refusal, size_t* maxBody);
  void Dispatch(const THttpRequest& req, THttpResponse& res);
  void LogRequest(const THttpRequest& req, const THttpResponse& res);

  TServerOptions options_;
  TScoreStore& store_;
  std::FILE* log_;
  std::unique_ptr<THttpFront> http_;
  std::map<std::string, std::map<std::string, THandler>> routes_;  // path, method
  TReplayChecker* checker_;  // this process's own checks, if any
  // Recordings are taken and the boards show verified scores: with a checker
  // here, or (a web instance) in other processes on the same database.
  bool checking_;
};

// The path the game POSTs its recorded game to, after the submission.
constexpr char kReplayUploadPath[] = "/qorvane/replay";
// Largest recorded game the server can be set to take (--max-recording):
// the largest the recording format allows.
constexpr size_t kMaxReplayUploadBytes = 4u << 20;

// Longest request target (path and query) the server reads.
constexpr size_t kMaxTargetLength = 2048;
