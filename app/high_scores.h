#pragma once
// The local table of ten high scores, highest first.
#include <array>
#include <cstdint>
#include <string>

struct THighScoreEntry {
  std::string Place;
  std::string Name;
  std::string Score;
};

// Index 0 is place 1.
using THighScoreTable = std::array<THighScoreEntry, 10>;

void ResetHighScores(THighScoreTable& table);
// A stored score as a number; text that is not a decimal integer counts as 0.
int64_t ScoreValue(const std::string& text);
// Puts the score in above the first entry whose score is at most `score`
// (a new score goes above an equal older one); the entries below move one
// place down and the last leaves the table. False when the score is below
// every entry.
bool StoreHighScore(THighScoreTable& table, const std::string& playerName, int32_t score);
