#pragma once
// The handshake tokens a server has handed out and not yet seen back. A token
// is fresh (random), good for one submission from the address that asked for
// it, and only for a while. The book is bounded: an address keeps at most
// kPerAddress tokens (a new one retires its oldest), and the whole book at
// most `capacity`; when it is full of live tokens, no new one is issued.
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class TTokenBook {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kPerAddress = 64;

  TTokenBook(size_t capacity, Clock::duration lifetime);

  // A fresh token for this address; empty when the book is full.
  std::string Issue(const std::string& address, Clock::time_point now);

  enum class TRedeem { Ok, Unknown, Expired, OtherAddress };
  // Takes the token back: Ok once, for its own address, before it expires.
  // A token shown from another address stays with its owner.
  TRedeem Redeem(const std::string& token, const std::string& address, Clock::time_point now);

  size_t Outstanding() const;
  Clock::duration Lifetime() const { return lifetime_; }

 private:
  struct TEntry {
    std::string Address;
    Clock::time_point Expires;
  };
  void Forget(const std::string& token);  // mutex_ held
  void DropExpired(Clock::time_point now);  // mutex_ held

  const size_t capacity_;
  const Clock::duration lifetime_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, TEntry> tokens_;
  // Each address's tokens, oldest first.
  std::unordered_map<std::string, std::deque<std::string>> byAddress_;
};

// 128 random bits from the system's generator, as 32 hexadecimal digits.
std::string RandomToken();
