#include "engine/platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>

namespace platform {
namespace {

// A refused connection fails at once; a server that accepts and says nothing
// is given this long to connect, and the session's budget overall.
constexpr long kConnectTimeoutMs = 3000;

struct Answer {
  std::string text;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* answer = static_cast<Answer*>(user);
  const size_t n = size * count;
  if (answer->text.size() + n > HttpSession::kMaxAnswerBytes) return 0;  // a runaway answer: fail
  answer->text.append(data, n);
  return n;
}

bool CurlReady() {
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return initialized;
}

}  // namespace

HttpSession::HttpSession(const std::string& userAgent, std::chrono::milliseconds budget)
    : userAgent_(userAgent), deadline_(std::chrono::steady_clock::now() + budget) {
  if (!CurlReady()) return;
  CURL* curl = curl_easy_init();
  if (!curl) return;
  curl_ = curl;
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");  // straight to the server, whatever the environment says
  curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent_.c_str());
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // cookies on, kept for this session only
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
}

HttpSession::~HttpSession() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

bool HttpSession::Get(const std::string& url, std::string* body) { return Perform(url, nullptr, body); }

bool HttpSession::Post(const std::string& url, const std::string& content, std::string* body) {
  return Perform(url, &content, body);
}

bool HttpSession::Perform(const std::string& url, const std::string* postContent, std::string* body) {
  if (!curl_) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  CURL* curl = static_cast<CURL*>(curl_);
  Answer answer;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(kConnectTimeoutMs, long(left.count())));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(left.count()));
  struct curl_slist* headers = curl_slist_append(nullptr, "Accept: text/html, */*");
  if (postContent) {
    headers = curl_slist_append(headers, "Content-Type: text/plain; charset=us-ascii");
    headers = curl_slist_append(headers, "Expect:");  // the body goes at once
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postContent->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postContent->size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
  curl_slist_free_all(headers);
  if (result != CURLE_OK || status < 200 || status >= 300) return false;
  if (body) *body = std::move(answer.text);
  return true;
}

bool HttpGet(const std::string& url, std::string* body, const std::string& userAgent,
             std::chrono::milliseconds budget) {
  HttpSession session(userAgent, budget);
  return session.Get(url, body);
}

}  // namespace platform
