#include "engine/timing/tide_timer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/platform/dialogs.h"

TTideTimer::TTideTimer(platform::AppLoop& loop, platform::Clock& clock) : loop_(loop), clock_(clock) {
  // Without a high-resolution counter we count milliseconds.
  highResolution_ = clock_.HighResolution() && clock_.Frequency() > 0;
  counterFrequency_ = highResolution_ ? clock_.Frequency() : 1000;
  if (!highResolution_) lastMilliseconds_ = clock_.Milliseconds();

  SetMinFPS(10);
  SetMaxFPS(120);
  SetFPSWarningFrames(10);
  chainedIdle_ = loop_.GetIdleHandler();
}

TTideTimer::~TTideTimer() {
  loop_.KillTimer(this, kLossyTimerId);
  loop_.ClearIdleHandler();
}

void TTideTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (enabled_) {
    // Each start measures the first interval and the first FPS window from now.
    lastTick_ = ReadClock();
    secondStart_ = lastTick_;
    nextDue_ = lastTick_ + ticksPerMax_;
    frameCount_ = 0;
    frameRate_ = 0;
  }
  Rearm();
}

void TTideTimer::SetTargetFPS(int32_t value) {
  if (value == targetFPS_) return;
  targetFPS_ = value;
  if (value > 0) {
    ticksPerTarget_ = TicksPer(value);
    // A window timer needs a period of at least one millisecond.
    timerInterval_ = std::max<int32_t>(1, 1000 / value);
  }
  Rearm();
}

void TTideTimer::SetMinFPS(int32_t value) {
  if (value == minFPS_) return;
  minFPS_ = value;
  if (value > 0) ticksPerMin_ = TicksPer(value);
}

void TTideTimer::SetMaxFPS(int32_t value) {
  if (value == maxFPS_) return;
  maxFPS_ = value;
  // A negative rate keeps the last positive limit; only 0 switches it off.
  if (value > 0) ticksPerMax_ = TicksPer(value);
}

void TTideTimer::SetFPSWarningFrames(int32_t value) {
  if (value == fpsWarningFrames_) return;
  fpsWarningFrames_ = value;
  slowTicks_ = 0;
  lowFPS_ = false;
}

void TTideTimer::SetLossyMode(bool value) {
  lossyMode_ = value;
  Rearm();
}

// The loop has one idle slot: taking it pushes out any other timer, and
// letting it go empties it even when another timer had taken it since.
void TTideTimer::Rearm() {
  loop_.KillTimer(this, kLossyTimerId);
  if (lossyMode_) {
    if (targetFPS_ > 0 && enabled_ && OnTimer) {
      loop_.StartTimer(this, kLossyTimerId, timerInterval_, [this] { OnWindowTimer(); });
    }
    loop_.ClearIdleHandler();
  } else if (enabled_ && OnTimer) {
    loop_.SetIdleHandler(this);
  } else {
    loop_.ClearIdleHandler();
  }
}

void TTideTimer::Tick(bool& done) {
  if (!enabled_) return;
  // Ask to be called again as soon as the queue is empty; the loop uses
  // SecondsUntilDue to decide how long that may be.
  done = false;
  now_ = ReadClock();

  // The FPS window restarts at the reading, not exactly one second later.
  if (now_ - secondStart_ >= counterFrequency_) {
    frameRate_ = frameCount_;
    frameCount_ = 0;
    secondStart_ = now_;
  }

  const int64_t interval = now_ - lastTick_;
  if (lossyMode_) {
    // Every window-timer message is a tick: no clamp, no limit.
    FireTimer(interval, ticksPerTarget_);
  } else {
    int64_t measured = interval;
    if (minFPS_ > 0 && interval > ticksPerMin_) {
      measured = ticksPerMin_;
      ++slowTicks_;
      if (slowTicks_ >= fpsWarningFrames_) {
        // The count stays just below the threshold, so each further slow tick keeps the warning.
        lowFPS_ = true;
        --slowTicks_;
      }
    } else {
      lowFPS_ = false;
      slowTicks_ = 0;
    }

    // Whether a tick is due is decided on the real interval; the clamp only
    // caps what the handler is told. While MinFPS is the slowest of the three
    // rates this is the same either way; otherwise a clamped interval could
    // fall short of one target frame and the timer would never fire again.
    const bool tooSoon = KeepsBeat() ? now_ < nextDue_ : maxFPS_ != 0 && interval < ticksPerMax_;
    if (!tooSoon) {
      if (targetFPS_ <= 0) {
        FireTimer(measured, counterFrequency_);
      } else if (interval >= ticksPerTarget_) {
        FireTimer(measured, ticksPerTarget_);
      }
    }
  }

  if (chainedIdle_ != nullptr && chainedIdle_ != this) chainedIdle_->Idle(done);
}

// Reports the interval and calls the handler. If the handler throws, the tick
// does not count: LastTick and FrameCount stay as they were.
void TTideTimer::FireTimer(int64_t interval, int64_t ticksPerUnit) {
  const long double ticks = static_cast<long double>(interval);
  delta_ = static_cast<float>(ticks / static_cast<long double>(std::max<int64_t>(ticksPerUnit, 1)));
  elapsedTime_ = static_cast<float>(ticks / static_cast<long double>(counterFrequency_));
  if (OnTimer) OnTimer(*this);
  lastTick_ = now_;
  ++frameCount_;
  if (KeepsBeat()) {
    // The next tick is one beat after this one was due, but never more than
    // CatchUp beats in the past: older time is dropped.
    nextDue_ = std::max(nextDue_ + ticksPerMax_, now_ - int64_t(catchUp_ - 1) * ticksPerMax_);
  }
}

void TTideTimer::Idle(bool& done) {
  try {
    Tick(done);
  } catch (const std::exception& e) {
    platform::HandleException(e);
  } catch (...) {
    platform::HandleException(std::runtime_error("Unknown exception in frame timer"));
  }
}

void TTideTimer::OnWindowTimer() {
  bool done = true;
  Idle(done);
}

double TTideTimer::SecondsUntilDue() const {
  if (!enabled_) return -1.0;
  double due = -1.0;
  if (!lossyMode_ && OnTimer) {
    int64_t needed = 0;
    if (maxFPS_ != 0) needed = ticksPerMax_;
    if (targetFPS_ > 0) needed = std::max<int64_t>(needed, ticksPerTarget_);
    const int64_t waited = PeekClock() - lastTick_;
    if (KeepsBeat()) {
      const int64_t left = nextDue_ - PeekClock();
      due = left <= 0 ? 0.0 : static_cast<double>(left) / static_cast<double>(counterFrequency_);
    } else {
      due = waited >= needed ? 0.0
                             : static_cast<double>(needed - waited) / static_cast<double>(counterFrequency_);
    }
  }
  // The chained handler runs on every pass too: wake for whichever is due first.
  if (chainedIdle_ != nullptr && chainedIdle_ != this) {
    const double chained = chainedIdle_->SecondsUntilDue();
    if (chained >= 0.0 && (due < 0.0 || chained < due)) due = chained;
  }
  return due;
}

// The ticks that Tick would fire, called again and again now: while keeping
// the beat, every beat passed, but no more than CatchUp behind after the
// first; otherwise one, when its interval has passed.
int TTideTimer::TicksDue() const {
  if (!enabled_ || lossyMode_ || !OnTimer) return 0;
  const int64_t now = PeekClock();
  if (KeepsBeat()) {
    if (now < nextDue_) return 0;
    const int64_t beats = (now - nextDue_) / std::max<int64_t>(ticksPerMax_, 1) + 1;
    return static_cast<int>(std::min<int64_t>(beats, int64_t(catchUp_) + 1));
  }
  const int64_t interval = now - lastTick_;
  if (maxFPS_ != 0 && interval < ticksPerMax_) return 0;
  if (targetFPS_ > 0 && interval < ticksPerTarget_) return 0;
  return 1;
}

int64_t TTideTimer::ReadClock() {
  if (highResolution_) return clock_.Now();
  const uint32_t ms = clock_.Milliseconds();
  const int64_t now = Unwrapped(ms);
  millisecondEpoch_ = now - ms;
  lastMilliseconds_ = ms;
  return now;
}

int64_t TTideTimer::PeekClock() const {
  return highResolution_ ? clock_.Now() : Unwrapped(clock_.Milliseconds());
}

// A count below the last one read has wrapped once since.
int64_t TTideTimer::Unwrapped(uint32_t milliseconds) const {
  const int64_t epoch = milliseconds < lastMilliseconds_ ? millisecondEpoch_ + (int64_t{1} << 32) : millisecondEpoch_;
  return epoch + milliseconds;
}

// Counter ticks per frame at `fps`, kept within 32 bits and never zero so
// that no interval is ever divided by nothing.
int32_t TTideTimer::TicksPer(int32_t fps) const {
  const int64_t ticks = counterFrequency_ / fps;
  return static_cast<int32_t>(std::clamp<int64_t>(ticks, 1, std::numeric_limits<int32_t>::max()));
}
