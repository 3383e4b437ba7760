#include "engine/platform/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <type_traits>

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

// The transfer library is opened at the first request, not with the program:
// it brings a few dozen libraries of its own, which every start would
// otherwise pay for in a game that mostly never goes online.
struct CurlLibrary {
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_slist_append) SlistAppend = nullptr;
  decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
};

// The library with every function found and initialised, or null.
const CurlLibrary* Curl() {
  static const CurlLibrary* const library = []() -> const CurlLibrary* {
    void* handle = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl.so"})
      if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (!handle) return nullptr;
    static CurlLibrary found;
    const auto get = [handle](auto& function, const char* symbol) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, symbol));
      return function != nullptr;
    };
    if (!get(found.GlobalInit, "curl_global_init") || !get(found.EasyInit, "curl_easy_init") ||
        !get(found.EasySetopt, "curl_easy_setopt") || !get(found.EasyPerform, "curl_easy_perform") ||
        !get(found.EasyGetinfo, "curl_easy_getinfo") || !get(found.EasyCleanup, "curl_easy_cleanup") ||
        !get(found.SlistAppend, "curl_slist_append") || !get(found.SlistFreeAll, "curl_slist_free_all"))
      return nullptr;
    if (found.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &found;
  }();
  return library;
}

}  // namespace

HttpSession::HttpSession(const std::string& userAgent, std::chrono::milliseconds budget)
    : userAgent_(userAgent), deadline_(std::chrono::steady_clock::now() + budget) {
  const CurlLibrary* lib = Curl();
  if (!lib) return;
  CURL* curl = lib->EasyInit();
  if (!curl) return;
  curl_ = curl;
  lib->EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  lib->EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->EasySetopt(curl, CURLOPT_PROXY, "");  // straight to the server, whatever the environment says
  lib->EasySetopt(curl, CURLOPT_USERAGENT, userAgent_.c_str());
  lib->EasySetopt(curl, CURLOPT_COOKIEFILE, "");  // cookies on, kept for this session only
  lib->EasySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
}

HttpSession::~HttpSession() {
  if (curl_) Curl()->EasyCleanup(static_cast<CURL*>(curl_));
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
  const CurlLibrary* lib = Curl();  // there, since the session has a handle
  Answer answer;
  lib->EasySetopt(curl, CURLOPT_URL, url.c_str());
  lib->EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(kConnectTimeoutMs, long(left.count())));
  lib->EasySetopt(curl, CURLOPT_TIMEOUT_MS, long(left.count()));
  struct curl_slist* headers = lib->SlistAppend(nullptr, "Accept: text/html, */*");
  if (postContent) {
    headers = lib->SlistAppend(headers, "Content-Type: text/plain; charset=us-ascii");
    headers = lib->SlistAppend(headers, "Expect:");  // the body goes at once
    lib->EasySetopt(curl, CURLOPT_POSTFIELDS, postContent->data());
    lib->EasySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postContent->size()));
  } else {
    lib->EasySetopt(curl, CURLOPT_HTTPGET, 1L);
  }
  lib->EasySetopt(curl, CURLOPT_HTTPHEADER, headers);
  lib->EasySetopt(curl, CURLOPT_WRITEDATA, &answer);
  const CURLcode result = lib->EasyPerform(curl);
  long status = 0;
  lib->EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  lib->EasySetopt(curl, CURLOPT_HTTPHEADER, nullptr);
  lib->EasySetopt(curl, CURLOPT_WRITEDATA, nullptr);
  lib->SlistFreeAll(headers);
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
