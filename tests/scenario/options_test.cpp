#include <gtest/gtest.h>

#include "app/config_file.h"
#include "game_run.h"

namespace {
constexpr int kStart = kMenuTick + 2;

// Main menu -> options: the cursor starts on the full-screen switch.
std::string OpenOptions(int& t) {
  std::string s = Press(t, "Down") + Press(t + 2, "Return");
  t += 4;
  return s;
}

std::string ConfigWith(bool music, bool sound) {
  TConfigValues v;
  ResetHighScores(v.HighScores);
  v.MusicOn = music;
  v.SoundOn = sound;
  return ConfigFileText(v);
}
}  // namespace

TEST(Options, MusicSwitchedOnThenCancelledStopsAgain) {
  GameRun run;
  run.WriteConfig(ConfigWith(false, true));
  int t = kStart;
  std::string script = OpenOptions(t);
  script += Press(t, "Down") + Press(t + 2, "Return");  // music switch on
  const int switched = t + 3;
  t += 4;
  // Down, Down to the edit field, Down to apply, Right to cancel, Return.
  script += Press(t, "Down") + Press(t + 2, "Down") + Press(t + 4, "Down") + Press(t + 6, "Right") + Press(t + 8, "Return");
  const int after = t + 11;
  ASSERT_EQ(run.Run(script, after, {kStart, switched, after}), 0);
  EXPECT_EQ(run.Dump(kStart).at("MusicOn"), false);
  EXPECT_EQ(run.Dump(kStart).at("ModulesPlaying").size(), 0u);
  EXPECT_EQ(run.Dump(switched).at("CurrentScreen"), 6);
  EXPECT_EQ(run.Dump(switched).at("MusicOn"), true);
  EXPECT_EQ(run.Dump(switched).at("ModulesPlaying"), nlohmann::json::array({"menumusic"}));
  EXPECT_EQ(run.Dump(after).at("CurrentScreen"), 3);
  EXPECT_EQ(run.Dump(after).at("MusicOn"), false);
  EXPECT_EQ(run.Dump(after).at("ModulesPlaying").size(), 0u);
  EXPECT_EQ(run.ConfigLines().at(1), "false");  // the file holds the restored settings
}

TEST(Options, FullScreenSwitchThenCancelChangesNothingAndApplyTogglesOnce) {
  GameRun run;
  int t = kStart;
  std::string script = OpenOptions(t);
  script += Press(t, "Return");  // full-screen switch
  script += Press(t + 2, "Escape");
  const int cancelled = t + 4;
  t += 4;
  script += OpenOptions(t);
  script += Press(t, "Return") + Press(t + 2, "Up") + Press(t + 4, "Return");  // switch, up to apply
  const int applied = t + 7;
  ASSERT_EQ(run.Run(script, applied, {cancelled, applied}), 0);
  EXPECT_EQ(run.Dump(cancelled).at("CurrentScreen"), 3);
  EXPECT_EQ(run.Dump(cancelled).at("FullScreenOn"), false);
  EXPECT_EQ(run.Dump(cancelled).at("FullScreenDevice"), false);
  EXPECT_EQ(run.Dump(applied).at("CurrentScreen"), 3);
  EXPECT_EQ(run.Dump(applied).at("FullScreenOn"), true);
  EXPECT_EQ(run.Dump(applied).at("FullScreenActive"), true);
  EXPECT_EQ(run.Dump(applied).at("FullScreenDevice"), true);
}

TEST(Options, EscapeWritesTheRestoredSettings) {
  GameRun run;
  int t = kStart;
  std::string script = OpenOptions(t);
  script += Press(t, "Down") + Press(t + 2, "Down") + Press(t + 4, "Return");  // sound off
  const int off = t + 5;
  script += Press(t + 6, "Escape");
  const int after = t + 9;
  ASSERT_EQ(run.Run(script, after, {off, after}), 0);
  EXPECT_EQ(run.Dump(off).at("SoundOn"), false);
  EXPECT_EQ(run.Dump(after).at("SoundOn"), true);
  EXPECT_EQ(run.Dump(after).at("CurrentScreen"), 3);
  const auto lines = run.ConfigLines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[2], std::string("\0true", 5));
}

TEST(Options, TypedTextIsKeptOnApply) {
  GameRun run;
  int t = kStart;
  std::string script = OpenOptions(t);
  // Up from the switch to apply, Up again to the edit field; Return gives it the keys.
  script += Press(t, "Up") + Press(t + 2, "Up") + Press(t + 4, "Return");
  script += At(t + 6, "text Ahoy!");
  script += Press(t + 8, "Backspace");  // the focused field takes it: one character goes
  script += Press(t + 10, "Return");    // focus released
  script += Press(t + 12, "Down") + Press(t + 14, "Return");  // apply
  const int typed = t + 11;
  const int after = t + 17;
  ASSERT_EQ(run.Run(script, after, {typed, after}), 0);
  const auto* edit = Widget(run.Dump(typed), "Edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ((*edit)["Text"], "Ahoy");
  EXPECT_EQ(run.Dump(after).at("CurrentScreen"), 3);
  EXPECT_EQ(run.Dump(after).at("ExtraInfo"), "Ahoy%");  // kept padded, as written to the file
  EXPECT_EQ(run.ConfigLines().at(3), "Ahoy%");
}
