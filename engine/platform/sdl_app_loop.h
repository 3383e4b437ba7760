#pragma once
// The program's message loop on SDL: window messages translated to the game's
// virtual-key codes and message kinds, the message hook, window timers, and the
// idle slot, which is called whenever the queue is empty. The loop sleeps
// until the idle handler's next tick is due instead of spinning.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"

namespace platform {

class SdlWindow;

class SdlAppLoop : public AppLoop {
 public:
  explicit SdlAppLoop(SdlWindow* window) : window_(window) {}

  // Messages the hook did not swallow go here (the main form).
  std::function<void(const Message&)> OnMessage;
  // Runs after every message, whoever took it.
  std::function<void()> AfterMessage;
  // Runs once, after the first frame is on screen: for what the first frame
  // need not wait for.
  std::function<void()> AfterFirstPresent;

  // Fast runs: never wait, and move this clock on by one 120th of a second
  // before every idle call, so every idle call is exactly one tick.
  void SetFastClock(ManualClock* clock) { fastClock_ = clock; }

  // Each pass runs the ticks that are due, up to this many, then shows the
  // last frame drawn.
  static constexpr int kMaxTicksPerPresent = 4;

  void Run();
  void Quit() { quit_ = true; }
  bool Quitting() const { return quit_; }
  // Delivers one message as if the window had sent it: hook first, then the form.
  void Dispatch(const Message& message);

  void StartTimer(const void* owner, int id, int periodMs, std::function<void()> fn) override;
  void KillTimer(const void* owner, int id) override;

 private:
  struct WindowTimer {
    const void* Owner;
    int Id;
    int PeriodMs;
    uint64_t DueMs;
    std::function<void()> Fn;
  };
  void PumpEvents();
  void TranslateAndDispatch(const void* sdlEvent);
  void RunDueTimers();
  void WaitForWork();

  SdlWindow* window_;
  ManualClock* fastClock_ = nullptr;
  bool quit_ = false;
  std::vector<WindowTimer> timers_;
};

}  // namespace platform
