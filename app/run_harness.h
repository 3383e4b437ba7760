#pragma once
// The run harness: counts ticks, feeds scripted input before its tick, and
// writes screenshots and state dumps after theirs.
#include <functional>
#include <string>

#include "app/run_options.h"

class TForm1;

class RunHarness {
 public:
  RunHarness(const RunOptions& options, TForm1& form,
             std::function<void(const platform::Message&)> deliver, std::function<void()> quit);

  // Runs one timer call: input first, the frame, then the outputs of this tick.
  void Tick(const std::function<void()>& frame);
  int64_t Ticks() const { return tick_; }
  // False when a screenshot or dump could not be written.
  bool Ok() const { return ok_; }

  // The game state as one JSON object.
  std::string DumpJson() const;

 private:
  void Screenshot(const std::string& path);

  const RunOptions& options_;
  TForm1& form_;
  std::function<void(const platform::Message&)> deliver_;
  std::function<void()> quit_;
  int64_t tick_ = 0;
  size_t nextEvent_ = 0;
  bool ok_ = true;
};
