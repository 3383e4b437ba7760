#pragma once
// "Config.cfg": 25 lines in the letter code — three switches, two typed texts
// and the ten high-score names and scores.
#include <cstddef>
#include <string>

#include "app/high_scores.h"

struct TConfigValues {
  bool FullScreenOn = false;
  bool MusicOn = true;
  bool SoundOn = true;
  std::string ExtraInfo;
  std::string PlayerName;
  THighScoreTable HighScores;
};

// The file's text. ExtraInfo and PlayerName are padded with "%" in place,
// as the game keeps them; the high-score fields are padded on copies.
std::string ConfigFileText(TConfigValues& values);

inline constexpr size_t kConfigLines = 25;
// The longest line the game writes: a text of at most 15 characters (twelve
// typed, or an 11-digit score, padded to a multiple of five), 8 letters for
// every 5 characters.
inline constexpr size_t kMaxConfigText = 15;
inline constexpr size_t kMaxConfigLineLetters = kMaxConfigText / 5 * 8;

// What a file's text says. Missing lines read as empty; an empty field of the
// table keeps the value it had. Returns whether line 1 asks for full screen.
struct TConfigRead {
  bool FullScreen = false;
  bool MusicOff = false;
  bool SoundOff = false;
};
TConfigRead ReadConfigText(const std::string& text, TConfigValues& values);
