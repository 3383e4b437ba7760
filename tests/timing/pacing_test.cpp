// The loop's pacing with presents that wait for the display: the loop runs
// the ticks that are due, then presents once. Here the "present" moves a
// manual clock on by one 60 Hz refresh, as a driver that holds every present
// to the display would.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"
#include "engine/timing/tide_timer.h"

namespace {

constexpr int64_t kFrequency = 1000000;

struct PacedLoop {
  platform::ManualAppLoop loop;
  platform::ManualClock clock{kFrequency};
  TTideTimer timer{loop, clock};
  int ticks = 0;

  explicit PacedLoop(int catchUp) {
    timer.SetMinFPS(10);
    timer.SetMaxFPS(120);
    timer.SetCatchUp(catchUp);
    timer.OnTimer = [this](TTideTimer&) { ++ticks; };
    timer.SetEnabled(true);
  }

  // One pass of the real loop: due ticks, one present of `presentSeconds`,
  // then a sleep until the next tick is due, overslept by `oversleep`.
  void Pass(double presentSeconds, double oversleep = 0.0) {
    platform::RunDueTicks(loop, 4);
    clock.AdvanceSeconds(presentSeconds);
    const double wait = timer.SecondsUntilDue();
    if (wait > 0) clock.AdvanceSeconds(wait + oversleep);
  }

  // Ticks a second over `seconds` of passes.
  double Rate(double seconds, double presentSeconds, double oversleep = 0.0) {
    const int64_t start = clock.Now();
    const int before = ticks;
    while (clock.Now() - start < int64_t(seconds * kFrequency)) Pass(presentSeconds, oversleep);
    return (ticks - before) / (double(clock.Now() - start) / kFrequency);
  }
};

TEST(Pacing, PresentsHeldToSixtyHertzKeepOneHundredTwentyTicks) {
  // Ticking from the last tick (the classic timer), each tick waits for its
  // present: half speed.
  PacedLoop classic(0);
  EXPECT_NEAR(classic.Rate(10.0, 1.0 / 60), 60.0, 1.0);
  // Keeping the beat, two ticks run per present.
  PacedLoop paced(3);
  EXPECT_NEAR(paced.Rate(10.0, 1.0 / 60), 120.0, 0.2);
  // A present that costs nothing changes nothing.
  PacedLoop fast(3);
  EXPECT_NEAR(fast.Rate(10.0, 0.0), 120.0, 0.2);
}

TEST(Pacing, LateWakeUpsAreNotLost) {
  // Every sleep overruns by 90 microseconds: the classic timer loses it each
  // tick, the paced one lets the next tick come that much sooner.
  PacedLoop classic(0);
  EXPECT_LT(classic.Rate(10.0, 0.0, 0.00009), 118.8);
  PacedLoop paced(3);
  EXPECT_NEAR(paced.Rate(10.0, 0.0, 0.00009), 120.0, 0.2);
}

TEST(Pacing, LongStallIsNotCaughtUp) {
  PacedLoop paced(3);
  paced.Rate(1.0, 0.0);
  const int before = paced.ticks;
  paced.clock.AdvanceSeconds(2.0);  // the machine stalls for two seconds
  EXPECT_EQ(platform::RunDueTicks(paced.loop, 100), 4);  // one due tick and three to catch up
  EXPECT_EQ(paced.ticks - before, 4);
  EXPECT_GT(paced.timer.SecondsUntilDue(), 0.0);  // the rest of the stall is dropped
  EXPECT_NEAR(paced.Rate(10.0, 1.0 / 60), 120.0, 0.3);
}

TEST(Pacing, TicksPerPresentAreBounded) {
  PacedLoop paced(10);
  paced.clock.AdvanceSeconds(1.0);
  EXPECT_EQ(platform::RunDueTicks(paced.loop, 4), 4);
}

}  // namespace
