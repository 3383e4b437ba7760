// The sound card path, through SDL's disk writer and through a driver that does not exist.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_fixtures.h"
#include "engine/audio/tide_sound3d.h"
#include "engine/platform/audio_device.h"

namespace {

TEST(SoundDevice, WhatIsPlayedReachesTheCard) {
  const std::string folder = audiotest::TempFolder("device");
  const std::string output = folder + "/card.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  {
    platform::ManualClock clock;
    TTideSound3D sound(clock);
    ASSERT_TRUE(sound.HasDevice());
    TAudioPathListItem& path = sound.AudioPathList().Add();
    path.AudioPathType = aptStereo;
    sound.CreateAudioPaths();
    TSoundListItem& shot = sound.SoundList().Add();
    shot.SetFileName(audiotest::WriteFile(folder, "shot.wav", audiotest::ConstantWave(0.5f, 22050, 22050)));
    shot.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  // The card may still be closing after its owner has gone; a new one opens
  // meanwhile, and the file is whole once the closing is over.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    platform::ManualClock clock;
    TTideSound3D again(clock);
    EXPECT_TRUE(again.HasDevice());
  }
  platform::FinishClosingAudio();
  const auto bytes = platform::ReadWholeFile(output);
  ASSERT_TRUE(bytes);
  ASSERT_GT(bytes->size(), 4000u);
  // 16-bit stereo: the constant half level comes out as 16383 or so.
  int loudest = 0;
  for (size_t i = 0; i + 1 < bytes->size(); i += 2)
    loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<int16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8)))));
  EXPECT_NEAR(loudest, 16383, 2);
}

TEST(SoundDevice, WithoutACardEverythingRunsSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::ManualClock clock;
  TTideSound3D sound(clock);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(sound.HasDevice());
  const std::string folder = audiotest::TempFolder("nodevice");
  TAudioPathListItem& path = sound.AudioPathList().Add();
  path.AudioPathType = aptStereo;
  sound.CreateAudioPaths();
  TSoundListItem& shot = sound.SoundList().Add();
  shot.SetFileName(audiotest::WriteFile(folder, "shot.wav", audiotest::ConstantWave(0.5f, 100, 22050)));
  TModListItem& music = sound.ModList().Add();
  music.FileName = audiotest::WriteFile(folder, "music.xm", audiotest::TestModule(1));
  music.Loop = true;
  EXPECT_NO_THROW(shot.Play());
  EXPECT_NO_THROW(music.Play());
  EXPECT_TRUE(music.Loaded());
  EXPECT_NO_THROW(music.Unload());
}

}  // namespace
