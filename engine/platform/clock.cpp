/*
 * Serves the engine's clock from SDL's performance counter and tick count through one
 * function-local static instance.
 */
#include "engine/platform/clock.h"

#include <SDL.h>

namespace platform {

namespace {
class SdlClock : public Clock {
 public:
  bool HighResolution() const override { return true; }
  int64_t Frequency() const override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
  int64_t Now() const override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
  // Truncating SDL's 64-bit tick count gives the 32-bit wrap the interface describes.
  uint32_t Milliseconds() const override { return static_cast<uint32_t>(SDL_GetTicks64()); }
};
}  // namespace

Clock& SystemClock() {
  static SdlClock clock;
  return clock;
}

}  // namespace platform
