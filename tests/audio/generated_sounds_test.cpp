// The game's own sound files, as the build wrote them next to the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/module_player.h"
#include "engine/audio/wave_file.h"
#include "engine/audio/xm_layout.h"
#include "engine/platform/files.h"

namespace {

// The Sounds folder beside the build output. It ends with a slash, so file names are appended
// directly.
const std::string kSounds = std::string(QV_BIN_DIR) + "/Sounds/";

// An effect file together with its accepted duration range in seconds.
struct EffectCase {
  const char* File;
  double ShortestSeconds, LongestSeconds;
};

TEST(GeneratedSounds, EveryEffectIsAudibleShortAndStartsAndEndsAtRest) {
  const EffectCase cases[] = {
      {"CLICK20.wav", 0.02, 0.2},   {"BULLET13.wav", 0.05, 0.3},  {"explode1.wav", 0.3, 1.5},
      {"us_explosion.wav", 1.0, 3.0}, {"explosion.wav", 0.2, 1.0},  {"WoodBreak.wav", 0.3, 1.5},
      {"BIGGUN.wav", 0.5, 2.0},     {"FANFARE.wav", 1.0, 3.0},    {"DRUMROL4.wav", 1.0, 3.0},
      {"GLIDE.wav", 0.5, 2.0},      {"SEAWAVES.wav", 2.0, 6.0},   {"COIN_DRO.wav", 0.2, 1.0},
      {"HULLHIT.wav", 0.2, 1.0},    {"SHIPLOST.wav", 0.8, 2.5},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.File);
    const auto bytes = platform::ReadWholeFile(kSounds + c.File);
    ASSERT_TRUE(bytes) << "not generated";
    const auto wave = DecodeWave(bytes->data(), bytes->size());
    ASSERT_TRUE(wave);
    EXPECT_TRUE(wave->Rate == 22050 || wave->Rate == 44100);
    // For example, 22050 frames at 22050 Hz gives 1.0 s.
    const double seconds = static_cast<double>(wave->FrameCount()) / wave->Rate;
    EXPECT_GE(seconds, c.ShortestSeconds);
    EXPECT_LE(seconds, c.LongestSeconds);
    float peak = 0.0f;
    for (float s : wave->Samples) peak = std::max(peak, std::fabs(s));
    // The peak must be loud, above 0.5, yet stay short of full scale.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LT(peak, 0.999f);
    // No click: the first and last frames are at rest.
    for (size_t i : {size_t{0}, size_t{1}, wave->Samples.size() - 2, wave->Samples.size() - 1})
      EXPECT_LT(std::fabs(wave->Samples[i]), 0.01f);
    // Prints each effect's rate, length and peak level in dBFS.
    std::printf("  %-17s %5d Hz  %.3f s  peak %.1f dBFS\n", c.File, wave->Rate,
                seconds, 20.0 * std::log10(peak));
  }
}

TEST(GeneratedSounds, EveryModuleRunsAMinuteWithoutGapsOrClipping) {
  constexpr int kRate = 22050;
  constexpr double kSeconds = 60.0;
  for (const char* file : {"1.xm", "2.xm", "3.xm"}) {
    SCOPED_TRACE(file);
    const auto bytes = platform::ReadWholeFile(kSounds + file);
    ASSERT_TRUE(bytes) << "not generated";
    EXPECT_TRUE(CheckXmLayout(bytes->data(), bytes->size()));
    auto player = TModulePlayer::FromMemory(*bytes);
    ASSERT_TRUE(player);
    EXPECT_GE(player->DurationSeconds(), 60.0);
    player->SetLooping(true);

    // 60 s × 22050 Hz × 2 channels = 2,646,000 samples. Render is given and returns a count of
    // frames, so the size is halved.
    std::vector<int16_t> audio(static_cast<size_t>(kSeconds * kRate) * 2);
    // With looping on, the player must fill the whole minute.
    ASSERT_EQ(player->Render(kRate, audio.data(), audio.size() / 2), audio.size() / 2);
    int peak = 0;
    size_t quietRun = 0, longestQuiet = 0;
    double energy = 0.0;
    for (size_t f = 0; f < audio.size() / 2; ++f) {
      const int l = std::abs(static_cast<int>(audio[2 * f])), r = std::abs(static_cast<int>(audio[2 * f + 1]));
      peak = std::max({peak, l, r});
      energy += static_cast<double>(l) * l + static_cast<double>(r) * r;
      // Any frame at 100 or louder resets the quiet run.
      quietRun = std::max(l, r) < 100 ? quietRun + 1 : 0;  // below -50 dBFS counts as silence
      longestQuiet = std::max(longestQuiet, quietRun);
    }
    // No silence may last two seconds, which is 44100 frames.
    EXPECT_LT(longestQuiet, static_cast<size_t>(2 * kRate));
    // The peak must stay below 32767, so no sample reaches positive full scale.
    EXPECT_LT(peak, 32767);
    // The RMS is taken over every sample of both channels.
    const double rms = std::sqrt(energy / static_cast<double>(audio.size()));
    std::printf("  %s  %.1f s long, peak %.1f dBFS, rms %.1f dBFS, longest quiet %.2f s\n", file, player->DurationSeconds(),
                20.0 * std::log10(peak / 32768.0), 20.0 * std::log10(rms / 32768.0), static_cast<double>(longestQuiet) / kRate);
  }
}

}  // namespace
