#pragma once
// One HTTP request as the server's handlers see it, and the answer they
// build, apart from the library that carries them. The member names are the
// ones HTTP libraries commonly use, so a handler reads the same on any.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct THttpRequest {
  std::string method;
  std::string target;       // path and query exactly as sent, nothing decoded
  std::string path;         // the target up to its "?"
  std::string remote_addr;  // the client's address (see ClientAddress)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  bool has_header(std::string_view name) const;
  // The first header of that name (any case); empty when there is none.
  std::string get_header_value(std::string_view name) const;
  // The value of `name=` in the query, as sent (no percent-decoding): the
  // server's own parameters are letters and digits.
  std::string get_param_value(std::string_view name) const;
};

struct THttpResponse {
  int status = 200;
  std::string body;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;

  void set_content(std::string text, std::string type) {
    body = std::move(text);
    content_type = std::move(type);
  }
  void set_header(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// Why a request's framing must be refused before its body is read (RFC 9112
// section 6): a Content-Length that is not one plain number, two that
// disagree, or a length together with a transfer coding. Empty when it is sound.
std::string FramingFault(const std::vector<std::pair<std::string, std::string>>& headers);

// The address of the client: the socket's peer, unless the peer is the
// trusted proxy (empty: none), whose X-Real-IP, or else the last address it
// added to X-Forwarded-For, names the client. A header that holds no address
// leaves the proxy's own. Addresses come back in their plain printed form.
std::string ClientAddress(const std::string& peer, const std::vector<std::pair<std::string, std::string>>& headers,
                          const std::string& trustedProxy);
// The printed form of an IPv4 or IPv6 address (an IPv4 address mapped into
// IPv6 as plain IPv4); empty when the text is no address.
std::string NormalAddress(std::string_view text);
