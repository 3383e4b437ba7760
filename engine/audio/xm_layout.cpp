/*
 * Checks that an extended module's header, patterns, instruments and sample data all lie inside
 * the byte block before the module player sees it. CheckXmLayout keeps a 64-bit offset that starts
 * at the header's size field and moves by each block's declared size through Skip, which refuses
 * to pass the end. Blocks are walked in file order, because each one's position follows only from
 * the sizes before it.
 */
#include "engine/audio/xm_layout.h"

#include "engine/audio/little_endian.h"

#include <cstring>

namespace {

constexpr char kSignature[] = "Extended Module: ";
// The terminating null is not part of the signature.
constexpr size_t kSignatureSize = sizeof(kSignature) - 1;
constexpr size_t kHeaderSizeOffset = 60;     // the header proper starts with its own size
constexpr uint32_t kSmallestHeader = 20;     // size field up to and including the BPM
constexpr uint32_t kSmallestPatternHeader = 9;
constexpr uint32_t kSmallestInstrumentHeader = 29;
constexpr uint32_t kSampleHeaderOffset = 29;  // where an instrument with samples names their header size
constexpr uint8_t kAdpcmMark = 0xAD;          // sample stored as 4-bit deltas
constexpr uint16_t kMaxChannels = 127;
constexpr uint16_t kMaxPatterns = 256;
constexpr uint16_t kMaxInstruments = 255;


bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

// Moves `pos` on by `count` bytes if they are all in the file.
bool Skip(uint64_t& pos, uint64_t count, size_t size) {
  // Neither pos nor count comes near 2^64 here, so the sum cannot wrap.
  if (pos + count > size) return false;
  pos += count;
  return true;
}

}  // namespace

bool IsXmModule(const uint8_t* bytes, size_t size) {
  return size >= kSignatureSize && std::memcmp(bytes, kSignature, kSignatureSize) == 0;
}

bool CheckXmLayout(const uint8_t* bytes, size_t size, std::string* why) {
  if (!IsXmModule(bytes, size)) return Fail(why, "not an extended module");
  // Eighty bytes make the channel, pattern and instrument counts readable.
  if (size < kHeaderSizeOffset + kSmallestHeader) return Fail(why, "header cut short");
  const uint32_t headerSize = Le32(bytes + kHeaderSizeOffset);
  if (headerSize < kSmallestHeader) return Fail(why, "header size wrong");
  uint64_t pos = kHeaderSizeOffset;
  // The header size counts from the size field itself: a size of 276 puts the first pattern at
  // 336.
  if (!Skip(pos, headerSize, size)) return Fail(why, "header cut short");

  const uint8_t* header = bytes + kHeaderSizeOffset;
  const uint16_t channels = Le16(header + 8);
  const uint16_t patterns = Le16(header + 10);
  const uint16_t instruments = Le16(header + 12);
  if (channels == 0 || channels > kMaxChannels) return Fail(why, "bad channel count");
  if (patterns > kMaxPatterns) return Fail(why, "too many patterns");
  if (instruments > kMaxInstruments) return Fail(why, "too many instruments");

  for (uint16_t p = 0; p < patterns; ++p) {
    // Nine bytes reach the packed size at offset 7.
    if (pos + kSmallestPatternHeader > size) return Fail(why, "pattern cut short");
    const uint8_t* pattern = bytes + pos;
    const uint32_t patternHeader = Le32(pattern);
    if (patternHeader < kSmallestPatternHeader) return Fail(why, "pattern header wrong");
    const uint16_t packedSize = Le16(pattern + 7);
    // With a 9-byte header and 64 packed bytes, pos moves on by 73.
    if (!Skip(pos, static_cast<uint64_t>(patternHeader) + packedSize, size)) return Fail(why, "pattern cut short");
  }

  for (uint16_t i = 0; i < instruments; ++i) {
    // Twenty-nine bytes reach the sample count at offset 27.
    if (pos + kSmallestInstrumentHeader > size) return Fail(why, "instrument cut short");
    const uint8_t* instrument = bytes + pos;
    const uint32_t instrumentHeader = Le32(instrument);
    const uint16_t samples = Le16(instrument + 27);
    if (instrumentHeader < kSmallestInstrumentHeader) return Fail(why, "instrument header wrong");
    if (samples == 0) {
      if (!Skip(pos, instrumentHeader, size)) return Fail(why, "instrument cut short");
      continue;
    }
    // The sample header size at offset 29 must lie inside both the instrument header and the file.
    if (instrumentHeader < kSampleHeaderOffset + 4 || pos + kSampleHeaderOffset + 4 > size)
      return Fail(why, "instrument cut short");
    const uint32_t sampleHeader = Le32(instrument + kSampleHeaderOffset);
    // Byte 17 of each sample header is read below, so 18 bytes is the least that works.
    if (sampleHeader < 18) return Fail(why, "sample header wrong");
    if (!Skip(pos, instrumentHeader, size)) return Fail(why, "instrument cut short");
    uint64_t dataBytes = 0;
    // Sample headers follow the instrument back to back, and the data of all of them comes after
    // the last header.
    for (uint16_t s = 0; s < samples; ++s) {
      if (pos + sampleHeader > size) return Fail(why, "sample header cut short");
      const uint8_t* head = bytes + pos;
      const uint32_t length = Le32(head);
      // Length 1001 with the mark takes (1001 + 1) / 2 + 16 = 517 bytes.
      dataBytes += head[17] == kAdpcmMark ? (static_cast<uint64_t>(length) + 1) / 2 + 16 : length;
      // The bound was already checked, so a plain add is enough.
      pos += sampleHeader;
    }
    if (!Skip(pos, dataBytes, size)) return Fail(why, "sample data cut short");
  }
  return true;
}
