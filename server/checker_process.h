#pragma once
// One run of qorvane-replay-check as a child process: limits on its CPU time,
// wall clock and memory, a scratch folder of its own as its TMPDIR and
// working folder, its own process group, and death with the thread that
// started it (so a killed server leaves no checker behind).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct TCheckerRunOptions {
  std::string Checker;   // the qorvane-replay-check binary
  std::string DataDir;   // the folder with Data/data.oil
  int CpuSeconds = 120;  // the wall clock gets twice that, and five seconds
  std::string Scratch;   // emptied before the run; the recording is written into it
};

enum class TCheckerOutcome {
  Verified,     // exit 0
  Mismatch,     // exit 1: played out to another end
  Refused,      // exit 2, or a recording that ran out of time or crashed its checker
  CouldNotRun,  // exit 3, no program, no folder, no process: try again later
  Abandoned,    // stopped from outside (the server stops, the lease was lost)
};

struct TCheckerResult {
  TCheckerOutcome Outcome = TCheckerOutcome::CouldNotRun;
  std::string Line;    // the checker's line, or what happened instead
  std::string Reason;  // the part of it that says why (for the pages)
};

// Runs the check. `keepGoing` is asked about ten times a second while the
// child runs; when it says no, the child's group is killed and the outcome
// is Abandoned.
TCheckerResult RunChecker(const TCheckerRunOptions& options, int32_t score, const std::string& recording,
                          const std::function<bool()>& keepGoing);

// Seconds on the wall clock a check may take.
inline int CheckerWallSeconds(int cpuSeconds) { return 2 * cpuSeconds + 5; }
