// What an outsider wrote reaches the log as one harmless line.
#include "server/log_text.h"

#include <gtest/gtest.h>

TEST(LogText, ControlBytesQuotesAndNonAsciiAreEscaped) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"/cgi/version.pl?version&prg=Qorvane", "/cgi/version.pl?version&prg=Qorvane"},
      {"\x1b[2J\x1b]0;owned\x07", "\\x1B[2J\\x1B]0;owned\\x07"},
      {"ok\r\n2026-01-01 forged line", "ok\\x0D\\x0A2026-01-01 forged line"},
      {"say \"hi\" \\ bye", "say \\x22hi\\x22 \\x5C bye"},
      {"\xC3\x85sa \xC2\x9B" "1m", "\\xC3\\x85sa \\xC2\\x9B1m"},  // UTF-8, and the 8-bit CSI spelt out
      {std::string("nul\0in", 6), "nul\\x00in"},
      {"del\x7f", "del\\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogText(c.in), c.out) << c.in;
}

TEST(LogText, LongTextIsCutAndItsLengthSaid) {
  EXPECT_EQ(LogText(std::string(500, 'a'), 4), "aaaa...(500 bytes)");
  EXPECT_EQ(LogText("abcd", 4), "abcd");
}
