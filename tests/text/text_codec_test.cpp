#include "engine/platform/text_codec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

using namespace platform;

namespace {
// The system's own idea of a byte's character, as UTF-8; empty where the code
// page leaves the byte unassigned.
std::string SystemUtf8(uint8_t byte) {
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
  if (cd == iconv_t(-1)) return "?";
  char in[1] = {char(byte)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return done == size_t(-1) ? std::string() : std::string(out, sizeof out - outLeft);
}
}  // namespace

TEST(TextCodec, EveryByteHasOneCharacterAndComesBack) {
  ASSERT_NE(SystemUtf8('A'), "?") << "no Windows-1252 converter on this system";
  std::set<uint32_t> seen;
  int unassigned = 0;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const auto byte = uint8_t(b);
    const uint32_t cp = Cp1252ToUnicode(byte);
    const std::string utf8 = Cp1252ToUtf8(std::string(1, char(byte)));
    const std::string system = SystemUtf8(byte);
    if (system.empty()) {
      // Unassigned: the control character of the same number.
      EXPECT_EQ(cp, uint32_t(b));
      ++unassigned;
    } else {
      EXPECT_EQ(utf8, system);
    }
    EXPECT_TRUE(seen.insert(cp).second) << "two bytes share U+" << std::hex << cp;
    EXPECT_EQ(UnicodeToCp1252(cp), byte);
    // NUL is the one byte that text never carries.
    EXPECT_EQ(Utf8ToCp1252(utf8), b == 0 ? std::string() : std::string(1, char(byte)));
  }
  EXPECT_EQ(unassigned, 5);
}

TEST(TextCodec, Utf8WithoutAByteIsDropped) {
  struct Case {
    const char* Utf8;
    const char* Cp1252;
  };
  const Case cases[] = {
      {"\xE2\x82\xAC" "5", "\x80" "5"},        // the euro sign
      {"\xC4\x80" "a", "a"},                   // U+0100: not in the code page
      {"\xC2\x80", ""},                        // U+0080: its byte is the euro sign's
      {"\xF0\x9F\x98\x80" "b", "b"},           // beyond the basic plane
      {"\xC3", ""},                            // cut short
      {"\xC3" "a", "a"},                       // a lead byte without its follower
      {"\x80" "c", "c"},                       // a follower without its lead
      {"\xC0\xA9", ""},                        // an overlong copyright sign
      {"\xFF" "d", "d"},                       // never a UTF-8 byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.Utf8), c.Cp1252) << c.Utf8;
}
