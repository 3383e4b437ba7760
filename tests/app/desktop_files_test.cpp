#include "app/desktop_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(DesktopSettings, ReadsSwitchesSkipsNoiseAndWritesWhatItReads) {
  const TDesktopSettings s = ReadDesktopSettings(
      "# comment\n  vsync =  on # wait for the refresh\r\ninteger-scaling=yes\nbogus = on\nno equals sign\n");
  EXPECT_TRUE(s.VSync);
  EXPECT_TRUE(s.IntegerScaling);
  const TDesktopSettings defaults = ReadDesktopSettings("vsync = maybe\n");
  EXPECT_FALSE(defaults.VSync);
  EXPECT_FALSE(defaults.IntegerScaling);
  TDesktopSettings mixed;
  mixed.IntegerScaling = true;
  const TDesktopSettings back = ReadDesktopSettings(DesktopSettingsText(mixed));
  EXPECT_FALSE(back.VSync);
  EXPECT_TRUE(back.IntegerScaling);
}

TEST(DesktopSettings, UserFolderFollowsXdgConfigHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = oldXdg ? oldXdg : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/sailor", 1);
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(UserSettingsFolder(), "/tmp/cfg/qorvane");
  setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // ignored, as the rules say
  EXPECT_EQ(UserSettingsFolder(), "/home/sailor/.config/qorvane");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserSettingsFolder(), "/home/sailor/.config/qorvane");
  if (oldXdg) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
  EXPECT_EQ(InFolder("", "Config.cfg"), "Config.cfg");
  EXPECT_EQ(InFolder("/a/b", "Config.cfg"), "/a/b/Config.cfg");
}
