#pragma once
// A fixed number of threads for the work that may block (the store, a
// database across the network), with a bounded queue: the event loop hands
// a request over and goes on; when every thread is busy and the queue is
// full, the request is refused at once instead of waiting in memory.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWorkerPool {
 public:
  TWorkerPool(int threads, size_t maxQueued);
  ~TWorkerPool();  // finishes every job taken, then ends the threads
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  // False when the queue is full or the pool is closing: the job will not run.
  bool TryRun(std::function<void()> job);
  // Takes no more jobs and waits until those taken have run.
  void Close();

 private:
  void Work();

  const size_t maxQueued_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool closing_ = false;
};
