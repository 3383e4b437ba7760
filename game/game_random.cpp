/*
 * A single splitmix64 generator whose whole state is one 64-bit word, so saving and restoring
 * State() replays the same draws. Seed and Randomize both reset it, and Random and RandomFloat
 * each take exactly one Next() per call.
 */
#include "game/game_random.h"

#include <chrono>

void TGameRandom::Seed(uint64_t seed) {
  // Seed 0 still gives a nonzero state, and the first output is thrown away.
  state_ = seed ^ 0x9E3779B97F4A7C15ull;
  Next();
}

void TGameRandom::Randomize() {
  Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// splitmix64: small, fast, and the same sequence on every machine.
uint64_t TGameRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int32_t TGameRandom::Random(int32_t n) {
  if (n <= 0) return 0;
  // The top 32 bits are scaled by n, avoiding a modulo: top bits 0x80000000 with n = 10 give 5.
  return static_cast<int32_t>((Next() >> 32) * static_cast<uint64_t>(n) >> 32);
}

// 53 random bits times 2^-53 give [0, 1).
double TGameRandom::RandomFloat() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
