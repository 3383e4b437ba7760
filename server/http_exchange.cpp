/*
 * Small HTTP helpers for the server: header and query lookups on a parsed request, a check that a
 * body length is framed one way only, and the client's address, taken from proxy headers only when
 * the peer is the configured proxy. Header names compare without ASCII case, and addresses come
 * back in one printed form so they compare as strings.
 */
#include "server/http_exchange.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Equal lengths, then byte by byte through tolower, so "content-length" matches "Content-Length".
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool THttpRequest::has_header(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); });
}

// The first matching header wins; an absent header and an empty one both give an empty string,
// which has_header tells apart.
std::string THttpRequest::get_header_value(std::string_view name) const {
  for (const auto& h : headers)
    if (SameName(h.first, name)) return h.second;
  return {};
}

// Names match exactly and values come back undecoded; a part without '=' is skipped and the first
// match wins, so for "/x?a=1&b=2&b=3" the name "b" gives "2".
std::string THttpRequest::get_param_value(std::string_view name) const {
  const size_t mark = target.find('?');
  if (mark == std::string::npos) return {};
  std::string_view query(target);
  query.remove_prefix(mark + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    const size_t eq = part.find('=');
    if (eq != std::string_view::npos && part.substr(0, eq) == name) return std::string(part.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

std::string FramingFault(const std::vector<std::pair<std::string, std::string>>& headers) {
  std::string length;
  bool hasLength = false, hasCoding = false;
  for (const auto& [name, value] : headers) {
    if (SameName(name, "Transfer-Encoding")) hasCoding = true;
    if (!SameName(name, "Content-Length")) continue;
    // A list ("5, 5") counts as its members.
    std::string_view rest(value);
    do {
      const size_t comma = rest.find(',');
      const std::string_view one = Trimmed(rest.substr(0, comma));
      // At most 18 digits always fits a signed 64-bit length; an empty member, a sign or an inner
      // space is malformed, and members compare as text, so "5" and "05" conflict.
      if (one.empty() || one.size() > 18 ||
          !std::all_of(one.begin(), one.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "a malformed Content-Length";
      if (hasLength && one != length) return "conflicting Content-Length headers";
      length = std::string(one);
      hasLength = true;
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    } while (!rest.empty());
  }
  if (hasLength && hasCoding) return "both Content-Length and Transfer-Encoding";
  return {};
}

std::string NormalAddress(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return {};
  const std::string copy(text);
  char printed[INET6_ADDRSTRLEN] = {};
  in_addr v4{};
  if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) return inet_ntop(AF_INET, &v4, printed, sizeof printed);
  in6_addr v6{};
  if (inet_pton(AF_INET6, copy.c_str(), &v6) != 1) return {};
  // An IPv4-mapped IPv6 address is printed as plain IPv4, so one client gives the same text over
  // either protocol.
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    std::memcpy(&v4, v6.s6_addr + 12, 4);
    return inet_ntop(AF_INET, &v4, printed, sizeof printed);
  }
  return inet_ntop(AF_INET6, &v6, printed, sizeof printed);
}

std::string ClientAddress(const std::string& peer, const std::vector<std::pair<std::string, std::string>>& headers,
                          const std::string& trustedProxy) {
  // Headers are believed only when the connection itself comes from the configured proxy; with no
  // proxy configured every request is keyed by its socket peer.
  if (trustedProxy.empty() || peer != trustedProxy) return peer;
  std::string realIp, forwarded;
  for (const auto& [name, value] : headers) {
    if (SameName(name, "X-Real-IP")) realIp = value;  // the last one: the proxy's own
    if (SameName(name, "X-Forwarded-For")) forwarded = value;
  }
  // X-Real-IP wins when it parses; otherwise the last X-Forwarded-For entry, and when neither
  // parses the proxy's own address.
  if (std::string a = NormalAddress(realIp); !a.empty()) return a;
  // Earlier entries are whatever the client claimed; the proxy appends the
  // address it saw last.
  const size_t comma = forwarded.rfind(',');
  if (std::string a = NormalAddress(comma == std::string::npos ? forwarded : forwarded.substr(comma + 1)); !a.empty())
    return a;
  return peer;
}
