/*
 * Checks that the game music setup fills a five-song list found by exact, case-sensitive name,
 * that playing and updating a song leaves it unopened, and that song volume and pan are clamped.
 */
#include "engine/audio/tide_music.h"

#include <gtest/gtest.h>

#include "engine/audio/game_sound_setup.h"

namespace {

TEST(TideMusic, HoldsTheSongListAndStaysQuiet) {
  TTideMusic music;
  SetUpGameMusic(music);
  ASSERT_EQ(music.Songs().Count(), 5);
  TSongListItem* check = music.Songs().Find("check");
  EXPECT_EQ(check, &music.Songs()[4]);
  EXPECT_EQ(check->FileName, "Sounds\\BULLET13.wav");
  EXPECT_EQ(music.Songs().Find("shot")->Volume(), 40);
  EXPECT_EQ(music.Songs().Find("Check"), nullptr);

  EXPECT_FALSE(check->Opened());
  check->Play();
  music.Update();
  EXPECT_FALSE(check->Opened());
}

TEST(TideMusic, VolumeAndPanAreClamped) {
  TSongListItem song;
  // Each pair is the value given and the value read back: 150 clamps to 100, and -1 clamps to 0.
  const int volumes[][2] = {{150, 100}, {-1, 0}, {55, 55}};
  for (const auto& [given, stored] : volumes) {
    song.SetVolume(given);
    EXPECT_EQ(song.Volume(), stored);
  }
  const int pans[][2] = {{-300, -100}, {300, 100}, {-20, -20}};
  for (const auto& [given, stored] : pans) {
    song.SetPan(given);
    EXPECT_EQ(song.Pan(), stored);
  }
}

}  // namespace
