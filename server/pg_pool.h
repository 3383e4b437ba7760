#pragma once
// A few connections to one PostgreSQL database, shared by the request
// threads: a thread borrows one for a call and gives it back. Connections are
// opened as they are first needed, up to the limit, and a lost one is opened
// again when it is next borrowed.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/pg_connection.h"

class TPgPool {
 public:
  TPgPool(std::string conninfo, int size);
  ~TPgPool();
  TPgPool(const TPgPool&) = delete;
  TPgPool& operator=(const TPgPool&) = delete;

  // A borrowed connection; given back when the lease ends. Empty (false)
  // when no connection could be made: `Error` says why.
  class TLease {
   public:
    TLease(TPgPool* pool, std::unique_ptr<TPgConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~TLease() {
      if (connection_) pool_->GiveBack(std::move(connection_));
    }
    TLease(TLease&&) = default;
    TLease(const TLease&) = delete;
    TLease& operator=(const TLease&) = delete;
    explicit operator bool() const { return connection_ != nullptr; }
    TPgConnection* operator->() const { return connection_.get(); }
    TPgConnection& operator*() const { return *connection_; }

   private:
    TPgPool* pool_;
    std::unique_ptr<TPgConnection> connection_;
  };

  TLease Borrow(std::string* error = nullptr);

 private:
  void GiveBack(std::unique_ptr<TPgConnection> connection);

  const std::string conninfo_;
  const int size_;
  std::mutex mutex_;
  std::condition_variable free_;
  std::vector<std::unique_ptr<TPgConnection>> idle_;
  int open_ = 0;  // lent out and idle together
};
