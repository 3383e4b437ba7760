/*
 * Holds the synthesis building blocks: a noise source and two filters whose state carries over
 * between calls, so each object must be fed one signal in sample order, plus helpers that fade,
 * rescale and mix float buffers in place.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double TNoise::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  // The top 24 bits, 0 to 16777215, divided by 2^23 and less one give -1 up to just under 1.
  return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
}

double TNoise::Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() + 1.0) * 0.5; }

double TLowPass::Run(double input, double cutoffHz, int rate) {
  // Smoothing factor per sample: 5000 Hz at 33452 Hz gives a of about 0.61.
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / rate);
  state_ += a * (input - state_);
  return state_;
}

double TBandPass::Run(double input, double centreHz, double q, int rate) {
  // The centre is capped at a sixth of the rate, 5575 Hz at 33452 Hz.
  const double f = 2.0 * std::sin(kPi * std::min(centreHz, rate / 6.0) / rate);
  const double damping = 1.0 / q;
  const double high = input - low_ - damping * band_;
  band_ += f * high;
  low_ += f * band_;
  return band_;
}

std::vector<float> Silence(double seconds, int rate) {
  return std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f);
}

void SmoothEnds(std::vector<float>& samples, int rate, double fadeInMs, double fadeOutMs) {
  const size_t n = samples.size();
  const size_t in = std::min(n, static_cast<size_t>(fadeInMs * rate / 1000.0));
  const size_t out = std::min(n, static_cast<size_t>(fadeOutMs * rate / 1000.0));
  for (size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Normalize(std::vector<float>& samples, double peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer is left as it is rather than divided by zero.
  if (loudest <= 0.0f) return;
  const float scale = static_cast<float>(peak) / loudest;
  for (float& s : samples) s *= scale;
}

void MixIn(std::vector<float>& target, const std::vector<float>& source, size_t at, double gain) {
  if (at >= target.size()) return;
  const size_t n = std::min(source.size(), target.size() - at);
  for (size_t i = 0; i < n; ++i) target[at + i] += static_cast<float>(gain * source[i]);
}

}  // namespace soundgen
