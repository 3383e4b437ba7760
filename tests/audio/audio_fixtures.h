#pragma once
// Small files for the audio tests: wave files of known content and test modules.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "tools/soundgen/wave_writer.h"
#include "tools/soundgen/xm_writer.h"

namespace audiotest {

// A folder of its own under the system's temporary folder, emptied first; the
// process id keeps tests that run side by side out of each other's way.
inline std::string TempFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("qv_audio_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::string WriteFile(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string path = folder + "/" + name;
  platform::WriteFileAtomically(path, bytes);
  return path;
}

// A mono wave of one constant level: mixing it gives numbers easy to check.
inline std::string ConstantWave(float level, int frames, int rate) {
  return soundgen::EncodeWave16(std::vector<float>(static_cast<size_t>(frames), level), rate, 1);
}

// A module with a note on every row at a pitch from a fixed random walk, so that
// any second of it sounds unlike any other; `patterns` of 64 rows, 0.12 s a row.
inline std::string TestModule(int patterns, int rowsPerPattern = 64) {
  soundgen::TXmSong song;
  song.Name = "test";
  song.Channels = 2;
  soundgen::TXmInstrument saw;
  saw.Name = "saw";
  for (int i = 0; i < 64; ++i) saw.Sample.push_back(static_cast<int16_t>((i - 32) * 400));
  saw.LoopLength = 64;
  song.Instruments.push_back(saw);
  uint32_t state = 12345;
  for (int p = 0; p < patterns; ++p) {
    soundgen::TXmPattern pattern(rowsPerPattern, song.Channels);
    for (int row = 0; row < rowsPerPattern; ++row) {
      state = state * 1664525u + 1013904223u;
      soundgen::TXmCell& cell = pattern.Cells[static_cast<size_t>(row * song.Channels)];
      cell.Note = static_cast<uint8_t>(37 + (state >> 16) % 36);
      cell.Instrument = 1;
      cell.Volume = static_cast<uint8_t>(0x10 + 32 + (state >> 8) % 32);
    }
    song.Patterns.push_back(pattern);
    song.Order.push_back(static_cast<uint8_t>(p));
  }
  return soundgen::EncodeXm(song);
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

inline float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

}  // namespace audiotest
