#pragma once
// A game in a test's own form, driven tick by tick through the run harness by
// keys decided as it goes (the autopilot's, or the test's own), just as a
// script drives the real game; and the check that the game's recording of it
// plays back to the identical end.
#include <cstdint>
#include <functional>
#include <string>

#include "app/form.h"
#include "app/replay.h"
#include "app/run_harness.h"
#include "app/run_options.h"
#include "engine/platform/app_loop.h"

class PilotedGame {
 public:
  // `keys` gives the script lines to add at a tick, asked before that tick runs.
  PilotedGame(TForm1& form, platform::ManualAppLoop& loop, std::function<std::string(int64_t tick)> keys);
  ~PilotedGame();

  int64_t Ticks() const { return harness_.Ticks(); }
  // Every script line added so far, in the order they were added.
  const std::string& Script() const { return script_; }
  // The state as the game's recording ended; empty before.
  const std::string& EndDump() const { return endDump_; }
  // The state now, as the run harness dumps it.
  std::string Dump() const { return harness_.DumpJson(); }
  // Runs after each tick.
  std::function<void()> AfterTick;

 private:
  void Tick(const std::function<void()>& frame);

  TForm1& form_;
  std::function<std::string(int64_t)> keys_;
  RunOptions options_;
  RunHarness harness_;
  std::string script_, endDump_;
};

// The recording, written and read back as a player or the server gets it
// (and kept as tests/`keptAs` in the build folder for whoever looks into a
// failure), plays back to the end state the game had when it was recorded.
void ExpectPlaysBackToTheSameEnd(const TReplay& recorded, const std::string& endDump, const std::string& keptAs);
