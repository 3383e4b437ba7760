#pragma once
// Files of the operating system. The game names files with backslashes
// ("Data\data.oil"); they map to "/" here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

std::string GamePath(const std::string& gameName);  // "Sounds\x.wav" -> "Sounds/x.wav"
bool FileExists(const std::string& gameName);
// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& gameName);
// Writes through a temporary file in the same folder, flushed to disk, then
// renamed over the old one: a crash never leaves a half-written file.
bool WriteFileAtomically(const std::string& gameName, const std::string& contents);
// A file that can be made again (a cache): written whole under another name,
// then renamed over the old one, without waiting for the disk.
bool WriteCacheFile(const std::string& path, const std::string& contents);
bool ChangeDirectory(const std::string& dir);
// The folder of the running program's binary ("" when it cannot be told).
std::string ExecutableFolder();
// Whether files can be made in this folder by this process.
bool FolderWritable(const std::string& dir);
// Makes the folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& dir);

}  // namespace platform
