#pragma once
// A stand-in for a score server gone wrong: it listens on 127.0.0.1 and
// answers every request with the bytes the test gives, or never answers.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TFakeServer {
 public:
  // `answer` gets the request (request line, headers and the body its
  // Content-Length announces) and returns the whole raw response, or
  // nothing to keep the client waiting forever.
  using TAnswer = std::function<std::optional<std::string>(const std::string& head)>;
  explicit TFakeServer(TAnswer answer);
  ~TFakeServer();
  TFakeServer(const TFakeServer&) = delete;
  TFakeServer& operator=(const TFakeServer&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Requests() const;

  // A response with this status line tail ("200 OK"), extra header lines and body.
  static std::string Response(const std::string& status, const std::string& body, const std::string& headers = "");

 private:
  void Serve();

  TAnswer answer_;
  int listener_ = -1;
  int port_ = -1;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A loopback port on which nothing listens: connecting is refused at once.
int ClosedPort();
