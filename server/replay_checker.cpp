/*
 * Runs the configured number of worker threads, each looping: take a due job from the store under
 * a lease named host:pid:index, run the checker child on it while renewing the lease, then give
 * the verdict to the store or return the job. Wake and Stop share mutex_ and the wakes_ counter
 * with the workers' waits. stopping_ is atomic and is read without the lock in the loop and in the
 * renewal callback. The constructor removes leftover check- folders before any worker starts, so
 * each worker's check-N folder is new.
 */
#include "server/replay_checker.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "server/checker_process.h"
#include "server/log_text.h"

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Host and process: a lease names the worker holding it, whichever machine it runs on.
std::string WorkerPrefix() {
  char host[256] = "";
  // One byte is held back, so the zero the array was filled with stays at its end.
  gethostname(host, sizeof host - 1);
  return std::string(host) + ":" + std::to_string(getpid()) + ":";
}

}  // namespace

TReplayChecker::TReplayChecker(const TCheckerOptions& options, TScoreStore& store, std::FILE* log)
    : options_(options), store_(store), log_(log), workerPrefix_(WorkerPrefix()) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(options_.ScratchDir, ec);
  // What checks of an earlier run (a killed server) left behind.
  for (fs::directory_iterator it(options_.ScratchDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind("check-", 0) == 0) fs::remove_all(it->path(), ec);
  // Workers are numbered from 1, which gives the ids and scratch folders check-1, check-2, and so
  // on.
  for (int i = 0; i < options_.Workers; ++i) workers_.emplace_back([this, i] { Work(i + 1); });
}

TReplayChecker::~TReplayChecker() { Stop(); }

void TReplayChecker::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a worker between testing its wait predicate and sleeping cannot miss
    // the notify_all.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_)
    if (t.joinable()) t.join();
}

void TReplayChecker::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A counter rather than a flag: each worker compares it with the value it read before its last
    // look at the store.
    ++wakes_;
  }
  wake_.notify_one();
}

int64_t TReplayChecker::RetryDelayMs(int attempts) {
  constexpr int64_t kFirst = 2000, kLongest = 600000;
  // Doubles from 2 s: 0 attempts give 2000, 3 give 16000 and 8 give 512000. From 9 on, the 1024000
  // of the shift is capped at 600000. The inner min keeps the shift at most 20.
  return std::min(kLongest, kFirst << std::min(attempts, 20));
}

void TReplayChecker::Log(const std::string& line) {
  if (!log_) return;
  const std::string text = line + "\n";
  std::fputs(text.c_str(), log_);
  std::fflush(log_);
}

void TReplayChecker::Work(int index) {
  const std::string worker = workerPrefix_ + std::to_string(index);
  const int64_t leaseMs = int64_t(options_.LeaseSeconds) * 1000;
  TCheckerRunOptions run;
  run.Checker = options_.Checker;
  run.DataDir = options_.DataDir;
  run.CpuSeconds = options_.SecondsPerReplay;
  run.Scratch = (std::filesystem::path(options_.ScratchDir) / ("check-" + std::to_string(index))).string();
  while (!stopping_) {
    uint64_t seen;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Read before TakeCheck, so a Wake that lands during the store call changes wakes_ and ends
      // the wait below at once.
      seen = wakes_;
    }
    TCheckJob job;
    if (!store_.TakeCheck(worker, NowMs(), leaseMs, &job)) {
      // Nothing due: look again in a second (another process may queue, a
      // retry may come due), or at once when woken.
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_ || wakes_ != seen; });
      continue;
    }
    // The lease is renewed while the check runs; a check whose lease was
    // lost (the store unreachable too long, another worker took it) is dropped.
    auto renewed = std::chrono::steady_clock::now();
    bool leaseLost = false;
    const TCheckerResult result = RunChecker(run, job.Score, job.Recording, [&] {
      if (stopping_) return false;
      const auto now = std::chrono::steady_clock::now();
      // With a 30 s lease this renews at most every 10 s, so a renewal can fail once and the lease
      // still holds. The callback returns false once stopping or once a renewal has failed.
      if (now - renewed >= std::chrono::milliseconds(leaseMs / 3)) {
        renewed = now;
        leaseLost = !store_.RenewCheck(job.ScoreId, worker, NowMs() + leaseMs);
      }
      return !leaseLost;
    });
    const std::string about = "check of score " + std::to_string(job.ScoreId) + ": ";
    switch (result.Outcome) {
      case TCheckerOutcome::Verified:
      case TCheckerOutcome::Mismatch:
      case TCheckerOutcome::Refused: {
        const bool verified = result.Outcome == TCheckerOutcome::Verified;
        // Only a failed verdict keeps a reason, cut to 200 characters. When FinishCheck refuses
        // because the job is no longer this worker's, the verdict is only logged.
        if (!store_.FinishCheck(job.ScoreId, worker, verified ? TCheck::Verified : TCheck::Failed,
                                verified ? std::string() : result.Reason.substr(0, 200)))
          Log(about + "verdict not kept (the job is no longer this worker's): " + LogText(result.Line));
        else
          Log(about + LogText(result.Line));
        break;
      }
      case TCheckerOutcome::CouldNotRun: {
        // The number of attempts sets the wait, so a job that keeps failing to run is tried less
        // and less often.
        const int64_t delay = RetryDelayMs(job.Attempts);
        store_.ReturnCheck(job.ScoreId, worker, NowMs() + delay, true);
        Log(about + "could not run (" + LogText(result.Line) + "); again in " + std::to_string(delay / 1000) + " s");
        break;
      }
      case TCheckerOutcome::Abandoned:
        // A job whose lease was lost is left alone, as another worker may hold it now. One
        // abandoned at a stop is due again at once.
        if (!leaseLost) store_.ReturnCheck(job.ScoreId, worker, NowMs(), false);
        Log(about + (leaseLost ? "lease lost, dropped" : "abandoned at the stop, back in the queue"));
        break;
    }
  }
}
