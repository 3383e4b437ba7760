#pragma once
// Plays a recorded game through without a window, a sound or a clock: a
// whole main form on a device that draws nothing, driven tick by tick as fast
// as it goes. The score server checks submitted games with it.
#include <cstdint>
#include <functional>
#include <string>

#include "app/replay.h"

struct TReplayOutcome {
  bool RanToEnd = false;  // the game ended at the very tick its recording did
  int64_t Ticks = 0;
  int32_t Score = 0;
  int32_t Level = 0;
  std::string End;   // how the game played back ended ("over", "quit"); empty when it did not
  std::string Dump;  // the run harness's dump after the last tick
};

class RunHarness;
namespace platform {
class Window;
}

// How a playback is watched (the tests' way of looking at one): the window
// it draws into, which ticks' frames are drawn, and a look after each tick.
struct TReplayWatch {
  // None: a window whose device draws nothing, and no frame is drawn.
  platform::Window* Window = nullptr;
  // With a window: whether the frame of this tick (counted from 1) is drawn;
  // unset, every one is.
  std::function<bool(int64_t tick)> FrameShown;
  // After each tick, with the harness that can dump the state.
  std::function<void(int64_t tick, const RunHarness& harness)> AfterTick;
};

// The working folder must hold Data/ (the pictures: collisions are decided
// on their pixels). `keepGoing` is asked every 1024 ticks. The run stops the
// moment the game played back ends: no later input reaches the menus.
TReplayOutcome RunReplay(const TReplay& replay, const std::function<bool()>& keepGoing = {},
                         const TReplayWatch& watch = {});
