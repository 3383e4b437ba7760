#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game_run.h"

TEST(Harness, ShortRunWritesAScreenshotAndADump) {
  GameRun run;
  ASSERT_EQ(run.Run("", 3, {3}, {3}), 0);
  EXPECT_EQ(run.Dump(3).at("CurrentScreen"), 2);
  EXPECT_EQ(run.Dump(3).at("Timer"), "menu");
  std::ifstream png(run.ScreenshotPath(3), std::ios::binary);
  char header[24] = {};
  png.read(header, sizeof header);
  ASSERT_TRUE(png) << "no screenshot";
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  auto be32 = [&](int at) {
    return (uint32_t(uint8_t(header[at])) << 24) | (uint32_t(uint8_t(header[at + 1])) << 16) |
           (uint32_t(uint8_t(header[at + 2])) << 8) | uint8_t(header[at + 3]);
  };
  EXPECT_EQ(be32(16), 800u);
  EXPECT_EQ(be32(20), 600u);
}

TEST(Harness, BadFlagsAndScriptsExitWithTwo) {
  const std::string bin = std::string(QV_BIN_DIR) + "/qorvane";
  for (const char* args : {"--frames", "--bogus", "--dump 3", "--script /nonexistent.txt", "--script /"}) {
    const int status = std::system((bin + " --headless " + args + " 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
  }
  GameRun run;
  EXPECT_EQ(run.Run("12 jump\n", 3, {}), 2);
}

TEST(Harness, MissingPicturesStopTheGameWithOne) {
  const auto dir = std::filesystem::temp_directory_path() / "qv_no_data";
  std::filesystem::create_directories(dir);
  const std::string command = std::string(QV_BIN_DIR) + "/qorvane --headless --fast --frames 3 --data " +
                              dir.string() + " 2>" + (dir / "err.txt").string();
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(dir / "err.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty());
  std::filesystem::remove_all(dir);
}

// A run with a sound device ends without waiting for the device to play out
// its last buffers: its exit code, its screenshot and what it learned about
// the archive on a first start must all be there all the same.
TEST(Harness, ARunWithASoundDeviceEndsWithItsCodeAndItsFilesWritten) {
  GameRun run;
  const std::string& dir = run.Folder();
  const std::string env = "SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + dir + "/config XDG_DATA_HOME=" + dir +
                          "/data XDG_CACHE_HOME=" + dir + "/cache ";
  const std::string game = std::string(QV_BIN_DIR) + "/qorvane --fast --frames 5 --data " + dir;
  const std::string cache = dir + "/cache/qorvane/checked-pictures.bin";
  struct Case {
    std::string flags;
    int code;
  };
  for (const Case& c : {Case{" --screenshot 5:" + run.ScreenshotPath(5), 0}, Case{" --dump 5:/nonexistent/d.json", 1}}) {
    std::filesystem::remove(cache);
    std::filesystem::remove(run.ScreenshotPath(5));
    const int status = std::system((env + game + c.flags + " 2>" + dir + "/err.txt").c_str());
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.flags;
    EXPECT_TRUE(std::filesystem::exists(cache)) << c.flags;
    EXPECT_EQ(std::filesystem::exists(run.ScreenshotPath(5)), c.code == 0) << c.flags;
  }
  std::ifstream err(dir + "/err.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("cannot write /nonexistent/d.json"), std::string::npos) << text;
}

TEST(Harness, NoDisplayStopsTheGameWithAMessage) {
  GameRun run;
  const std::string command = "SDL_VIDEODRIVER=nosuchdriver " + std::string(QV_BIN_DIR) + "/qorvane --frames 3 --data " +
                              run.Folder() + " 2>" + run.Folder() + "/err.txt";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(run.Folder() + "/err.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("This application will now exit."), std::string::npos) << text;
}

// Every frame drawn off screen must leave nothing behind: moving the main
// menu's cursor for five times as long does not raise the peak memory.
TEST(Harness, LongHeadlessRunsKeepTheirMemory) {
  std::string script;
  for (int tick = kMenuTick + 20; tick < 12000; tick += 12) script += Press(tick, "Down");
  // The sanitizer build keeps freed memory in a quarantine of 256 MB, which
  // fills slowly and would look like growth: the runs keep it small.
  setenv("ASAN_OPTIONS", "detect_leaks=0:quarantine_size_mb=4", 1);
  GameRun shortRun, longRun;
  shortRun.DrawEveryFrame = longRun.DrawEveryFrame = true;
  ASSERT_EQ(shortRun.Run(script, 2400, {}), 0);
  ASSERT_EQ(longRun.Run(script, 12000, {}), 0);
  ASSERT_GT(shortRun.PeakKb(), 0);
  EXPECT_LT(longRun.PeakKb(), shortRun.PeakKb() + 32 * 1024)
      << "peak " << shortRun.PeakKb() << " KB after 2400 ticks, " << longRun.PeakKb() << " KB after 12000";
}
