#include <gtest/gtest.h>

#include "app/high_scores.h"

TEST(HighScores, DefaultTable) {
  THighScoreTable t;
  ResetHighScores(t);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(t[i].Place, std::to_string(i + 1));
    EXPECT_EQ(t[i].Name, "Anonymous");
    EXPECT_EQ(t[i].Score, std::to_string(1000 - 100 * i));
  }
}

TEST(HighScores, StoreOverwritesTheFirstEntryAtOrBelowTheScore) {
  THighScoreTable t;
  ResetHighScores(t);
  EXPECT_TRUE(StoreHighScore(t, "Ann", 800));  // equal to place 3: replaces it
  EXPECT_EQ(t[2].Name, "Ann");
  EXPECT_EQ(t[2].Score, "800");
  for (int i = 3; i < 10; ++i) EXPECT_EQ(t[i].Score, std::to_string(1000 - 100 * i));  // nothing moves
  EXPECT_TRUE(StoreHighScore(t, "Bob", 850));  // place 3 again: Ann leaves the table
  EXPECT_EQ(t[2].Name, "Bob");
  EXPECT_FALSE(StoreHighScore(t, "Low", 99));
  EXPECT_EQ(t[9].Name, "Anonymous");
}

TEST(HighScores, HandEditedScoresThatAreNotNumbersCountAsZero) {
  EXPECT_EQ(ScoreValue("1234"), 1234);
  EXPECT_EQ(ScoreValue("-5"), -5);
  for (const char* bad : {"", "12a", "abc", " 12", "99999999999999999999999"}) EXPECT_EQ(ScoreValue(bad), 0) << bad;
  THighScoreTable t;
  ResetHighScores(t);
  t[0].Score = "lots";
  EXPECT_TRUE(StoreHighScore(t, "Zed", 0));
  EXPECT_EQ(t[0].Name, "Zed");
}
