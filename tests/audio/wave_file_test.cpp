/*
 * Tests DecodeWave on wave files built byte by byte: 8- and 16-bit mono and stereo input comes out
 * as float stereo, unknown chunks are skipped, the tool's own writer is read back, and broken or
 * unsupported input is refused with a reason.
 */
#include "engine/audio/wave_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/soundgen/wave_writer.h"

namespace {

// Low byte first; for example, -32768 masks to the bytes 0x00 and 0x80.
std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// Two 16-bit halves, the low half first.
std::string Le32(uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

// A wave file with the given format and raw sample bytes; `extra` goes before the data chunk.
std::string Wave(int channels, int bits, int rate, const std::string& data, const std::string& extra = "") {
  // Bytes per frame, for example 2 channels at 16 bits give 4.
  const int block = channels * bits / 8;
  // A 16-byte fmt body with format tag 1 (PCM), then channels, rate, byte rate (rate times block),
  // block and bits.
  std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(channels) + Le32(static_cast<uint32_t>(rate)) +
                    Le32(static_cast<uint32_t>(rate * block)) + Le16(block) + Le16(bits);
  std::string body = "WAVE" + fmt + extra + "data" + Le32(static_cast<uint32_t>(data.size())) + data;
  // The RIFF size counts everything after it: the WAVE tag and all chunks.
  return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::optional<TWaveData> Decode(const std::string& bytes, std::string* why = nullptr) {
  return DecodeWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
}

struct FormatCase {
  const char* Name;
  int Channels, Bits, Rate;
  std::string Data;
  std::vector<float> Expected;  // stereo frames
};

TEST(WaveFile, DecodesEightAndSixteenBitMonoAndStereoToFloatStereo) {
  // 8-bit samples are unsigned around 0x80 (0xC0 gives 0.5, 0x00 gives -1), 16-bit samples are
  // signed over 32768 (16384 gives 0.5), and mono is copied to both channels.
  const FormatCase cases[] = {
      {"8-bit mono", 1, 8, 11025, std::string("\x80\xC0\x00", 3), {0.0f, 0.0f, 0.5f, 0.5f, -1.0f, -1.0f}},
      {"8-bit stereo", 2, 8, 22050, std::string("\xC0\x40", 2), {0.5f, -0.5f}},
      {"16-bit mono", 1, 16, 44100, Le16(16384) + Le16(-32768), {0.5f, 0.5f, -1.0f, -1.0f}},
      {"16-bit stereo", 2, 16, 48000, Le16(-16384) + Le16(8192), {-0.5f, 0.25f}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto wave = Decode(Wave(c.Channels, c.Bits, c.Rate, c.Data));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->Rate, c.Rate);
    ASSERT_EQ(wave->Samples.size(), c.Expected.size());
    for (size_t i = 0; i < c.Expected.size(); ++i) EXPECT_FLOAT_EQ(wave->Samples[i], c.Expected[i]);
  }
}

TEST(WaveFile, SkipsUnknownChunksAndReadsOurOwnWriter) {
  // An odd-sized chunk is followed by a pad byte, so the 3-byte LIST takes 4 bytes to skip.
  const auto withList = Decode(Wave(1, 16, 22050, Le16(100), "LIST" + Le32(3) + "abc" + std::string(1, '\0')));
  ASSERT_TRUE(withList);
  EXPECT_EQ(withList->FrameCount(), 1u);

  // Four samples over two channels make two frames; sample 1 is the first frame's right channel,
  // within 16-bit rounding.
  const std::string written = soundgen::EncodeWave16({0.5f, -0.5f, 0.25f, 0.0f}, 44100, 2);
  const auto wave = Decode(written);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->FrameCount(), 2u);
  EXPECT_NEAR(wave->Samples[1], -0.5f, 1e-4f);
}

TEST(WaveFile, RefusesGarbageTruncatedAndUnplayableFiles) {
  const std::string good = Wave(1, 16, 22050, Le16(1) + Le16(2) + Le16(3));
  std::string compressed = Wave(1, 16, 22050, Le16(1));
  // Byte 20 is the low byte of the format tag, after the 12-byte RIFF header and the 8-byte fmt
  // chunk header.
  compressed[20] = 2;  // ADPCM
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"garbage", "this is not a sound at all, not even close"},
      {"cut in the header", good.substr(0, 30)},
      {"cut in the data", good.substr(0, good.size() - 2)},
      {"compressed", compressed},
      {"24 bit", Wave(1, 24, 22050, std::string(6, '\0'))},
      {"six channels", Wave(6, 16, 22050, std::string(12, '\0'))},
      {"absurd rate", Wave(1, 16, 7, Le16(1))},
      {"no samples", Wave(1, 16, 22050, "")},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    std::string why;
    EXPECT_FALSE(Decode(bytes, &why));
    // A refusal must also say why.
    EXPECT_FALSE(why.empty());
  }
  // A huge declared chunk size must not be believed.
  std::string lying = good;
  // Byte 40 is the data chunk's size: 12 + 24 for fmt + 4 for "data".
  lying.replace(40, 4, Le32(0xFFFFFFF0u));
  EXPECT_FALSE(Decode(lying));
}

}  // namespace
