#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "audio_fixtures.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/module_player.h"
#include "engine/audio/tide_sound3d.h"
#include "engine/audio/xm_layout.h"

namespace {

constexpr int kRate = TTideSound3D::kOutputRate;
constexpr int kStreamRate = TModListItem::kStreamRate;

class ModuleTest : public ::testing::Test {
 protected:
  ModuleTest() : sound_(clock_, TAudioOutput::Memory), folder_(audiotest::TempFolder("module")) {}

  TModListItem& AddModule(const std::string& name, const std::string& bytes, bool loop) {
    TModListItem& item = sound_.ModList().Add();
    item.Name = name;
    item.FileName = audiotest::WriteFile(folder_, name + ".xm", bytes);
    item.Loop = loop;
    return item;
  }

  // Plays `seconds` of the mix the way the sound card would, in small pieces,
  // giving the module's worker time to keep up (the test runs faster than real time).
  // Returns the left channel at the module's own rate (every second output frame).
  std::vector<float> Listen(TModListItem& item, double seconds) {
    const int total = static_cast<int>(seconds * kRate);
    constexpr int kPiece = 1024;
    std::vector<float> stereo(2 * kPiece);
    std::vector<float> left;
    for (int done = 0; done < total; done += kPiece) {
      item.WaitForStream();
      const int n = std::min(kPiece, total - done);
      sound_.Mixer().Render(stereo.data(), n);
      for (int i = 0; i < n; ++i)
        if ((done + i) % 2 == 0) left.push_back(stereo[2 * i]);
    }
    return left;
  }

  // The module as the player renders it from the start, left channel, as the mixer scales it.
  static std::vector<float> Reference(const std::string& bytes, double seconds) {
    auto player = TModulePlayer::FromMemory(audiotest::Bytes(bytes));
    std::vector<int16_t> rendered(static_cast<size_t>(seconds * kStreamRate) * 2);
    player->SetLooping(true);
    player->Render(kStreamRate, rendered.data(), rendered.size() / 2);
    std::vector<float> left(rendered.size() / 2);
    for (size_t i = 0; i < left.size(); ++i) left[i] = rendered[2 * i] / 32768.0f;
    return left;
  }

  static size_t FirstSound(const std::vector<float>& samples) {
    for (size_t i = 0; i < samples.size(); ++i)
      if (samples[i] != 0.0f) return i;
    return samples.size();
  }

  platform::ManualClock clock_;
  TTideSound3D sound_;
  std::string folder_;
};

TEST_F(ModuleTest, PlayStartsAfterTheClearedSecondAndStopFallsSilent) {
  const std::string bytes = audiotest::TestModule(2);
  TModListItem& music = AddModule("menumusic", bytes, true);
  music.Play();
  EXPECT_TRUE(music.Loaded());
  const std::vector<float> heard = Listen(music, 3.0);
  // The first half of the buffer was cleared; the music begins one second in,
  // from the module's very start.
  EXPECT_GE(FirstSound(heard), static_cast<size_t>(kStreamRate));
  const std::vector<float> reference = Reference(bytes, 2.0);
  for (size_t i = 0; i < 2000; ++i) ASSERT_FLOAT_EQ(heard[kStreamRate + i], reference[i]) << i;

  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(audiotest::Peak(Listen(music, 0.5)), 0.0f);
}

TEST_F(ModuleTest, PlayAfterStopGoesOnWhereTheModuleStopped) {
  const std::string bytes = audiotest::TestModule(3);  // 23 seconds, every second unlike the others
  TModListItem& music = AddModule("gamemusic", bytes, true);
  music.Play();
  Listen(music, 10.0);
  music.Stop();
  Listen(music, 1.0);  // stopped time passes the module by
  music.Play();
  const std::vector<float> heard = Listen(music, 3.0);

  const size_t start = FirstSound(heard);
  ASSERT_LT(start, heard.size() - 2000);
  EXPECT_LE(start, static_cast<size_t>(kStreamRate));  // at most the cleared second is silent
  EXPECT_GE(start, static_cast<size_t>(kStreamRate / 2));

  // Find where in the module the resumed music lies: after 10 seconds, never at the start.
  const std::vector<float> reference = Reference(bytes, 20.0);
  const std::vector<float> window(heard.begin() + static_cast<long>(start), heard.begin() + static_cast<long>(start) + 2000);
  long found = -1;
  for (size_t at = 0; at + window.size() <= reference.size() && found < 0; ++at)
    if (std::equal(window.begin(), window.end(), reference.begin() + static_cast<long>(at))) found = static_cast<long>(at);
  ASSERT_GE(found, 0) << "the resumed music is not the module";
  EXPECT_GE(found, 10 * kStreamRate);
  EXPECT_LE(found, 12 * kStreamRate);
}

TEST_F(ModuleTest, AModuleThatDoesNotLoopStopsByItselfAfterItsLastNote) {
  const std::string bytes = audiotest::TestModule(1, 16);  // under two seconds
  TModListItem& jingle = AddModule("jingle", bytes, false);
  jingle.Play();
  const std::vector<float> heard = Listen(jingle, 6.0);
  EXPECT_FALSE(jingle.IsPlaying());
  // Its tail is heard to the end (it rendered in the last, partly filled second)...
  EXPECT_GT(audiotest::Peak(heard, kStreamRate + kStreamRate / 2, 2 * kStreamRate + kStreamRate / 2), 0.01f);
  // ...and then nothing.
  EXPECT_EQ(audiotest::Peak(heard, 4 * kStreamRate), 0.0f);
}

TEST_F(ModuleTest, MissingGarbageAndTruncatedFilesRaiseErrorsAndStayUnloaded) {
  TModListItem& missing = sound_.ModList().Add();
  missing.FileName = "Sounds\\no_such_module.xm";
  try {
    missing.Play();
    FAIL() << "no error for a missing file";
  } catch (const EAudioError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"Sounds\\no_such_module.xm\"");
  }
  EXPECT_FALSE(missing.Loaded());

  const std::string good = audiotest::TestModule(2);
  std::vector<std::pair<std::string, std::string>> broken = {
      {"garbage", std::string(4000, 'x')},
      {"empty", ""},
      {"signature only", "Extended Module: "},
  };
  for (size_t cut : {good.size() / 10, good.size() / 3, good.size() / 2, good.size() - 1})
    broken.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
  for (const auto& [name, bytes] : broken) {
    SCOPED_TRACE(name);
    TModListItem& item = AddModule("broken", bytes, true);
    try {
      item.Load();
      ADD_FAILURE() << "no error";
    } catch (const EAudioError& e) {
      EXPECT_EQ(std::string(e.what()), "Error loading module: " + item.FileName);
    }
    EXPECT_FALSE(item.Loaded());
  }
}

// A module fetched ahead loads as one read at Load: the same errors, the same
// music from its start; a file name changed after the fetch is read anew.
TEST_F(ModuleTest, APrefetchedModuleLoadsAsItsFileWouldLoadThen) {
  struct Case {
    const char* name;
    std::string bytes;  // empty name: no file at all
    const char* error;
  };
  const std::string good = audiotest::TestModule(2);
  for (const Case& c : {Case{"missing", "", "Cannot open file"}, Case{"garbage", std::string(4000, 'x'), "Error loading module"}}) {
    SCOPED_TRACE(c.name);
    TModListItem& item = c.bytes.empty() ? sound_.ModList().Add() : AddModule(c.name, c.bytes, true);
    if (c.bytes.empty()) item.FileName = "Sounds\\no_such_module.xm";
    item.Prefetch();
    try {
      item.Play();
      ADD_FAILURE() << "no error";
    } catch (const EAudioError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
    EXPECT_FALSE(item.Loaded());
    // Nothing is kept from the failed fetch: the file, now a module, loads.
    item.FileName = audiotest::WriteFile(folder_, std::string(c.name) + "_fixed.xm", good);
    EXPECT_NO_THROW(item.Load());
    EXPECT_TRUE(item.Loaded());
  }

  TModListItem& music = AddModule("menumusic", std::string(4000, 'x'), true);
  music.Prefetch();
  music.FileName = audiotest::WriteFile(folder_, "renamed.xm", good);  // named anew before Play
  music.Play();
  const std::vector<float> heard = Listen(music, 3.0);
  const std::vector<float> reference = Reference(good, 2.0);
  for (size_t i = 0; i < 2000; ++i) ASSERT_FLOAT_EQ(heard[kStreamRate + i], reference[i]) << i;
  music.Prefetch();  // loaded already: nothing to fetch
  music.Unload();
}

TEST(XmLayout, AcceptsWholeModulesAndFindsEveryCut) {
  const std::string good = audiotest::TestModule(2);
  const auto* bytes = reinterpret_cast<const uint8_t*>(good.data());
  EXPECT_TRUE(CheckXmLayout(bytes, good.size()));
  for (size_t cut = 0; cut < good.size(); cut += 97) EXPECT_FALSE(CheckXmLayout(bytes, cut)) << "cut at " << cut;
}

TEST_F(ModuleTest, UnloadEndsTheWorkerAndTheModuleCanBeLoadedAgain) {
  TModListItem& music = AddModule("losemusic", audiotest::TestModule(1), true);
  // What the form does when it closes: play, then unload.
  music.Play();
  music.Unload();
  EXPECT_FALSE(music.Loaded());
  EXPECT_EQ(audiotest::Peak(Listen(music, 0.5)), 0.0f);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_GT(audiotest::Peak(Listen(music, 2.0)), 0.01f);
}

TEST(ModuleStreaming, KeepsPlayingFromTheAudioThreadWhileTheGameThreadIsBusy) {
  platform::ManualClock clock;
  TTideSound3D sound(clock, TAudioOutput::Memory);
  const std::string folder = audiotest::TempFolder("stream");
  TModListItem& music = sound.ModList().Add();
  music.FileName = audiotest::WriteFile(folder, "music.xm", audiotest::TestModule(2));
  music.Loop = true;
  music.Play();
  // A stand-in for the sound card: pulls 2.5 seconds in real time, without
  // waiting for anyone, while this thread does nothing for the music.
  float loudest = 0.0f;
  std::thread card([&] {
    std::vector<float> stereo(2 * 441);
    for (int i = 0; i < 250; ++i) {
      sound.Mixer().Render(stereo.data(), 441);
      if (i >= 110) loudest = std::max(loudest, audiotest::Peak(stereo));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  card.join();
  EXPECT_GT(loudest, 0.01f);
  music.Stop();
}

}  // namespace
