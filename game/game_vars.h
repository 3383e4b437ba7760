#pragma once
// The game-wide variables that the shell and the play share. The main form
// owns one instance (it derives from this); the play reaches it by reference.
#include <array>
#include <cstdint>

#include "game/screen_id.h"

struct TGameVars {
  TScreenId CurrentScreen = TScreenId::Splash;
  int32_t ScreenTicks = 0;
  // KeyHit: released since the latch was last cleared; KeyHeld: down now.
  std::array<bool, 256> KeyHit{};
  std::array<bool, 256> KeyHeld{};
  bool MusicOn = false;
  bool SoundOn = false;
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t Level = 0;
  bool NameEntryActive = false;
};
