// Handshake tokens: fresh, single-use, tied to their address, expiring, bounded.
#include <gtest/gtest.h>

#include <set>

#include "server/token_book.h"

namespace {
using Clock = TTokenBook::Clock;
using std::chrono::seconds;
using TRedeem = TTokenBook::TRedeem;
}  // namespace

// The first argument caps how many tokens may be outstanding at once (the last test fills a book
// of 3), and the second is each token's lifetime.
TEST(TokenBook, ATokenIsGoodOnceForItsAddressUntilItExpires) {
  TTokenBook book(100, seconds(60));
  const Clock::time_point t0{};
  const std::string a = book.Issue("10.0.0.1", t0);
  // A token is 32 lowercase hex characters.
  ASSERT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);

  EXPECT_EQ(book.Redeem(a, "10.0.0.2", t0), TRedeem::OtherAddress);  // stays with its owner
  // At 59 seconds the token is still inside its 60-second life.
  EXPECT_EQ(book.Redeem(a, "10.0.0.1", t0 + seconds(59)), TRedeem::Ok);
  EXPECT_EQ(book.Redeem(a, "10.0.0.1", t0 + seconds(59)), TRedeem::Unknown);  // used
  // A well-formed token that was never issued is Unknown.
  EXPECT_EQ(book.Redeem("0123456789abcdef0123456789abcdef", "10.0.0.1", t0), TRedeem::Unknown);

  const std::string b = book.Issue("10.0.0.1", t0);
  // At exactly 60 seconds the token already counts as expired.
  EXPECT_EQ(book.Redeem(b, "10.0.0.1", t0 + seconds(60)), TRedeem::Expired);
  EXPECT_EQ(book.Redeem(b, "10.0.0.1", t0), TRedeem::Unknown);  // an expired token is gone
  // Both the redeemed token and the expired one have left the book.
  EXPECT_EQ(book.Outstanding(), 0u);
}

TEST(TokenBook, TokensAreFresh) {
  TTokenBook book(1000, seconds(60));
  std::set<std::string> seen;
  // The set counts distinct strings, so tokens later retired by the per-address limit still count.
  for (int i = 0; i < 500; ++i) seen.insert(book.Issue("10.0.0." + std::to_string(i % 50), Clock::time_point{}));
  EXPECT_EQ(seen.size(), 500u);
}

TEST(TokenBook, AnAddressKeepsItsNewestTokensOnly) {
  TTokenBook book(1000, seconds(60));
  const Clock::time_point t0{};
  std::vector<std::string> tokens;
  // One token more than kPerAddress for a single address forces the oldest one out.
  for (size_t i = 0; i < TTokenBook::kPerAddress + 1; ++i) tokens.push_back(book.Issue("10.0.0.1", t0));
  EXPECT_EQ(book.Outstanding(), TTokenBook::kPerAddress);
  EXPECT_EQ(book.Redeem(tokens.front(), "10.0.0.1", t0), TRedeem::Unknown);  // the oldest retired
  EXPECT_EQ(book.Redeem(tokens.back(), "10.0.0.1", t0), TRedeem::Ok);
}

TEST(TokenBook, AFullBookIssuesNothingUntilATokenIsUsedOrExpires) {
  TTokenBook book(3, seconds(60));
  const Clock::time_point t0{};
  const std::string first = book.Issue("10.0.0.1", t0);
  book.Issue("10.0.0.2", t0 + seconds(10));
  book.Issue("10.0.0.3", t0 + seconds(10));
  // Three tokens are outstanding, which fills the book, so Issue returns an empty string.
  EXPECT_EQ(book.Issue("10.0.0.4", t0 + seconds(20)), "");
  EXPECT_EQ(book.Redeem(first, "10.0.0.1", t0 + seconds(20)), TRedeem::Ok);
  EXPECT_NE(book.Issue("10.0.0.4", t0 + seconds(20)), "");
  EXPECT_EQ(book.Issue("10.0.0.5", t0 + seconds(30)), "");
  // At 70 seconds the two tokens issued at 10 are 60 seconds old and gone; the one from 20 is 50
  // seconds old and stays, so two remain after this issue.
  EXPECT_NE(book.Issue("10.0.0.5", t0 + seconds(70)), "");  // two have expired by then
  EXPECT_EQ(book.Outstanding(), 2u);
}
