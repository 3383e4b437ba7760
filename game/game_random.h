#pragma once
// The one random generator of the whole game: Random(n) is uniform in
// 0 .. n-1. Seeded from the clock at start, or from --seed for reproducible runs.
#include <cstdint>

class TGameRandom {
 public:
  void Seed(uint64_t seed);
  void Randomize();  // from the clock
  // 0 .. n-1; 0 when n <= 0.
  int32_t Random(int32_t n);
  // 0.0 <= r < 1.0
  double RandomFloat();
  // The whole state: a recorded game starts from it again.
  uint64_t State() const { return state_; }
  void SetState(uint64_t state) { state_ = state; }

 private:
  uint64_t Next();
  uint64_t state_ = 0x853C49E6748FEA9Bull;
};
