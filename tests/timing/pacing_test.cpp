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
  int drawn = 0;  // ticks whose frame the loop shows

  explicit PacedLoop(int catchUp) {
    timer.SetMinFPS(10);
    timer.SetMaxFPS(120);
    timer.SetCatchUp(catchUp);
    timer.OnTimer = [this](TTideTimer&) {
      ++ticks;
      if (loop.FrameShown()) ++drawn;
    };
    timer.SetEnabled(true);
  }

  // A pass whose present waits for the next refresh of an `hz` display and
  // returns `late` seconds after it (the sleep's overrun, the swap).
  void HeldPass(double hz, double late) {
    platform::RunDueTicks(loop, 4);
    const int64_t period = int64_t(kFrequency / hz);
    const int64_t next = (clock.Now() / period + 1) * period;
    clock.AdvanceSeconds(double(next - clock.Now()) / kFrequency + late);
    const double wait = timer.SecondsUntilDue();
    if (wait > 0) clock.AdvanceSeconds(wait);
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

TEST(Pacing, OnlyTheLastTickOfAPassIsDrawn) {
  PacedLoop paced(3);
  paced.clock.AdvanceSeconds(1.0 / 40);  // three ticks due
  EXPECT_EQ(platform::RunDueTicks(paced.loop, 4), 3);
  EXPECT_EQ(paced.ticks, 3);
  EXPECT_EQ(paced.drawn, 1);
  EXPECT_TRUE(paced.loop.FrameShown());  // outside a pass every frame is shown
  // Held to 60 Hz, every second tick is drawn; none is lost.
  const double rate = paced.Rate(10.0, 1.0 / 60);
  EXPECT_NEAR(rate, 120.0, 0.2);
  EXPECT_NEAR(double(paced.drawn) / paced.ticks, 0.5, 0.01);
}

TEST(Pacing, PresentsHeldToThirtyHertzKeepOneHundredTwentyTicks) {
  // Four ticks a present, the last drawn; a present that comes back a little
  // late now and then loses no tick.
  PacedLoop paced(4);
  const int64_t start = paced.clock.Now();
  uint32_t jitter = 12345;
  for (int i = 0; i < 300; ++i) {
    jitter = jitter * 1103515245u + 12345u;
    paced.HeldPass(30.0, double(jitter >> 16 & 1023) * 1e-6);  // 0 to 1 ms late
  }
  const double seconds = double(paced.clock.Now() - start) / kFrequency;
  EXPECT_NEAR(paced.ticks / seconds, 120.0, 1.0);
  EXPECT_NEAR(paced.drawn / seconds, 30.0, 1.0);
}

}  // namespace
