#include "engine/timing/tide_timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/platform/dialogs.h"

namespace {

constexpr int64_t kFrequency = 1000000;  // a 1 MHz counter: one tick per microsecond
constexpr int64_t kMs = kFrequency / 1000;

// Stands in for the idle handler that held the slot before the timer was made.
class CountingIdle : public platform::IdleHandler {
 public:
  void Idle(bool&) override { ++Calls; }
  double SecondsUntilDue() const override { return Due; }
  int Calls = 0;
  double Due = -1.0;
};

class TideTimerTest : public ::testing::Test {
 protected:
  // Exceptions reach the application handler, which writes them to stderr here.
  void SetUp() override { platform::SetHeadlessDialogs(true); }

  // A timer with the game's settings and a handler that counts its calls.
  std::unique_ptr<TTideTimer> MakeTimer() {
    auto timer = std::make_unique<TTideTimer>(loop, clock);
    timer->OnTimer = [this](TTideTimer&) { ++ticks; };
    return timer;
  }

  // One idle pass after `ms` milliseconds.
  void PassAfter(TTideTimer& timer, int64_t ms) {
    clock.Advance(ms * kMs);
    bool done = true;
    timer.Idle(done);
    EXPECT_FALSE(done);
  }

  platform::ManualAppLoop loop;
  platform::ManualClock clock{kFrequency};
  int ticks = 0;
};

TEST_F(TideTimerTest, StartsDisabledWithTheGameSettings) {
  CountingIdle previous;
  loop.SetIdleHandler(&previous);
  TTideTimer timer(loop, clock);

  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.TargetFPS(), 0);
  EXPECT_EQ(timer.MinFPS(), 10);
  EXPECT_EQ(timer.MaxFPS(), 120);
  EXPECT_EQ(timer.FPSWarningFrames(), 10);
  EXPECT_FALSE(timer.LossyMode());
  EXPECT_EQ(loop.GetIdleHandler(), &previous);  // creating does not take the slot
}

TEST_F(TideTimerTest, TheSingleIdleSlotIsEmptiedByAnyTimerLettingGo) {
  auto menu = MakeTimer();
  auto game = MakeTimer();

  menu->SetEnabled(true);
  EXPECT_EQ(loop.GetIdleHandler(), menu.get());
  game->SetEnabled(true);
  EXPECT_EQ(loop.GetIdleHandler(), game.get());
  menu->SetEnabled(false);
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);

  // The game's own order: the old one off first, the new one on second.
  game->SetEnabled(false);
  menu->SetEnabled(true);
  EXPECT_EQ(loop.GetIdleHandler(), menu.get());
  game->SetLossyMode(false);  // assigning lossy mode re-arms, and a disabled timer lets go
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);

  menu->SetEnabled(false);
  menu->SetEnabled(true);
  game.reset();  // destroying any timer empties the slot
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);
}

TEST_F(TideTimerTest, WithoutHandlerEnablingStaysSilentUntilReArmed) {
  TTideTimer timer(loop, clock);
  timer.SetEnabled(true);
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);

  timer.OnTimer = [this](TTideTimer&) { ++ticks; };
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);  // assigning the handler does not re-arm

  timer.SetTargetFPS(0);  // unchanged: still nothing
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);
  timer.SetTargetFPS(60);
  EXPECT_EQ(loop.GetIdleHandler(), &timer);

  timer.SetEnabled(false);
  timer.OnTimer = nullptr;
  timer.SetEnabled(true);
  timer.OnTimer = [this](TTideTimer&) { ++ticks; };
  timer.SetLossyMode(false);  // assigning lossy mode re-arms even when unchanged
  EXPECT_EQ(loop.GetIdleHandler(), &timer);
}

TEST_F(TideTimerTest, HandlerGetsTheTimerAsSender) {
  TTideTimer timer(loop, clock);
  TTideTimer* sender = nullptr;
  timer.OnTimer = [&sender](TTideTimer& s) { sender = &s; };
  timer.SetEnabled(true);
  PassAfter(timer, 10);
  EXPECT_EQ(sender, &timer);
}

TEST_F(TideTimerTest, StallIsClampedAndItsTimeDropped) {
  auto timer = MakeTimer();
  clock.Set(5 * kFrequency);
  timer->SetEnabled(true);

  PassAfter(*timer, 3000);  // measured from enabling, capped at 1/MinFPS
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(timer->Delta(), 0.1f);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 0.1f);
  EXPECT_FALSE(timer->LowFPS());  // one slow tick is no warning

  PassAfter(*timer, 10);  // measured from the present, not from a catch-up point
  EXPECT_EQ(ticks, 2);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 0.01f);
}

TEST_F(TideTimerTest, ConsecutiveClampedTicksRaiseLowFPSUntilAFastOne) {
  auto timer = MakeTimer();
  timer->SetEnabled(true);
  for (int i = 1; i <= 9; ++i) {
    PassAfter(*timer, 150);
    ASSERT_FALSE(timer->LowFPS()) << "slow tick " << i;
  }
  for (int i = 10; i <= 30; ++i) {  // the tenth warns, and every further slow one keeps it
    PassAfter(*timer, 150);
    ASSERT_TRUE(timer->LowFPS()) << "slow tick " << i;
  }

  // Exactly 1/MinFPS is not clamped: the warning goes and the count restarts.
  PassAfter(*timer, 100);
  EXPECT_FALSE(timer->LowFPS());
  for (int i = 1; i <= 9; ++i) PassAfter(*timer, 150);
  EXPECT_FALSE(timer->LowFPS());
  PassAfter(*timer, 150);
  EXPECT_TRUE(timer->LowFPS());
  EXPECT_EQ(ticks, 41);
}

TEST_F(TideTimerTest, SetFPSWarningFramesResetsOnlyOnChange) {
  auto timer = MakeTimer();
  timer->SetEnabled(true);
  for (int i = 0; i < 3; ++i) PassAfter(*timer, 200);

  timer->SetFPSWarningFrames(10);  // unchanged: the three slow ticks still count
  for (int i = 0; i < 6; ++i) PassAfter(*timer, 200);
  EXPECT_FALSE(timer->LowFPS());
  PassAfter(*timer, 200);
  EXPECT_TRUE(timer->LowFPS());

  timer->SetFPSWarningFrames(3);  // changed: the warning goes and the count restarts
  EXPECT_FALSE(timer->LowFPS());
  for (int i = 0; i < 2; ++i) PassAfter(*timer, 200);
  EXPECT_FALSE(timer->LowFPS());
  PassAfter(*timer, 200);
  EXPECT_TRUE(timer->LowFPS());
  timer->SetFPSWarningFrames(4);
  EXPECT_FALSE(timer->LowFPS());
}

TEST_F(TideTimerTest, MaxFPSSkipsTooEarlyPassesButStillChains) {
  CountingIdle previous;
  loop.SetIdleHandler(&previous);
  auto timer = MakeTimer();
  timer->SetEnabled(true);

  PassAfter(*timer, 10);
  EXPECT_EQ(ticks, 1);

  PassAfter(*timer, 5);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(previous.Calls, 2);

  PassAfter(*timer, 4);  // 9 ms since the last tick: past 1/120 s
  EXPECT_EQ(ticks, 2);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 0.009f);  // the skipped pass did not restart the interval
}

TEST_F(TideTimerTest, MaxFPSZeroLiftsTheLimitAndNegativeKeepsTheLast) {
  struct Case {
    int32_t maxFPS;
    int64_t gapMicros;
    bool fires;
  };
  const Case cases[] = {
      {120, 8332, false}, {120, 8333, true}, {0, 1, true},
      {-5, 8332, false},  {-5, 8333, true},  {60, 16665, false}, {60, 16666, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxFPS);
    ticks = 0;
    auto timer = MakeTimer();
    timer->SetMaxFPS(c.maxFPS);
    timer->SetEnabled(true);
    clock.Advance(c.gapMicros);
    bool done = true;
    timer->Idle(done);
    EXPECT_EQ(ticks, c.fires ? 1 : 0);
  }
}

TEST_F(TideTimerTest, TargetFPSWaitsForAWholeFrameAndMeasuresInFrames) {
  auto timer = MakeTimer();
  timer->SetTargetFPS(50);
  timer->SetEnabled(true);

  PassAfter(*timer, 19);
  EXPECT_EQ(ticks, 0);
  PassAfter(*timer, 11);
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(timer->Delta(), 1.5f);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 0.03f);

  PassAfter(*timer, 500);  // clamped to 1/MinFPS = five target frames
  EXPECT_FLOAT_EQ(timer->Delta(), 5.0f);

  timer->SetTargetFPS(-1);  // Delta in seconds again
  PassAfter(*timer, 10);
  EXPECT_FLOAT_EQ(timer->Delta(), 0.01f);
}

TEST_F(TideTimerTest, MinFPSAboveTargetStillFiresOnSlowFrames) {
  // Once a whole target frame has really passed the timer fires, with the
  // capped Delta, instead of falling silent for good.
  auto timer = MakeTimer();
  timer->SetTargetFPS(5);
  timer->SetMinFPS(20);
  timer->SetEnabled(true);

  PassAfter(*timer, 100);
  EXPECT_EQ(ticks, 0);
  PassAfter(*timer, 150);
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(timer->Delta(), 0.25f);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 0.05f);
}

TEST_F(TideTimerTest, FrameRateCountsTheLastClosedWindow) {
  auto timer = MakeTimer();
  timer->SetEnabled(true);
  for (int i = 1; i < 100; ++i) {
    PassAfter(*timer, 10);
    ASSERT_EQ(timer->FrameRate(), 0) << "pass " << i;
  }
  PassAfter(*timer, 10);  // one second after enabling: the window closes first
  EXPECT_EQ(timer->FrameRate(), 99);

  PassAfter(*timer, 1500);  // the tick that closed the window counts in the next one
  EXPECT_EQ(timer->FrameRate(), 1);

  // The new window started at that late reading, not one second after the last.
  for (int i = 1; i < 100; ++i) PassAfter(*timer, 10);
  EXPECT_EQ(timer->FrameRate(), 1);
  PassAfter(*timer, 10);
  EXPECT_EQ(timer->FrameRate(), 100);

  // Enabling again forgets the rate and the ticks counted so far.
  for (int i = 0; i < 50; ++i) PassAfter(*timer, 10);
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  EXPECT_EQ(timer->FrameRate(), 0);
  for (int i = 0; i < 100; ++i) PassAfter(*timer, 10);
  EXPECT_EQ(timer->FrameRate(), 99);
}

TEST_F(TideTimerTest, EnablingRestartsTheInterval) {
  auto timer = MakeTimer();
  timer->SetEnabled(true);
  PassAfter(*timer, 10);
  timer->SetEnabled(false);
  clock.Advance(2 * kFrequency);
  timer->SetEnabled(true);
  PassAfter(*timer, 20);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 0.02f);
  EXPECT_FALSE(timer->LowFPS());
}

TEST_F(TideTimerTest, DisabledTimerDoesNothingNotEvenTheChain) {
  CountingIdle previous;
  loop.SetIdleHandler(&previous);
  auto timer = MakeTimer();
  clock.Advance(kFrequency);
  bool done = true;
  timer->Idle(done);
  EXPECT_TRUE(done);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(previous.Calls, 0);
}

TEST_F(TideTimerTest, HandlerExceptionIsReportedAndTheTickDoesNotCount) {
  CountingIdle previous;
  loop.SetIdleHandler(&previous);
  TTideTimer timer(loop, clock);
  bool fail = true;
  timer.OnTimer = [&](TTideTimer&) {
    ++ticks;
    if (fail) throw std::runtime_error("boom");
  };
  timer.SetEnabled(true);

  ::testing::internal::CaptureStderr();
  PassAfter(timer, 20);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("boom"));
  EXPECT_EQ(previous.Calls, 0);  // the exception left the pass

  fail = false;
  PassAfter(timer, 10);  // ticking goes on, measured from the last counted tick
  EXPECT_EQ(ticks, 2);
  EXPECT_FLOAT_EQ(timer.ElapsedTime(), 0.03f);
  EXPECT_EQ(previous.Calls, 1);

  // Only the ticks that ended well count towards the rate.
  for (int i = 0; i < 96; ++i) PassAfter(timer, 10);
  EXPECT_EQ(timer.FrameRate(), 0);
  PassAfter(timer, 10);  // one second after enabling
  EXPECT_EQ(timer.FrameRate(), 97);
}

TEST_F(TideTimerTest, LossyModeWithoutTargetNeverTicks) {
  auto timer = MakeTimer();
  timer->SetLossyMode(true);
  timer->SetEnabled(true);
  EXPECT_EQ(loop.FindTimer(timer.get(), TTideTimer::kLossyTimerId), nullptr);
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);
  EXPECT_LT(timer->SecondsUntilDue(), 0.0);
}

TEST_F(TideTimerTest, LossyModeTicksOnEveryWindowTimerMessage) {
  CountingIdle previous;
  loop.SetIdleHandler(&previous);
  auto timer = MakeTimer();
  timer->SetTargetFPS(40);
  timer->SetEnabled(true);
  EXPECT_EQ(loop.GetIdleHandler(), timer.get());

  timer->SetLossyMode(true);
  EXPECT_EQ(loop.GetIdleHandler(), nullptr);
  const auto* windowTimer = loop.FindTimer(timer.get(), TTideTimer::kLossyTimerId);
  ASSERT_NE(windowTimer, nullptr);
  EXPECT_EQ(windowTimer->PeriodMs, 25);

  clock.Advance(3 * kFrequency);  // neither clamped
  loop.Fire(timer.get(), TTideTimer::kLossyTimerId);
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(timer->Delta(), 120.0f);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 3.0f);
  EXPECT_FALSE(timer->LowFPS());
  EXPECT_EQ(previous.Calls, 1);  // the timer message chains too

  clock.Advance(1 * kMs);  // nor limited
  loop.Fire(timer.get(), TTideTimer::kLossyTimerId);
  EXPECT_EQ(ticks, 2);
  EXPECT_FLOAT_EQ(timer->Delta(), 0.04f);

  timer->SetTargetFPS(100);  // a new period
  EXPECT_EQ(loop.FindTimer(timer.get(), TTideTimer::kLossyTimerId)->PeriodMs, 10);
  timer->SetEnabled(false);
  EXPECT_EQ(loop.FindTimer(timer.get(), TTideTimer::kLossyTimerId), nullptr);
}

TEST_F(TideTimerTest, LossyHandlerExceptionIsReported) {
  auto timer = MakeTimer();
  timer->OnTimer = [](TTideTimer&) { throw std::runtime_error("lossy boom"); };
  timer->SetTargetFPS(40);
  timer->SetLossyMode(true);
  timer->SetEnabled(true);
  clock.Advance(25 * kMs);
  ::testing::internal::CaptureStderr();
  loop.Fire(timer.get(), TTideTimer::kLossyTimerId);  // must not escape the message dispatch
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("lossy boom"));

  timer->OnTimer = [this](TTideTimer&) { ++ticks; };
  clock.Advance(25 * kMs);
  loop.Fire(timer.get(), TTideTimer::kLossyTimerId);
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(timer->ElapsedTime(), 0.05f);  // the failed tick did not count
}

TEST_F(TideTimerTest, SecondsUntilDueFollowsTheFiringRules) {
  auto timer = MakeTimer();
  EXPECT_LT(timer->SecondsUntilDue(), 0.0);  // disabled

  timer->SetEnabled(true);
  EXPECT_NEAR(timer->SecondsUntilDue(), 8333e-6, 1e-12);
  clock.Advance(5 * kMs);
  EXPECT_NEAR(timer->SecondsUntilDue(), 3333e-6, 1e-12);
  clock.Advance(5 * kMs);
  EXPECT_EQ(timer->SecondsUntilDue(), 0.0);

  timer->SetTargetFPS(50);  // the later of the two limits wins
  EXPECT_NEAR(timer->SecondsUntilDue(), 0.01, 1e-12);
  timer->SetTargetFPS(0);
  timer->SetMaxFPS(0);
  clock.Set(0);  // back to the moment it was enabled
  EXPECT_EQ(timer->SecondsUntilDue(), 0.0);  // no limit at all: due at once

  timer->OnTimer = nullptr;
  EXPECT_LT(timer->SecondsUntilDue(), 0.0);
}

TEST_F(TideTimerTest, SecondsUntilDueWakesForTheChainedHandler) {
  CountingIdle previous;
  previous.Due = 0.001;
  loop.SetIdleHandler(&previous);
  auto timer = MakeTimer();
  timer->SetEnabled(true);
  EXPECT_DOUBLE_EQ(timer->SecondsUntilDue(), 0.001);
  previous.Due = -1.0;
  EXPECT_NEAR(timer->SecondsUntilDue(), 8333e-6, 1e-12);
}

TEST(TideTimerMillisecondClock, CountsMillisecondsAndSurvivesTheWrap) {
  platform::ManualAppLoop loop;
  platform::ManualClock clock(1000, false);
  clock.Set((int64_t{1} << 32) - 5);  // five milliseconds before the 32-bit count wraps
  TTideTimer timer(loop, clock);
  int ticks = 0;
  timer.OnTimer = [&ticks](TTideTimer&) { ++ticks; };
  timer.SetEnabled(true);
  bool done = true;

  clock.Advance(3);
  EXPECT_NEAR(timer.SecondsUntilDue(), 0.005, 1e-12);  // 1/120 s in whole milliseconds: 8
  clock.Advance(4);  // past the wrap, before any tick has read the clock
  EXPECT_NEAR(timer.SecondsUntilDue(), 0.001, 1e-12);
  timer.Idle(done);
  EXPECT_EQ(ticks, 0);
  clock.Advance(3);
  timer.Idle(done);
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(timer.ElapsedTime(), 0.01f);
  EXPECT_NEAR(timer.SecondsUntilDue(), 0.008, 1e-12);

  clock.Advance(500);  // a stall is capped at 1/MinFPS
  timer.Idle(done);
  EXPECT_EQ(ticks, 2);
  EXPECT_FLOAT_EQ(timer.ElapsedTime(), 0.1f);
  clock.Advance(7);
  timer.Idle(done);
  EXPECT_EQ(ticks, 2);
  clock.Advance(1);
  timer.Idle(done);
  EXPECT_EQ(ticks, 3);
}

TEST(TideTimerMillisecondClock, RatesAboveTheClockKeepWholeTicks) {
  platform::ManualAppLoop loop;
  platform::ManualClock clock(1000, false);
  TTideTimer timer(loop, clock);
  int ticks = 0;
  timer.OnTimer = [&ticks](TTideTimer&) { ++ticks; };
  timer.SetTargetFPS(2000);
  timer.SetMaxFPS(0);
  timer.SetEnabled(true);
  bool done = true;
  timer.Idle(done);
  EXPECT_EQ(ticks, 0);  // no time has passed: never a tick on nothing
  clock.Advance(1);
  timer.Idle(done);
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(timer.Delta(), 1.0f);  // one clock step is one target frame

  timer.SetLossyMode(true);  // and the window timer waits one millisecond
  ASSERT_NE(loop.FindTimer(&timer, TTideTimer::kLossyTimerId), nullptr);
  EXPECT_EQ(loop.FindTimer(&timer, TTideTimer::kLossyTimerId)->PeriodMs, 1);
}

}  // namespace
