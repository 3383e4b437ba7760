#pragma once
// "Config.cfg": 25 lines in the letter code — three switches, two typed texts
// and the ten high-score names and scores.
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

// What a file's text says. Missing lines read as empty; an empty field of the
// table keeps the value it had. Returns whether line 1 asks for full screen.
struct TConfigRead {
  bool FullScreen = false;
  bool MusicOff = false;
  bool SoundOff = false;
};
TConfigRead ReadConfigText(const std::string& text, TConfigValues& values);
