#include "app/high_scores.h"

#include <charconv>

void ResetHighScores(THighScoreTable& table) {
  for (int i = 1; i <= 10; ++i) {
    table[i - 1].Place = std::to_string(i);
    table[i - 1].Name = "Anonymous";
    table[i - 1].Score = std::to_string(1100 - 100 * i);
  }
}

int64_t ScoreValue(const std::string& text) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  return ec == std::errc() && p == end && !text.empty() ? v : 0;
}

bool StoreHighScore(THighScoreTable& table, const std::string& playerName, int32_t score) {
  for (auto& entry : table) {
    if (ScoreValue(entry.Score) <= score) {
      entry.Name = playerName;
      entry.Score = std::to_string(score);
      return true;
    }
  }
  return false;
}
