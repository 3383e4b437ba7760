/*
 * The constructor's threads loop in Work, taking jobs from jobs_ under mutex_ and running each one
 * with the lock released. TryRun appends a job and wakes one thread. Close sets closing_, wakes
 * every thread and joins them.
 */
#include "server/worker_pool.h"

TWorkerPool::TWorkerPool(int threads, size_t maxQueued) : maxQueued_(maxQueued) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

TWorkerPool::~TWorkerPool() { Close(); }

bool TWorkerPool::TryRun(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_ || jobs_.size() >= maxQueued_) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void TWorkerPool::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  ready_.notify_all();
  // A second Close, such as the destructor's after an explicit one, joins nothing, because joined
  // threads are no longer joinable.
  for (auto& t : threads_)
    if (t.joinable()) t.join();
}

void TWorkerPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return !jobs_.empty() || closing_; });
      if (jobs_.empty()) return;  // closing, and every job taken has run
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}
