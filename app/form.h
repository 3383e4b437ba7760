#pragma once
// TForm1: the main form. It owns every engine component and the game-wide
// state, builds and tears down screens, and runs the menu frame.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/tide_screen.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/messages.h"
#include "engine/platform/window.h"
#include "engine/timing/tide_timer.h"
#include "game/game_random.h"

class TForm1 {
 public:
  TForm1(platform::AppLoop& loop, platform::Clock& clock, platform::Window* window);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Components, in the order the form owns them.
  TTideScreen TideScreen1;
  TTideTimer TideTimer1;
  TTideTimer GameTimer;
  TTideTimer AnimTimer;
  TGameRandom RandomGen;

  // Game-wide variables.
  uint8_t CurrentScreen = 2;
  int32_t ScreenTicks = 0;
  int32_t MenuIndex = 0;
  std::array<bool, 256> KeyHit{};
  std::array<bool, 256> KeyHeld{};
  bool FullScreenOn = false;
  bool MusicOn = false;
  bool SoundOn = false;
  bool FullScreenActive = false;
  std::string ExtraInfo;
  std::string PlayerName;
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t Level = 0;

  // Form fields of the menu screens.
  int32_t MenuItemCount = 0;
  bool EditActive = false;
  int32_t HelpPage = 0;

  // Form events.
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void FormKeyDown(uint16_t key);
  void FormKeyUp(uint16_t key);
  void HandleMessage(const platform::Message& message);
  void TideTimer1Timer();
  void GameTimerTimer();

  void EnterScreen(uint8_t id);
  void LeaveScreen(uint8_t id);

  // Random(n) of the game's one generator.
  int32_t Random(int32_t n) { return RandomGen.Random(n); }

  // Closing the form ends the message loop.
  std::function<void()> OnClose;
  void Close();
  bool Closed() const { return closed_; }

  // Wraps every timer call (the run harness counts and feeds ticks here).
  std::function<void(const std::function<void()>&)> TickWrapper;

 private:
  void RunTimer(void (TForm1::*handler)());
  void SplashFrame();

  platform::Window* window_;
  bool closed_ = false;
};
