#pragma once
// The game's main form as the server tests play it: on a recording device,
// with a loop and a clock of their own, in the folder of the game's data,
// its input from a script, tick by tick as fast as it goes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/run_harness.h"
#include "app/run_options.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"

class THeadlessGame {
 public:
  // A form that sends scores to `serverUrl` ("": the default), not yet created.
  explicit THeadlessGame(std::vector<ScriptEvent> script, const std::string& serverUrl = "");
  // Back in the folder it was started from (then the form goes).
  ~THeadlessGame();
  THeadlessGame(const THeadlessGame&) = delete;
  THeadlessGame& operator=(const THeadlessGame&) = delete;

  TForm1& Form() { return *form_; }
  // Runs ticks until a game has ended (its recording is done) or `maxTicks`
  // ticks have run, no frame drawn.
  void PlayUntilTheGameEnds(int64_t maxTicks);

 private:
  std::filesystem::path oldDir_;
  platform::ManualAppLoop loop_;
  platform::ManualClock clock_;
  RecordingWindow window_;
  std::unique_ptr<TForm1> form_;
  RunOptions run_;
  std::unique_ptr<RunHarness> harness_;
};
