#include <gtest/gtest.h>

#include "app/config_file.h"
#include "app/letter_code.h"

namespace {
TConfigValues Defaults() {
  TConfigValues v;
  ResetHighScores(v.HighScores);
  return v;
}
}  // namespace

TEST(ConfigFile, WritesTwentyFiveLinesAndReadsThemBack) {
  TConfigValues v = Defaults();
  v.FullScreenOn = false;
  v.MusicOn = false;
  v.SoundOn = true;
  v.ExtraInfo = "hello";
  v.PlayerName = "Sam%";  // typed with a trailing "%": gone after a save and reload
  v.HighScores[4].Name = "Kai";
  v.HighScores[4].Score = "5000";
  const std::string text = ConfigFileText(v);
  EXPECT_EQ(v.PlayerName, "Sam%%");  // padded in memory, as the game keeps it
  size_t lines = 0;
  for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 25u);

  TConfigValues back = Defaults();
  const TConfigRead r = ReadConfigText(text, back);
  EXPECT_FALSE(r.FullScreen);
  EXPECT_TRUE(r.MusicOff);
  EXPECT_FALSE(r.SoundOff);
  EXPECT_EQ(back.ExtraInfo, "hello");
  EXPECT_EQ(back.PlayerName, "Sam");
  EXPECT_EQ(back.HighScores[4].Name, "Kai");
  EXPECT_EQ(back.HighScores[4].Score, "5000");
  EXPECT_EQ(back.HighScores[0].Name, "Anonymous");
}

TEST(ConfigFile, ShortDamagedAndForeignFiles) {
  struct Case {
    const char* What;
    std::string Text;
    bool FullScreen, MusicOff;
  };
  const std::string off = EncodeLetters("false");
  const Case cases[] = {
      {"empty", "", true, false},
      {"short", off + "\r\n" + off + "\r\n", false, true},
      {"damaged first line", "!!!" + off.substr(1) + "\n", true, false},
      {"foreign", std::string("\x89PNG\r\n\x1a\n\0\0binary", 16) + std::string(5000, 'x'), true, false},
  };
  for (const auto& c : cases) {
    TConfigValues v = Defaults();
    const TConfigRead r = ReadConfigText(c.Text, v);
    EXPECT_EQ(r.FullScreen, c.FullScreen) << c.What;
    EXPECT_EQ(r.MusicOff, c.MusicOff) << c.What;
    // Fields the file does not fill keep the default table.
    EXPECT_EQ(v.HighScores[9].Name, "Anonymous") << c.What;
    EXPECT_EQ(v.HighScores[9].Score, "100") << c.What;
  }
}

// A hand-edited file: every line is cut at the longest the game writes, so a
// name of two million characters reads as fifteen, and lines past the 25th
// are not kept.
TEST(ConfigFile, LongLinesAreCutToWhatTheGameCouldHaveWritten) {
  const std::string longName = EncodeLetters(std::string(2000000, 'W'));
  std::string text;
  for (int i = 0; i < 3; ++i) text += EncodeLetters("false") + "\r\n";
  text += longName + "\r\n" + longName + "\r\n" + longName + "\n" + EncodeLetters("12345") + "\r\n";
  for (int i = 0; i < 100000; ++i) text += longName.substr(0, 40) + "\r\n";
  TConfigValues v = Defaults();
  const TConfigRead r = ReadConfigText(text, v);
  EXPECT_TRUE(r.MusicOff);
  EXPECT_EQ(v.ExtraInfo, std::string(15, 'W'));
  EXPECT_EQ(v.PlayerName, std::string(15, 'W'));
  EXPECT_EQ(v.HighScores[0].Name, std::string(15, 'W'));
  EXPECT_EQ(v.HighScores[0].Score, "12345");
  for (const auto& e : v.HighScores) EXPECT_LE(e.Name.size(), 15u);

  // The longest texts the game writes survive whole.
  TConfigValues most = Defaults();
  most.PlayerName = std::string(12, 'W');
  most.HighScores[9].Score = "-2147483648";
  TConfigValues back = Defaults();
  ReadConfigText(ConfigFileText(most), back);
  EXPECT_EQ(back.PlayerName, std::string(12, 'W'));
  EXPECT_EQ(back.HighScores[9].Score, "-2147483648");
}
