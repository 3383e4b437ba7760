/*
 * Lends connections to threads. Borrow takes an idle connection or, below the limit, opens a new
 * one. When a lease ends, GiveBack returns the connection and wakes one waiter. open_ counts every
 * connection lent or idle, so the limit holds even while connecting happens outside the lock.
 */
#include "server/pg_pool.h"

#include <utility>

TPgPool::TPgPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size < 1 ? 1 : size) {}

TPgPool::~TPgPool() = default;

TPgPool::TLease TPgPool::Borrow(std::string* error) {
  std::unique_ptr<TPgConnection> connection;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    free_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    } else {
      ++open_;  // the new connection's place, taken before connecting without the lock
    }
  }
  std::string why;
  if (!connection) {
    connection = TPgConnection::Open(conninfo_, &why);
  } else if (!connection->Healthy() && !connection->Reconnect()) {
    why = "lost the database connection";
    connection.reset();
  }
  // A failed borrow frees its place and wakes a waiter, which may then try to connect itself.
  if (!connection) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --open_;
    }
    free_.notify_one();
    if (error) *error = why;
  }
  return TLease(this, std::move(connection));
}

void TPgPool::GiveBack(std::unique_ptr<TPgConnection> connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  free_.notify_one();
}
