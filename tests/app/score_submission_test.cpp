/*
 * Checks two score submission helpers. HandshakeToken takes the fifth bar-separated piece of a
 * reply. ScoreText builds the score text and pads it with zeros to a multiple of five bytes. The
 * letter code turns each five bytes into eight letters and back.
 */
#include <gtest/gtest.h>

#include "app/letter_code.h"
#include "app/score_submission.h"

TEST(ScoreSubmission, HandshakeTokenIsTheFifthPiece) {
  EXPECT_EQ(HandshakeToken("OK|a|b|c|d|e"), "d");
  EXPECT_EQ(HandshakeToken("OK|a|b|c|d"), "");  // fewer than five bars
  EXPECT_EQ(HandshakeToken(""), "");
  // There are enough bars here, but the fifth piece is empty, so the result is empty.
  EXPECT_EQ(HandshakeToken("OK|||||"), "");
}

TEST(ScoreSubmission, ScoreTextIsPaddedWithZerosAndCodesToLettersOnly) {
  const std::string text = ScoreText("Ann", 1200, "tok", "hi%%%");
  EXPECT_EQ(text.rfind("type=0|name=Ann|score=1200|key=", 0), 0u);
  EXPECT_NE(text.find("|p=tok|add=hi%%%|z="), std::string::npos);
  EXPECT_EQ(text.size() % 5, 0u);
  const std::string unpadded = "type=0|name=|score=0|key=Q|p=|add=|z=";
  // The unpadded text is 37 bytes; 37 % 5 is 2, so (5 - 2) % 5 = 3 zeros bring it to 40.
  EXPECT_EQ(ScoreText("", 0, "", ""), unpadded + std::string((5 - unpadded.size() % 5) % 5, '0'));
  const std::string code = EncodeLetters(text);
  EXPECT_EQ(code.size(), text.size() / 5 * 8);
  EXPECT_EQ(code.find_first_not_of(CodeAlphabet), std::string::npos);
  EXPECT_EQ(DecodeLetters(code), text);
}
