#pragma once
// Synchronous HTTP GETs with time-outs of our own, so a dead server can never
// freeze the game for long.
#include <chrono>
#include <string>

namespace platform {

// One conversation with a server: its requests share one connection, one
// cookie store and one time budget. Every request fails once the budget is
// spent, so the whole conversation never takes longer than the budget.
class HttpSession {
 public:
  HttpSession(const std::string& userAgent, std::chrono::milliseconds budget);
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // True with the answer body when the request succeeded (2xx); false on any
  // failure (no connection, time-out, an error status, an answer larger than
  // kMaxAnswerBytes). `body` may be null when the answer does not matter.
  bool Get(const std::string& url, std::string* body);
  // A POST of `content` as plain text; success as for Get.
  bool Post(const std::string& url, const std::string& content, std::string* body);

  static constexpr size_t kMaxAnswerBytes = 64 * 1024;

 private:
  bool Perform(const std::string& url, const std::string* postContent, std::string* body);

  void* curl_ = nullptr;  // the session's one easy handle
  std::string userAgent_;
  std::chrono::steady_clock::time_point deadline_;
};

// A single request in a session of its own.
bool HttpGet(const std::string& url, std::string* body, const std::string& userAgent,
             std::chrono::milliseconds budget = std::chrono::seconds(5));

}  // namespace platform
