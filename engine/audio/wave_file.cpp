/*
 * Decodes a RIFF WAVE byte block into float stereo frames. DecodeWave walks the chunks after the
 * 12-byte RIFF header, remembering the format chunk and stopping at the first data chunk. It then
 * checks the format and converts each frame, copying a mono sample to both channels. Each failure
 * returns nothing, with a short reason through Fail.
 */
#include "engine/audio/wave_file.h"

#include "engine/audio/little_endian.h"

#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Rates outside this range are not sounds anyone meant to make.
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 384000;


std::optional<TWaveData> Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return std::nullopt;
}

}  // namespace

std::optional<TWaveData> DecodeWave(const uint8_t* bytes, size_t size, std::string* why) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    return Fail(why, "not a RIFF WAVE file");

  const uint8_t* format = nullptr;
  uint32_t formatSize = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = bytes + pos;
    const uint32_t chunkSize = Le32(chunk + 4);
    // The loop condition keeps pos + 8 within size, so this cannot underflow; it is what follows
    // this chunk's 8-byte header.
    const size_t available = size - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize > available) return Fail(why, "format chunk cut short");
      format = chunk + 8;
      formatSize = chunkSize;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (chunkSize > available) return Fail(why, "sample data cut short");
      data = chunk + 8;
      dataSize = chunkSize;
      break;
    }
    // An oversized chunk of any other kind ends the walk without failing, so a format chunk found
    // before it still counts.
    if (chunkSize > available) break;
    // A 7-byte chunk at pos 12 moves pos to 12 + 8 + 7 + 1 = 28.
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);  // chunks are word aligned
  }
  // Sixteen bytes reach the bits field at offset 14.
  if (format == nullptr || formatSize < 16) return Fail(why, "no format chunk");
  if (data == nullptr) return Fail(why, "no sample data");

  uint16_t tag = Le16(format);
  const uint16_t channels = Le16(format + 2);
  const uint32_t rate = Le32(format + 4);
  const uint16_t bits = Le16(format + 14);
  // A shorter extensible chunk keeps its own tag and fails as not PCM.
  if (tag == kFormatExtensible && formatSize >= 26) tag = Le16(format + 24);  // the sub-format's tag
  if (tag != kFormatPcm) return Fail(why, "not PCM");
  if (channels != 1 && channels != 2) return Fail(why, "neither mono nor stereo");
  if (bits != 8 && bits != 16) return Fail(why, "neither 8 nor 16 bit");
  if (rate < kLowestRate || rate > kHighestRate) return Fail(why, "unusable sample rate");

  const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
  // A partial last frame is dropped: 16-bit stereo has 4-byte frames, so 10 data bytes give 2
  // frames.
  const size_t frames = dataSize / frameBytes;
  if (frames == 0) return Fail(why, "no samples");

  TWaveData wave;
  wave.Rate = static_cast<int>(rate);
  wave.Samples.resize(frames * 2);
  for (size_t f = 0; f < frames; ++f) {
    const uint8_t* p = data + f * frameBytes;
    float value[2];
    for (int c = 0; c < channels; ++c) {
      if (bits == 8) {
        value[c] = (static_cast<float>(p[c]) - 128.0f) / 128.0f;  // 8-bit PCM is unsigned
      } else {
        // The raw value is read as signed, so -32768 maps to -1 and 32767 to just under 1.
        value[c] = static_cast<float>(static_cast<int16_t>(Le16(p + 2 * c))) / 32768.0f;
      }
    }
    wave.Samples[2 * f] = value[0];
    // A mono frame has only value[0], which fills both channels.
    wave.Samples[2 * f + 1] = channels == 2 ? value[1] : value[0];
  }
  return wave;
}
