#include "engine/platform/files.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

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
  // Opened without waiting: a named pipe by that name would otherwise block
  // here until someone writes to it. Plain files read the same either way.
  const int fd = open(GamePath(gameName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // Only a plain file is a file to read (a folder or a device by that name is not).
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  // One byte more than the file holds, so that the read that finds its end
  // needs no larger buffer.
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size) + 1);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file grew meanwhile
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

namespace {

// Writes `contents` to `temp` and renames it over `path`; with `durable`, the
// contents reach the disk before the name points at them, and the rename too.
bool WriteAndRename(const std::string& temp, const std::string& path, const std::string& contents, bool durable) {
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
  if ((durable && fsync(fd) != 0) || close(fd) != 0) {
    unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  if (!durable) return true;
  std::string dir = ".";
  if (auto slash = path.find_last_of('/'); slash != std::string::npos) dir = path.substr(0, slash + 1);
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& gameName, const std::string& contents) {
  const std::string path = GamePath(gameName);
  return WriteAndRename(path + ".tmp", path, contents, true);
}

bool WriteCacheFile(const std::string& path, const std::string& contents) {
  // A temporary name of this process's own: two games starting at once each
  // write whole files, and the last rename wins.
  return WriteAndRename(path + "." + std::to_string(getpid()) + ".tmp", path, contents, false);
}

bool ChangeDirectory(const std::string& dir) { return chdir(dir.c_str()) == 0; }

std::string ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

bool FolderWritable(const std::string& dir) { return access(dir.c_str(), W_OK | X_OK) == 0; }

bool MakeFolders(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace platform
