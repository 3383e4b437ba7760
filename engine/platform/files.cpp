#include "engine/platform/files.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace platform {

std::string GamePath(const std::string& gameName) {
  std::string path = gameName;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool FileExists(const std::string& gameName) {
  return access(GamePath(gameName).c_str(), F_OK) == 0;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& gameName) {
  std::ifstream in(GamePath(gameName), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFileAtomically(const std::string& gameName, const std::string& contents) {
  const std::string path = GamePath(gameName);
  const std::string temp = path + ".tmp";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < contents.size()) {
    ssize_t n = write(fd, contents.data() + written, contents.size() - written);
    if (n <= 0) {
      close(fd);
      unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // The new contents must be on disk before the name points at them.
  if (fsync(fd) != 0 || close(fd) != 0) {
    unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::string dir = ".";
  if (auto slash = path.find_last_of('/'); slash != std::string::npos) dir = path.substr(0, slash + 1);
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

bool ChangeDirectory(const std::string& dir) { return chdir(dir.c_str()) == 0; }

}  // namespace platform
