#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A new score goes in at its place and pushes the rest down; the last place
// leaves. Each case starts from the default table (1000, 900, ..., 100).
TEST(HighScores, ANewScoreIsInsertedAndPushesTheRestDown) {
  struct Case {
    int32_t score;
    int place;  // 1..10, or 0: not stored
  };
  for (const Case& c : {Case{330, 8}, Case{800, 3}, Case{5000, 1}, Case{100, 10}, Case{150, 10}, Case{99, 0}}) {
    SCOPED_TRACE(c.score);
    THighScoreTable t;
    ResetHighScores(t);
    ASSERT_EQ(StoreHighScore(t, "Ann", c.score), c.place != 0);
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back(std::to_string(1100 - 100 * i));
    if (c.place) {
      expected.insert(expected.begin() + (c.place - 1), std::to_string(c.score));
      expected.pop_back();
    }
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(t[i].Place, std::to_string(i + 1));
      EXPECT_EQ(t[i].Score, expected[size_t(i)]) << "place " << i + 1;
      EXPECT_EQ(t[i].Name, i + 1 == c.place ? "Ann" : "Anonymous") << "place " << i + 1;
    }
  }
  // Two games in a row: the second pushes the first down with the others.
  THighScoreTable t;
  ResetHighScores(t);
  StoreHighScore(t, "Ann", 330);
  StoreHighScore(t, "Bob", 850);
  EXPECT_EQ(t[2].Name, "Bob");
  EXPECT_EQ(t[3].Score, "800");
  EXPECT_EQ(t[8].Name, "Ann");
  EXPECT_EQ(t[9].Score, "300");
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
