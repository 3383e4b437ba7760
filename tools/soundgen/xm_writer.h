#pragma once
// Extended modules in memory and their file form. A song is patterns of rows
// over a fixed number of channels, played in the order list, with sampled
// instruments (one 16-bit sample each).
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr uint8_t kNoteOff = 97;

struct TXmCell {
  uint8_t Note = 0;        // 1 = C-0 ... 96 = B-7, kNoteOff; 0 = none
  uint8_t Instrument = 0;  // 1-based; 0 = none
  uint8_t Volume = 0;      // volume column byte (0x10 + 0..64); 0 = none
  uint8_t Effect = 0;
  uint8_t Param = 0;
};

struct TXmPattern {
  int Rows = 64;
  std::vector<TXmCell> Cells;  // Rows x channels, row by row

  TXmPattern(int rows, int channels) : Rows(rows), Cells(static_cast<size_t>(rows * channels)) {}
};

struct TXmEnvelopePoint {
  uint16_t Tick;
  uint16_t Value;  // 0..64
};

struct TXmInstrument {
  std::string Name;
  std::vector<int16_t> Sample;
  uint32_t LoopStart = 0;   // in samples
  uint32_t LoopLength = 0;  // 0 = no loop
  uint8_t Volume = 64;
  uint8_t Panning = 128;
  int8_t RelativeNote = 0;
  int8_t FineTune = 0;
  std::vector<TXmEnvelopePoint> VolumeEnvelope;  // empty = none; at most 12 points
  int SustainPoint = -1;
  uint16_t FadeOut = 0;
  uint8_t VibratoSweep = 0, VibratoDepth = 0, VibratoRate = 0;
};

struct TXmSong {
  std::string Name;
  int Channels = 8;
  int Speed = 6;  // ticks per row
  int Bpm = 125;
  int RestartPosition = 0;
  std::vector<uint8_t> Order;
  std::vector<TXmPattern> Patterns;
  std::vector<TXmInstrument> Instruments;
};

std::string EncodeXm(const TXmSong& song);

}  // namespace soundgen
