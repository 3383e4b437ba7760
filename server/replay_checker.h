#pragma once
// Checks submitted games by playing them again: a few workers, each taking
// the next recording from the store's check queue under a lease and running
// qorvane-replay-check on it as a child process (checker_process.h). The
// queue lives in the store, so a full moment only delays a check, a stop or
// a crash loses none, and any number of processes may work one queue.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/score_store.h"

struct TCheckerOptions {
  std::string Checker;   // the qorvane-replay-check binary
  std::string DataDir;   // the folder with Data/data.oil
  int Workers = 2;
  int SecondsPerReplay = 120;  // CPU seconds; the wall clock gets twice that
  int LeaseSeconds = 30;       // a job whose worker stopped renewing it is taken again after this
  // The workers' scratch folders are made in it (check-1, check-2, ...);
  // what an earlier run left there is removed at start.
  std::string ScratchDir;
};

class TReplayChecker {
 public:
  TReplayChecker(const TCheckerOptions& options, TScoreStore& store, std::FILE* log);
  // Stops: checks under way are abandoned and go back to the queue.
  ~TReplayChecker();
  TReplayChecker(const TReplayChecker&) = delete;
  TReplayChecker& operator=(const TReplayChecker&) = delete;

  // A recording was queued: an idle worker looks at once instead of at its
  // next round.
  void Wake();
  // Abandons the checks under way (their jobs go back to the queue) and
  // waits for the workers; also done by the destructor.
  void Stop();

  // How long a recording that could not be checked waits before its next
  // attempt: doubling from two seconds up to ten minutes.
  static int64_t RetryDelayMs(int attempts);

 private:
  void Work(int index);
  void Log(const std::string& line);

  TCheckerOptions options_;
  TScoreStore& store_;
  std::FILE* log_;
  std::string workerPrefix_;
  std::mutex mutex_;
  std::condition_variable wake_;
  uint64_t wakes_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
};
