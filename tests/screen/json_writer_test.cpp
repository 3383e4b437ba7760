#include "app/json_writer.h"

#include <gtest/gtest.h>

TEST(JsonWriter, StringsAreWindows1252TextWrittenAsUtf8) {
  // Quotes and backslashes escaped, controls as \u, the euro sign and an
  // unassigned byte as the characters the font draws for them.
  EXPECT_EQ(JsonWriter::Quote("a\"b\\\x01\x80\x81\xE9"),
            "\"a\\\"b\\\\\\u0001\xE2\x82\xAC\xC2\x81\xC3\xA9\"");
}
