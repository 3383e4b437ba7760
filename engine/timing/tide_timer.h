#pragma once
// TTideTimer: the frame timer that paces the game. It calls OnTimer from the
// application's idle slot (normal mode) or from a window timer (lossy mode),
// never more often than MaxFPS times a second, and measures the interval
// between calls in target frames (Delta) and in seconds (ElapsedTime).
#include <cstdint>
#include <functional>

#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"

class TTideTimer;

// The timer's event; the sender is the timer itself.
using TTideTimerEvent = std::function<void(TTideTimer& sender)>;

class TTideTimer : public platform::IdleHandler {
 public:
  // Created disabled with MinFPS 10, MaxFPS 120, FPSWarningFrames 10. Whatever
  // idle handler holds the loop's slot now is chained and called after each tick;
  // it must outlive this timer.
  TTideTimer(platform::AppLoop& loop, platform::Clock& clock);
  // Kills the window timer and empties the idle slot, whoever holds it.
  ~TTideTimer() override;
  TTideTimer(const TTideTimer&) = delete;
  TTideTimer& operator=(const TTideTimer&) = delete;

  // The handler. Assigning it does not re-arm the timer: assign it before
  // enabling. Do not reassign it from inside the handler itself.
  TTideTimerEvent OnTimer;

  bool Enabled() const { return enabled_; }
  int32_t TargetFPS() const { return targetFPS_; }
  int32_t MinFPS() const { return minFPS_; }
  int32_t MaxFPS() const { return maxFPS_; }
  int32_t FPSWarningFrames() const { return fpsWarningFrames_; }
  bool LossyMode() const { return lossyMode_; }

  void SetEnabled(bool value);
  void SetTargetFPS(int32_t value);
  void SetMinFPS(int32_t value);
  void SetMaxFPS(int32_t value);
  void SetFPSWarningFrames(int32_t value);
  void SetLossyMode(bool value);

  // Keeping the beat (normal mode, MaxFPS limit, no TargetFPS). 0, the
  // default: every tick measures from the one before, so time lost to a late
  // wake-up or a slow frame is dropped. N > 0: ticks fall due on a fixed
  // cadence of 1/MaxFPS s, and a tick that came late lets the next one come
  // sooner, up to N ticks behind; time beyond that is still dropped, so a long
  // stall is not caught up. The rate then holds at MaxFPS even when each
  // frame's present takes longer than one tick.
  int32_t CatchUp() const { return catchUp_; }
  void SetCatchUp(int32_t ticks) { catchUp_ = ticks < 0 ? 0 : ticks; }

  // Results of the last tick.
  int32_t FrameRate() const { return frameRate_; }
  float Delta() const { return delta_; }
  float ElapsedTime() const { return elapsedTime_; }
  bool LowFPS() const { return lowFPS_; }

  // One tick attempt. An exception from OnTimer escapes it; Idle and the
  // window timer hand it to the application's exception handler.
  void Tick(bool& done);

  // platform::IdleHandler
  void Idle(bool& done) override;
  double SecondsUntilDue() const override;
  int TicksDue() const override;

  // The id of the window timer used in lossy mode (owner: this timer).
  static constexpr int kLossyTimerId = 1;

 private:
  void Rearm();
  void OnWindowTimer();
  void FireTimer(int64_t interval, int64_t ticksPerUnit);
  // The counter now. ReadClock also carries a wrap of the millisecond count
  // into the readings to come; PeekClock only looks.
  int64_t ReadClock();
  int64_t PeekClock() const;
  int64_t Unwrapped(uint32_t milliseconds) const;
  bool KeepsBeat() const { return catchUp_ > 0 && !lossyMode_ && maxFPS_ > 0 && targetFPS_ <= 0; }
  int32_t TicksPer(int32_t fps) const;

  platform::AppLoop& loop_;
  platform::Clock& clock_;
  platform::IdleHandler* chainedIdle_ = nullptr;

  bool enabled_ = false;
  int32_t targetFPS_ = 0;
  int32_t minFPS_ = 0;
  int32_t maxFPS_ = 0;
  int32_t fpsWarningFrames_ = 0;
  bool lossyMode_ = false;
  int32_t catchUp_ = 0;
  int64_t nextDue_ = 0;  // counter reading at which the next tick falls due (CatchUp > 0)

  int32_t frameRate_ = 0;
  float delta_ = 0.0f;
  float elapsedTime_ = 0.0f;
  bool lowFPS_ = false;

  bool highResolution_ = false;
  int64_t counterFrequency_ = 1000;
  int64_t lastTick_ = 0;
  int64_t now_ = 0;
  int64_t secondStart_ = 0;
  int32_t frameCount_ = 0;
  int32_t slowTicks_ = 0;
  int32_t ticksPerTarget_ = 0;
  int32_t ticksPerMin_ = 0;
  int32_t ticksPerMax_ = 0;
  int32_t timerInterval_ = 0;

  // The millisecond clock wraps every 49.7 days; we carry the wraps so the
  // readings keep rising and a wrap never freezes the timer.
  uint32_t lastMilliseconds_ = 0;
  int64_t millisecondEpoch_ = 0;
};
