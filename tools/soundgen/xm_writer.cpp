/*
 * Serialises a TXmSong as an Extended Module: the song header with a 256-entry order table, then
 * every pattern in packed form, then every instrument with one sample header and delta-coded
 * 16-bit sample data. Multi-byte fields are little-endian, and the file is only readable if the
 * fields are written in exactly this order and size.
 */
#include "tools/soundgen/xm_writer.h"

#include <algorithm>

namespace soundgen {
namespace {

constexpr uint32_t kHeaderSize = 276;            // from the size field to the end of the order table
constexpr uint32_t kInstrumentHeaderSize = 263;  // with samples, as trackers write it
constexpr uint32_t kSampleHeaderSize = 40;
constexpr uint8_t kSixteenBit = 0x10;
constexpr uint8_t kForwardLoop = 0x01;

void Put8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void Put16(std::string& out, uint16_t v) {
  Put8(out, static_cast<uint8_t>(v & 0xFF));
  Put8(out, static_cast<uint8_t>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
// Cuts the text to width or pads it with NUL bytes; a text that fills the width gets no
// terminator.
void PutText(std::string& out, const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  out += field;
}

std::string PackPattern(const TXmPattern& pattern) {
  std::string out;
  for (const TXmCell& cell : pattern.Cells) {
    // Every cell is written packed, so an empty cell costs one byte, 0x80, and a cell with only
    // note 49 and instrument 1 takes three: 0x83, 49, 1.
    uint8_t flags = 0x80;
    if (cell.Note) flags |= 0x01;
    if (cell.Instrument) flags |= 0x02;
    if (cell.Volume) flags |= 0x04;
    if (cell.Effect) flags |= 0x08;
    if (cell.Param) flags |= 0x10;
    Put8(out, flags);
    if (cell.Note) Put8(out, cell.Note);
    if (cell.Instrument) Put8(out, cell.Instrument);
    if (cell.Volume) Put8(out, cell.Volume);
    if (cell.Effect) Put8(out, cell.Effect);
    if (cell.Param) Put8(out, cell.Param);
  }
  return out;
}

void PutInstrument(std::string& out, const TXmInstrument& ins) {
  const size_t start = out.size();
  Put32(out, kInstrumentHeaderSize);
  PutText(out, ins.Name, 22);
  Put8(out, 0);
  Put16(out, 1);  // one sample
  Put32(out, kSampleHeaderSize);
  out.append(96, '\0');  // every note plays sample 0
  // At most 12 volume envelope points are stored; the unused slots are zero.
  const size_t points = std::min<size_t>(ins.VolumeEnvelope.size(), 12);
  for (size_t i = 0; i < 12; ++i) {
    Put16(out, i < points ? ins.VolumeEnvelope[i].Tick : 0);
    Put16(out, i < points ? ins.VolumeEnvelope[i].Value : 0);
  }
  out.append(48, '\0');  // no panning envelope
  Put8(out, static_cast<uint8_t>(points));
  Put8(out, 0);
  Put8(out, static_cast<uint8_t>(std::max(ins.SustainPoint, 0)));
  Put8(out, 0);
  Put8(out, 0);
  Put8(out, 0);
  Put8(out, 0);
  Put8(out, 0);
  uint8_t envelopeType = 0;
  if (points > 0) envelopeType |= 0x01;
  // A negative SustainPoint clears the sustain flag, and the sustain byte written above holds 0 in
  // its place.
  if (points > 0 && ins.SustainPoint >= 0) envelopeType |= 0x02;
  Put8(out, envelopeType);
  Put8(out, 0);
  Put8(out, 0);  // sine vibrato
  Put8(out, ins.VibratoSweep);
  Put8(out, ins.VibratoDepth);
  Put8(out, ins.VibratoRate);
  Put16(out, ins.FadeOut);
  // The fields above fill 241 bytes; the resize pads 22 zeros to reach the declared 263 before the
  // sample header.
  out.resize(start + kInstrumentHeaderSize, '\0');

  // Lengths are in bytes, twice the sample count: a 128-sample loop is 256.
  Put32(out, static_cast<uint32_t>(ins.Sample.size() * 2));
  Put32(out, ins.LoopStart * 2);
  Put32(out, ins.LoopLength * 2);
  Put8(out, ins.Volume);
  Put8(out, static_cast<uint8_t>(ins.FineTune));
  Put8(out, static_cast<uint8_t>(kSixteenBit | (ins.LoopLength ? kForwardLoop : 0)));
  Put8(out, ins.Panning);
  Put8(out, static_cast<uint8_t>(ins.RelativeNote));
  Put8(out, 0);
  PutText(out, ins.Name, 22);

  // Sample data is stored as differences from the previous sample.
  int16_t previous = 0;
  for (int16_t s : ins.Sample) {
    // uint16_t subtraction wraps modulo 65536: going from 30000 to -30000 stores 5536, which a
    // reader's wrapping sum turns back.
    Put16(out, static_cast<uint16_t>(static_cast<uint16_t>(s) - static_cast<uint16_t>(previous)));
    previous = s;
  }
}

}  // namespace

std::string EncodeXm(const TXmSong& song) {
  std::string out;
  out += "Extended Module: ";
  PutText(out, song.Name, 20);
  Put8(out, 0x1A);
  PutText(out, "qv soundgen", 20);
  Put16(out, 0x0104);
  Put32(out, kHeaderSize);
  Put16(out, static_cast<uint16_t>(song.Order.size()));
  Put16(out, static_cast<uint16_t>(song.RestartPosition));
  Put16(out, static_cast<uint16_t>(song.Channels));
  Put16(out, static_cast<uint16_t>(song.Patterns.size()));
  Put16(out, static_cast<uint16_t>(song.Instruments.size()));
  Put16(out, 1);  // linear frequency table
  Put16(out, static_cast<uint16_t>(song.Speed));
  Put16(out, static_cast<uint16_t>(song.Bpm));
  // The order table is always 256 bytes, with unused entries zero.
  for (size_t i = 0; i < 256; ++i) Put8(out, i < song.Order.size() ? song.Order[i] : 0);

  for (const TXmPattern& pattern : song.Patterns) {
    const std::string packed = PackPattern(pattern);
    // Pattern header length: 4 bytes for itself, 1 for the packing type, 2 for rows and 2 for the
    // packed size.
    Put32(out, 9);
    Put8(out, 0);
    Put16(out, static_cast<uint16_t>(pattern.Rows));
    Put16(out, static_cast<uint16_t>(packed.size()));
    out += packed;
  }
  for (const TXmInstrument& instrument : song.Instruments) PutInstrument(out, instrument);
  return out;
}

}  // namespace soundgen
