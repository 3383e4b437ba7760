#pragma once
// Checks submitted games by playing them again: a bounded queue and a few
// workers, each running qorvane-replay-check as a child process with limits on
// its CPU time and memory, so that no replay can crash, stall or starve the
// server. The verdict goes into the score file.
#include <condition_variable>
#include <cstdint>
#include <deque>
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
  size_t MaxQueued = 64;
};

class TReplayChecker {
 public:
  TReplayChecker(const TCheckerOptions& options, TScoreStore& store, std::FILE* log);
  ~TReplayChecker();  // finishes the checks under way, drops the queued ones
  TReplayChecker(const TReplayChecker&) = delete;
  TReplayChecker& operator=(const TReplayChecker&) = delete;

  // Queues the score's replay; false when the queue is full (the score stays
  // unchecked).
  bool Queue(int64_t id, int32_t score, const std::string& replay);
  // Waits until nothing is queued or being checked (tests).
  void Drain();

 private:
  struct TJob {
    int64_t Id;
    int32_t Score;
    std::string Replay;
  };
  void Work();
  TCheck Check(const TJob& job, std::string* line);

  TCheckerOptions options_;
  TScoreStore& store_;
  std::FILE* log_;
  std::mutex mutex_;
  std::condition_variable ready_, idle_;
  std::deque<TJob> jobs_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
