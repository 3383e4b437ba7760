// Killing the program at any moment of a settings write leaves either the old
// or the new complete file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>

#include "engine/platform/files.h"

namespace {
// Reads the file as raw bytes; a missing file gives an empty string, which matches neither
// expected text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(AtomicWrite, InterruptedWritesNeverLeaveAHalfFile) {
  // The process id in the folder name keeps concurrent test runs apart.
  const auto dir = std::filesystem::temp_directory_path() / ("qv_atomic_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Config.cfg").string();
  // The two texts have different lengths, so a write that was cut short shows up as a wrong size.
  const std::string oldText(200000, 'o'), newText(300000, 'n');
  ASSERT_TRUE(platform::WriteFileAtomically(path, oldText));
  for (int round = 0; round < 12; ++round) {
    // The child rewrites the file forever, alternating the two texts; only SIGKILL ends it, so it
    // never returns into the test framework.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        platform::WriteFileAtomically(path, newText);
        platform::WriteFileAtomically(path, oldText);
      }
    }
    // The delay grows by 700 microseconds each round (300, 1000, ... 8000), so the kill lands at
    // different points of a write.
    usleep(300 + 700 * round);
    kill(child, SIGKILL);
    // The child is reaped before the read, so no write can still be under way.
    waitpid(child, nullptr, 0);
    const std::string now = ReadAll(path);
    EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
  }
  std::filesystem::remove_all(dir);
}

TEST(ReadWholeFile, OnlyPlainFilesAreRead) {
  const auto dir = std::filesystem::temp_directory_path() / ("qv_read_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "folder");
  const std::string path = (dir / "file.bin").string();
  // The leading zero byte checks that the content is not cut off at a NUL.
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::string("\0ab", 3)));
  const auto bytes = platform::ReadWholeFile(path);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{0, 'a', 'b'}));
  EXPECT_FALSE(platform::ReadWholeFile((dir / "folder").string()).has_value());
  EXPECT_FALSE(platform::ReadWholeFile((dir / "missing").string()).has_value());
  // A named pipe is refused at once instead of waiting for a writer.
  const std::string pipe = (dir / "Config.cfg").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The read runs on another thread, so a blocking open shows up as a timeout instead of hanging
  // the test.
  auto read = std::async(std::launch::async, [&] { return platform::ReadWholeFile(pipe); });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "reading a named pipe waits for a writer";
    // Opening the pipe for writing releases a reader blocked in open, so that get() below can
    // return.
    std::ofstream(pipe) << "x";  // let the reader go
  }
  EXPECT_FALSE(read.get().has_value());
  std::filesystem::remove_all(dir);
}
