#pragma once
// Wave files (RIFF WAVE, PCM 8 or 16 bit, mono or stereo) decoded to float
// stereo at the file's own rate, ready for the mixer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TWaveData {
  int Rate = 0;                 // frames per second of the file
  std::vector<float> Samples;   // interleaved left/right, -1..1

  size_t FrameCount() const { return Samples.size() / 2; }
};

// Nothing (and the reason in `why`) when the bytes are not a wave file we can play.
std::optional<TWaveData> DecodeWave(const uint8_t* bytes, size_t size, std::string* why = nullptr);
