#include "app/desktop_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/replay.h"

TEST(DesktopSettings, ReadsSwitchesSkipsNoiseAndWritesWhatItReads) {
  const TDesktopSettings s = ReadDesktopSettings(
      "# comment\n  vsync =  on # wait for the refresh\r\ninteger-scaling=yes\nbogus = on\nno equals sign\n");
  EXPECT_TRUE(s.VSync);
  EXPECT_TRUE(s.IntegerScaling);
  // A bad value keeps the default: vsync on, so that a 60 Hz display does
  // not tear; whole-number scaling off.
  const TDesktopSettings defaults = ReadDesktopSettings("vsync = maybe\n");
  EXPECT_TRUE(defaults.VSync);
  EXPECT_FALSE(defaults.IntegerScaling);
  TDesktopSettings mixed;
  mixed.VSync = false;
  mixed.IntegerScaling = true;
  const TDesktopSettings back = ReadDesktopSettings(DesktopSettingsText(mixed));
  EXPECT_FALSE(back.VSync);
  EXPECT_TRUE(back.IntegerScaling);
}

// The file a first start writes has vsync on.
TEST(DesktopSettings, ANewFileIsWrittenWithVsyncOn) {
  const std::string folder = ::testing::TempDir() + "desktop-cfg-" + std::to_string(::getpid());
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(LoadDesktopSettings(folder).VSync);
  std::ifstream in(folder + "/Desktop.cfg");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\nvsync = on\n"), std::string::npos) << text;
  EXPECT_TRUE(ReadDesktopSettings(text).VSync);
  std::filesystem::remove_all(folder);
}

// Each of the player's folders follows its own base-directory variable, and
// falls back under the home folder when that is unset or relative.
TEST(DesktopSettings, UserFoldersFollowTheirXdgVariables) {
  struct Case {
    const char* variable;
    std::string (*folder)();
    const char* underHome;
  };
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/sailor", 1);
  for (const Case& c : {Case{"XDG_CONFIG_HOME", UserSettingsFolder, "/home/sailor/.config/qorvane"},
                        Case{"XDG_CACHE_HOME", UserCacheFolder, "/home/sailor/.cache/qorvane"},
                        Case{"XDG_DATA_HOME", DefaultReplayFolder, "/home/sailor/.local/share/qorvane/replays"}}) {
    SCOPED_TRACE(c.variable);
    const char* old = std::getenv(c.variable);
    const std::string saved = old ? old : "";
    setenv(c.variable, "/tmp/xdg", 1);
    EXPECT_EQ(c.folder().rfind("/tmp/xdg/qorvane", 0), 0u) << c.folder();
    setenv(c.variable, "relative/xdg", 1);  // ignored, as the rules say
    EXPECT_EQ(c.folder(), c.underHome);
    unsetenv(c.variable);
    EXPECT_EQ(c.folder(), c.underHome);
    if (old) setenv(c.variable, saved.c_str(), 1);
  }
  setenv("HOME", oldHome.c_str(), 1);
  EXPECT_EQ(InFolder("", "Config.cfg"), "Config.cfg");
  EXPECT_EQ(InFolder("/a/b", "Config.cfg"), "/a/b/Config.cfg");
}
