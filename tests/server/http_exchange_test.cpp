// The pure parts of the HTTP side: request framing and the client's address.
#include "server/http_exchange.h"

#include <gtest/gtest.h>

using THeaders = std::vector<std::pair<std::string, std::string>>;

// FramingFault returns an empty text for a sound head and a reason otherwise. Repeated equal
// lengths pass, whether as two headers or as one comma list. Differing values, a sign, hex, an
// empty value, a length past 64 bits, and a length beside Transfer-Encoding are refused.
TEST(HttpFraming, ConflictingOrMalformedLengthsAreRefused) {
  const struct {
    THeaders headers;
    bool sound;
  } cases[] = {
      {{}, true},
      {{{"Content-Length", "12"}}, true},
      {{{"content-length", "12"}, {"Content-Length", "12"}}, true},  // the same length twice
      {{{"Content-Length", "12, 12"}}, true},
      {{{"Content-Length", "12"}, {"Content-Length", "13"}}, false},
      {{{"Content-Length", "12, 0"}}, false},
      {{{"Content-Length", "-1"}}, false},
      {{{"Content-Length", "0x10"}}, false},
      {{{"Content-Length", ""}}, false},
      {{{"Content-Length", "99999999999999999999"}}, false},
      {{{"Content-Length", "5"}, {"Transfer-Encoding", "chunked"}}, false},
      {{{"Transfer-Encoding", "chunked"}}, true},  // refused or not by what the path takes
  };
  for (const auto& c : cases) {
    std::string shown;
    // The headers are joined so that a failing case shows which headers it had.
    for (const auto& [n, v] : c.headers) shown += n + ": " + v + "; ";
    EXPECT_EQ(FramingFault(c.headers).empty(), c.sound) << shown;
  }
}

TEST(HttpClientAddress, ForwardedHeadersCountOnlyFromTheTrustedProxy) {
  // With no trusted proxy (""), or a peer other than the trusted one, both forwarded headers are
  // ignored and the socket's address comes back.
  const THeaders spoofed = {{"X-Forwarded-For", "6.6.6.6"}, {"X-Real-IP", "6.6.6.6"}};
  EXPECT_EQ(ClientAddress("203.0.113.9", spoofed, ""), "203.0.113.9");
  EXPECT_EQ(ClientAddress("203.0.113.9", spoofed, "127.0.0.1"), "203.0.113.9");

  const struct {
    THeaders headers;
    std::string client;
  } fromProxy[] = {
      {{{"X-Real-IP", "198.51.100.7"}, {"X-Forwarded-For", "6.6.6.6, 198.51.100.7"}}, "198.51.100.7"},
      // What the client claimed comes first; the proxy adds the address it saw last.
      {{{"X-Forwarded-For", "6.6.6.6, 198.51.100.7"}}, "198.51.100.7"},
      {{{"X-Forwarded-For", " 2001:db8::1 "}}, "2001:db8::1"},
      {{{"X-Real-IP", "::ffff:198.51.100.7"}}, "198.51.100.7"},
      {{{"X-Real-IP", "not an address"}}, "127.0.0.1"},
      {{{"X-Forwarded-For", "198.51.100.7, <script>"}}, "127.0.0.1"},
      {{}, "127.0.0.1"},
  };
  // Here the peer is the trusted proxy. The last X-Forwarded-For entry is taken, spaces are
  // trimmed, and an IPv4-mapped address becomes plain IPv4. A header that does not parse falls
  // back to the peer's own address.
  for (const auto& c : fromProxy) EXPECT_EQ(ClientAddress("127.0.0.1", c.headers, "127.0.0.1"), c.client);
}

// The parameter value comes back undecoded ("abc%41"), from the first of two "token" entries. A
// name must match whole ("tok" finds nothing), and a missing one gives "". Header lookups ignore
// case.
TEST(HttpRequest, QueryParametersAndHeadersAreFoundAsSent) {
  THttpRequest r;
  r.target = "/qorvane/replay?x=1&token=abc%41&token=second";
  r.headers = {{"content-length", "7"}};
  EXPECT_EQ(r.get_param_value("token"), "abc%41");
  EXPECT_EQ(r.get_param_value("tok"), "");
  EXPECT_EQ(r.get_param_value("y"), "");
  EXPECT_TRUE(r.has_header("Content-Length"));
  EXPECT_EQ(r.get_header_value("CONTENT-LENGTH"), "7");
  EXPECT_FALSE(r.has_header("Transfer-Encoding"));
}
