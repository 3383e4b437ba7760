#pragma once
// The screens of the game. The shell enters and leaves them by these ids; the
// numbers are the ones the game has always used (a settings file or a dump
// shows them as numbers).
#include <cstdint>

enum class TScreenId : uint8_t {
  InGameExit = 0,
  Splash = 2,
  MainMenu = 3,
  Help = 5,
  Options = 6,
  HighScores = 7,
  ClearScores = 8,
  ExitQuestion = 9,
  Play = 12,
  GameOver = 13,
  LevelIntro = 14,
  LevelComplete = 15,
  WorldMap = 16,
  StageComplete = 17,
  GameComplete = 18,
};
