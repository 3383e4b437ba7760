/*
 * Handshake tokens are issued and redeemed against two maps kept in step under one mutex: tokens_
 * holds each token's owner and expiry, and byAddress_ lists each address's tokens oldest first.
 * Forget is the one path that removes a token, and it updates both maps. Expired tokens are swept
 * only when the book is full. Redeem uses up a token whether it came in time or late, but leaves
 * it alone when it is shown from another address.
 */
#include "server/token_book.h"

#include <sys/random.h>

#include <algorithm>
#include <stdexcept>

// getrandom may return fewer bytes than asked for, so this loops until all 16 are filled; a
// failure throws rather than handing out a partly filled token.
std::string RandomToken() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) throw std::runtime_error("no random numbers from the system");
    got += size_t(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    // Each byte becomes two digits, high nibble first: 0xA7 gives "a7".
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

TTokenBook::TTokenBook(size_t capacity, Clock::duration lifetime) : capacity_(capacity), lifetime_(lifetime) {}

std::string TTokenBook::Issue(const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& own = byAddress_[address];
  // At the per-address limit the oldest token is retired to make room, so the book does not grow
  // and the full-book check is skipped.
  if (own.size() >= kPerAddress) {
    tokens_.erase(own.front());
    own.pop_front();
  } else if (tokens_.size() >= capacity_) {
    // The whole map is scanned for expired tokens only once the book is full.
    DropExpired(now);
    if (tokens_.size() >= capacity_) {
      auto it = byAddress_.find(address);
      // byAddress_[address] above created an empty list for a new address; it is removed so that a
      // refused request leaves no entry behind.
      if (it != byAddress_.end() && it->second.empty()) byAddress_.erase(it);
      return {};
    }
  }
  std::string token = RandomToken();
  // 128 random bits do not repeat; the check costs nothing.
  while (tokens_.count(token)) token = RandomToken();
  tokens_.emplace(token, TEntry{address, now + lifetime_});
  // Looked up again because DropExpired may have emptied and erased this address's list, which
  // would leave `own` dangling.
  byAddress_[address].push_back(token);
  return token;
}

TTokenBook::TRedeem TTokenBook::Redeem(const std::string& token, const std::string& address,
                                       Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = tokens_.find(token);
  if (it == tokens_.end()) return TRedeem::Unknown;
  if (it->second.Address != address) return TRedeem::OtherAddress;
  const bool expired = now >= it->second.Expires;
  // The token is forgotten even when it has expired, so a late token cannot be tried again.
  Forget(token);
  return expired ? TRedeem::Expired : TRedeem::Ok;
}

size_t TTokenBook::Outstanding() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tokens_.size();
}

void TTokenBook::Forget(const std::string& token) {
  const auto it = tokens_.find(token);
  if (it == tokens_.end()) return;
  const auto own = byAddress_.find(it->second.Address);
  if (own != byAddress_.end()) {
    auto& list = own->second;
    list.erase(std::remove(list.begin(), list.end(), token), list.end());
    if (list.empty()) byAddress_.erase(own);
  }
  tokens_.erase(it);
}

void TTokenBook::DropExpired(Clock::time_point now) {
  for (auto it = tokens_.begin(); it != tokens_.end();) {
    if (now < it->second.Expires) {
      ++it;
      continue;
    }
    // The key is copied and the iterator advanced before Forget erases the element, which would
    // invalidate both.
    const std::string token = it->first;
    ++it;
    Forget(token);
  }
}
