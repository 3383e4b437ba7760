#pragma once
// The clock the engine reads: a high-resolution counter with its frequency.
#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // False when only a millisecond clock exists; Frequency() is then 1000.
  virtual bool HighResolution() const = 0;
  virtual int64_t Frequency() const = 0;
  virtual int64_t Now() const = 0;
  // The millisecond clock (wraps like a 32-bit tick count).
  virtual uint32_t Milliseconds() const = 0;
};

// The real clock of the machine.
Clock& SystemClock();

// A clock that only moves when told to: tests and the reproducible --fast runs.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t frequency = 1000000, bool highResolution = true)
      : frequency_(frequency), highResolution_(highResolution) {}
  bool HighResolution() const override { return highResolution_; }
  int64_t Frequency() const override { return frequency_; }
  int64_t Now() const override { return now_; }
  uint32_t Milliseconds() const override { return static_cast<uint32_t>(now_ * 1000 / frequency_); }
  void Set(int64_t ticks) { now_ = ticks; }
  void Advance(int64_t ticks) { now_ += ticks; }
  void AdvanceSeconds(double s) { now_ += static_cast<int64_t>(s * static_cast<double>(frequency_)); }

 private:
  int64_t frequency_;
  bool highResolution_;
  int64_t now_ = 0;
};

}  // namespace platform
