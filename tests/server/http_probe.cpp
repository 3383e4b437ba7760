/*
 * Each call makes one blocking libcurl request and returns what came back: Append gathers the body
 * and the raw header lines into the answer's two strings, and Probe sets the options, runs the
 * transfer and reads the status.
 */
#include "http_probe.h"

#include <curl/curl.h>

namespace {
// Returning the full size tells libcurl every byte was taken; any other count would abort the
// transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}
}  // namespace

TProbeAnswer Probe(const std::string& url, const std::string& fromAddress, const std::string& method,
                   const std::string& body) {
  TProbeAnswer answer;
  CURL* curl = curl_easy_init();
  if (!curl) return answer;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // An empty proxy stops libcurl from using a proxy named in the environment, so loopback requests
  // go straight to the server.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.Body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.Headers);
  // The "host!" prefix makes libcurl bind to this address rather than look for an interface of
  // that name.
  if (!fromAddress.empty()) curl_easy_setopt(curl, CURLOPT_INTERFACE, ("host!" + fromAddress).c_str());
  if (method != "GET") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (!body.empty()) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    // A body alone would turn the request into a POST, so a GET with a body names its method
    // again.
    if (method == "GET") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "GET");
  }
  answer.Reached = curl_easy_perform(curl) == CURLE_OK;
  // Read even after a failed transfer; it stays 0 when no answer came.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.Status);
  curl_easy_cleanup(curl);
  return answer;
}
