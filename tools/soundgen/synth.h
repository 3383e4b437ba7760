#pragma once
// Small building blocks for synthesising sounds: a repeatable noise source,
// filters and envelopes. Everything is deterministic.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;

// The same numbers on every machine: a 32-bit linear congruential generator.
class TNoise {
 public:
  explicit TNoise(uint32_t seed) : state_(seed) {}
  double Next();                     // -1..1
  double Uniform(double lo, double hi);

 private:
  uint32_t state_;
};

// One-pole low-pass; Cutoff may change every sample.
class TLowPass {
 public:
  double Run(double input, double cutoffHz, int rate);

 private:
  double state_ = 0.0;
};

// A two-pole resonant band-pass (state-variable filter).
class TBandPass {
 public:
  double Run(double input, double centreHz, double q, int rate);

 private:
  double low_ = 0.0, band_ = 0.0;
};

std::vector<float> Silence(double seconds, int rate);
// Fades the first and last milliseconds in and out so the sound starts and ends at rest.
void SmoothEnds(std::vector<float>& samples, int rate, double fadeInMs, double fadeOutMs);
// Scales the loudest sample to `peak`.
void Normalize(std::vector<float>& samples, double peak);
// Adds `source` into `target` from sample `at` on, scaled.
void MixIn(std::vector<float>& target, const std::vector<float>& source, size_t at, double gain);

}  // namespace soundgen
