#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "app/letter_code.h"

TEST(LetterCode, AlphabetIsThirtyTwoQuerySafeLetters) {
  std::set<char> seen(CodeAlphabet, CodeAlphabet + 32);
  EXPECT_EQ(seen.size(), 32u);
  for (char c : seen) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

TEST(LetterCode, LengthsAndRoundTrips) {
  EXPECT_EQ(EncodeLetters(""), "");
  EXPECT_EQ(DecodeLetters(""), "");
  EXPECT_EQ(EncodeLetters("false").size(), 8u);
  EXPECT_EQ(DecodeLetters(EncodeLetters("false")), "false");
  // "true" has 32 bits: four zero digits go in front, and decoding gives a
  // zero character before the text.
  EXPECT_EQ(EncodeLetters("true").size(), 7u);
  EXPECT_EQ(DecodeLetters(EncodeLetters("true")), std::string("\0true", 5));
  for (const std::string name : {"Jo%%%", "Anonymous%", "\xe4\xf6\xfc\xdf!%%%%%", "1000%"}) {
    EXPECT_EQ(EncodeLetters(name).size(), name.size() / 5 * 8) << name;
    EXPECT_EQ(DecodeLetters(EncodeLetters(name)), name);
  }
}

TEST(LetterCode, DigitsAndLettersOutsideTheCodeAreHandledAsTheRulesSay) {
  EXPECT_EQ(TextToBits("A"), "01000001");
  EXPECT_EQ(BitsToText("1000001"), "A");  // short: zeros go in front
  EXPECT_EQ(BitsToLetters("1"), std::string(1, CodeAlphabet[1]));
  EXPECT_EQ(BitsToLetters("x0000"), std::string(1, CodeAlphabet[16]));  // anything but "0" is 1
  const std::string code = EncodeLetters("false");
  std::string damaged = code.substr(0, 4) + "-?!" + code.substr(4);
  EXPECT_EQ(DecodeLetters(damaged), "false");  // letters outside the alphabet are skipped
  EXPECT_EQ(StripPadding("ab%%"), "ab");
  EXPECT_EQ(PadToFive("ab"), "ab%%%");
  EXPECT_EQ(PadToFive(""), "");
}
