#include "engine/audio/tide_sound3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_fixtures.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/game_sound_setup.h"

namespace {

using audiotest::ConstantWave;
using audiotest::WriteFile;

constexpr int kRate = TTideSound3D::kOutputRate;

float Peak(const std::vector<float>& v) { return audiotest::Peak(v); }

// A sound component heard only by the test, with one stereo path and the given sounds.
class SoundTest : public ::testing::Test {
 protected:
  SoundTest() : sound_(clock_, TAudioOutput::Memory), folder_(audiotest::TempFolder("sound")) {
    TAudioPathListItem& path = sound_.AudioPathList().Add();
    path.Name = "path";
    path.AudioPathType = aptStereo;
  }

  TSoundListItem& AddSound(const std::string& name, float level, int frames, int rate = kRate, int volume = 100) {
    TSoundListItem& item = sound_.SoundList().Add();
    item.Name = name;
    item.SetFileName(WriteFile(folder_, name + ".wav", ConstantWave(level, frames, rate)));
    item.Volume = volume;
    return item;
  }

  // The next `frames` frames of the left channel.
  std::vector<float> Hear(int frames) {
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    sound_.Mixer().Render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
  }

  // How many frames sound before the mix falls silent (up to `limit`).
  int SoundingFrames(int limit) {
    const std::vector<float> heard = Hear(limit);
    int last = 0;
    for (int i = 0; i < limit; ++i)
      if (std::fabs(heard[i]) > 1e-6f) last = i + 1;
    return last;
  }

  platform::ManualClock clock_{1000};
  TTideSound3D sound_;
  std::string folder_;
};

TEST_F(SoundTest, OverlappingInstancesSumAndStopSilencesThemAll) {
  sound_.CreateAudioPaths();
  TSoundListItem& shot = AddSound("shot", 0.25f, 4000);
  shot.Play();
  EXPECT_NEAR(Hear(100)[50], 0.25f, 1e-3f);
  shot.Play();
  EXPECT_NEAR(Hear(100)[50], 0.5f, 1e-3f);
  EXPECT_TRUE(shot.IsSounding());

  shot.Stop();
  EXPECT_EQ(Peak(Hear(100)), 0.0f);
  EXPECT_EQ(sound_.Mixer().VoiceCount(), 0);
  EXPECT_EQ(sound_.AudioPathList()[0].LastSound(), nullptr);
}

TEST_F(SoundTest, PathVolumeIsInHundredthsOfADecibelAndClamped) {
  const std::pair<int, int> cases[] = {{100, 0}, {80, -2000}, {50, -5000}, {0, -10000}, {150, 0}, {-5, -10000}};
  TAudioPathListItem& path = sound_.AudioPathList()[0];
  for (const auto& [volume, hundredths] : cases) {
    path.SetPathVolume(volume);
    EXPECT_EQ(path.PathVolume(), hundredths) << "volume " << volume;
  }
}

TEST_F(SoundTest, EveryPlaySetsTheVolumeOfItsPathForAllStillSounding) {
  sound_.CreateAudioPaths();
  TSoundListItem& explosion = AddSound("bombexp", 0.5f, 20000);
  TSoundListItem& click = AddSound("check1", 0.0f, 100, kRate, 80);
  explosion.Play();
  EXPECT_NEAR(Hear(10)[5], 0.5f, 1e-3f);
  click.Play();  // a click at 80 is -20 dB: the explosion drops to a tenth
  EXPECT_NEAR(Hear(10)[5], 0.05f, 1e-3f);
  explosion.Play();  // back to full volume, now two instances
  EXPECT_NEAR(Hear(10)[5], 1.0f, 1e-3f);
}

TEST_F(SoundTest, RepeatCountLoopAndFrequencyShapeHowLongASoundPlays) {
  sound_.CreateAudioPaths();
  TSoundListItem& once = AddSound("once", 0.3f, 1000);
  once.Play();
  EXPECT_EQ(SoundingFrames(5000), 1000);

  TSoundListItem& thrice = AddSound("thrice", 0.3f, 1000);
  thrice.SetRepeatCount(2);
  thrice.Play();
  EXPECT_EQ(SoundingFrames(5000), 3000);

  // A file at half the output rate lasts twice as long; Frequency overrides the file's rate.
  TSoundListItem& slow = AddSound("slow", 0.3f, 1000, kRate / 2);
  slow.Play();
  EXPECT_NEAR(SoundingFrames(5000), 2000, 1);
  slow.Frequency = kRate;
  slow.Play();
  EXPECT_NEAR(SoundingFrames(5000), 1000, 1);
}

TEST_F(SoundTest, APathFrequencyReachesTheMixOnlyWhenItChanges) {
  sound_.CreateAudioPaths();
  TAudioPathListItem& path = sound_.AudioPathList()[0];
  ASSERT_EQ(path.Frequency, 22050);
  // A fresh path plays at each file's own rate; asking for the rate it already
  // holds changes nothing.
  TSoundListItem& fanfare = AddSound("fanfare", 0.3f, 1000, kRate);
  fanfare.Frequency = 22050;
  fanfare.Play();
  EXPECT_EQ(SoundingFrames(5000), 1000);
  // Once it has been changed, the same value is a change again.
  fanfare.Frequency = 0;
  fanfare.Play();
  EXPECT_EQ(SoundingFrames(5000), 1000);
  fanfare.Frequency = 22050;
  fanfare.Play();
  EXPECT_NEAR(SoundingFrames(5000), 2000, 1);
  path.SetFrequency(-7);
  EXPECT_EQ(path.Frequency, 0);
}

TEST_F(SoundTest, APathFasterThanATinySoundStillCountsItsPassesAndStaysInsideIt) {
  sound_.CreateAudioPaths();
  // Ten frames played 25 at a time: every output frame jumps over whole passes.
  TSoundListItem& tick = AddSound("tick", 0.3f, 10);
  tick.Frequency = 25 * kRate;
  tick.SetRepeatCount(2);  // 30 frames in all: the second output frame is the last
  tick.Play();
  EXPECT_EQ(SoundingFrames(100), 2);

  tick.SetLoop(true);
  tick.Play();
  for (float heard : Hear(5000)) ASSERT_NEAR(heard, 0.3f, 1e-3f);
  tick.Stop();
}

TEST_F(SoundTest, ALoopingSoundRepeatsUntilStoppedOrUntilLoopIsCleared) {
  sound_.CreateAudioPaths();
  TSoundListItem& waves = AddSound("begin", 0.3f, 1000);
  waves.SetLoop(true);
  waves.Play();
  EXPECT_EQ(SoundingFrames(10000), 10000);
  waves.Stop();
  EXPECT_EQ(SoundingFrames(1000), 0);

  waves.Play();
  Hear(2500);  // halfway through the third pass
  waves.SetLoop(false);
  EXPECT_EQ(SoundingFrames(5000), 500);
}

TEST_F(SoundTest, NothingSoundsBeforeTheAudioPathsExist) {
  TSoundListItem& shot = AddSound("shot", 0.3f, 1000);
  EXPECT_NO_THROW(shot.Play());
  EXPECT_TRUE(shot.Loaded());
  EXPECT_EQ(SoundingFrames(2000), 0);
}

TEST_F(SoundTest, AMissingOrBrokenFileRaisesTheLoadErrorAndStaysUnloaded) {
  TSoundListItem& missing = sound_.SoundList().Add();
  missing.SetFileName("Sounds\\nothing_here.wav");
  TSoundListItem& garbage = sound_.SoundList().Add();
  garbage.SetFileName(WriteFile(folder_, "garbage.wav", "RIFF....WAVEfmt nonsense"));
  for (TSoundListItem* item : {&missing, &garbage}) {
    try {
      item->Play();
      FAIL() << "no error for " << item->FileName();
    } catch (const EAudioError& e) {
      EXPECT_EQ(std::string(e.what()), "Error loading sound: " + item->FileName());
    }
    EXPECT_FALSE(item->Loaded());
  }
}

TEST_F(SoundTest, FindMatchesNamesExactly) {
  TSoundListItem& shot = AddSound("shot", 0.1f, 10);
  EXPECT_EQ(sound_.SoundList().Find("shot"), &shot);
  EXPECT_EQ(sound_.SoundList().Find("Shot"), nullptr);
  EXPECT_EQ(sound_.SoundList().Find("shot "), nullptr);
}

TEST_F(SoundTest, PooledPathsAreHandedOutInTurnSkippingBusyOnes) {
  sound_.AudioPathList().Clear();
  for (int i = 0; i < 3; ++i) {
    TAudioPathListItem& path = sound_.AudioPathList().Add();
    path.AudioPathType = aptStereo;
    path.Pool = true;
  }
  TAudioPathListItem& mono = sound_.AudioPathList().Add();
  mono.AudioPathType = aptMono;
  sound_.CreateAudioPaths();
  TAudioPathListCollection& paths = sound_.AudioPathList();

  TSoundListItem& shot = AddSound("shot", 0.2f, 50000);
  shot.AudioPathPool = appStereo;
  shot.Play();
  EXPECT_EQ(shot.CurrentPath(), &paths[1]);
  shot.Play();
  EXPECT_EQ(shot.CurrentPath(), &paths[2]);
  EXPECT_TRUE(paths[1].IsBusy());  // the sound it carries still plays, elsewhere too
  shot.Play();
  EXPECT_EQ(shot.CurrentPath(), &paths[0]);
  // All three busy: the last one looked at is taken anyway.
  shot.Play();
  EXPECT_EQ(shot.CurrentPath(), &paths[0]);

  // Stopped, the paths forget the sound; a short one that has finished frees
  // its path once 250 ms have passed since it started.
  shot.Stop();
  TSoundListItem& click = AddSound("click", 0.2f, 10);
  click.AudioPathPool = appStereo;
  click.Play();
  EXPECT_EQ(click.CurrentPath(), &paths[1]);
  Hear(100);
  EXPECT_TRUE(paths[1].IsBusy());
  clock_.Advance(250);
  EXPECT_FALSE(paths[1].IsBusy());
  EXPECT_EQ(paths[1].LastSound(), nullptr);

  EXPECT_EQ(paths.FindFreePath(apt3D), nullptr);  // the mono path is not pooled
}

TEST(SoundWithoutDevice, LoadsAndPlaysSilentlyWithoutFailing) {
  platform::ManualClock clock;
  TTideSound3D sound(clock, TAudioOutput::None);
  SetUpGameSound(sound);
  sound.CreateAudioPaths();
  const std::string folder = audiotest::TempFolder("silent");
  TSoundListItem& shot = *sound.SoundList().Find("shot");
  shot.SetFileName(WriteFile(folder, "shot.wav", ConstantWave(0.5f, 100, 22050)));
  for (int i = 0; i < 1000; ++i) shot.Play();
  EXPECT_TRUE(shot.Loaded());
  EXPECT_EQ(sound.Mixer().VoiceCount(), 0);  // nothing piles up when nobody listens
}

TEST(GameSoundSetup, FillsThePathTheEffectsAndTheModules) {
  platform::ManualClock clock;
  TTideSound3D sound(clock, TAudioOutput::Memory);
  SetUpGameSound(sound);
  ASSERT_EQ(sound.AudioPathList().Count(), 1);
  const TAudioPathListItem& path = sound.AudioPathList()[0];
  EXPECT_EQ(path.Name, "path");
  EXPECT_EQ(path.AudioPathType, aptStereo);
  EXPECT_EQ(path.Channels, 32);

  ASSERT_EQ(sound.SoundList().Count(), 15);
  EXPECT_EQ(sound.SoundList().Find("check1")->Volume, 80);
  EXPECT_EQ(sound.SoundList().Find("check2")->FileName(), "Sounds\\BULLET13.wav");
  EXPECT_EQ(sound.SoundList().Find("enemyshot")->FileName(), sound.SoundList().Find("shot")->FileName());
  EXPECT_EQ(sound.SoundList().Find("takeit")->FileName(), "Sounds\\COIN_DRO.wav");
  EXPECT_EQ(sound.SoundList().Find("hit")->FileName(), "Sounds\\HULLHIT.wav");
  EXPECT_EQ(sound.SoundList().Find("lifelost")->FileName(), "Sounds\\SHIPLOST.wav");

  ASSERT_EQ(sound.ModList().Count(), 3);
  const char* const modules[][2] = {{"menumusic", "Sounds\\1.xm"}, {"gamemusic", "Sounds\\2.xm"}, {"losemusic", "Sounds\\3.xm"}};
  for (const auto& [name, file] : modules) {
    const TModListItem* item = sound.ModList().Find(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->FileName, file);
    EXPECT_TRUE(item->Loop);
  }
}

}  // namespace
