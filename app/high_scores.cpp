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
  for (size_t i = 0; i < table.size(); ++i) {
    if (ScoreValue(table[i].Score) > score) continue;
    // The scores from here down move one place down; the last one leaves.
    // The places themselves stay where they are.
    for (size_t j = table.size() - 1; j > i; --j) {
      table[j].Name = std::move(table[j - 1].Name);
      table[j].Score = std::move(table[j - 1].Score);
    }
    table[i].Name = playerName;
    table[i].Score = std::to_string(score);
    return true;
  }
  return false;
}
