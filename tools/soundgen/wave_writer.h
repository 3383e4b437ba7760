#pragma once
// Writes 16-bit PCM wave files.
#include <string>
#include <vector>

namespace soundgen {

// `samples` are interleaved when channels is 2; values are clamped to -1..1.
std::string EncodeWave16(const std::vector<float>& samples, int rate, int channels);

}  // namespace soundgen
