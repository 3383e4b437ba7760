/*
 * Makes handshake tokens from the kernel's random bytes, spelled as lowercase hex.
 */
#include "server/random_token.h"

#include <sys/random.h>

#include <stdexcept>

std::string RandomToken() {
  unsigned char bytes[16];
  size_t got = 0;
  // getrandom may return fewer bytes than asked, so the loop keeps filling the rest.
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) throw std::runtime_error("no random numbers from the system");
    got += size_t(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}
