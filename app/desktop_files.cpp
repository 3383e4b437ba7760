/*
 * Finds the folders the desktop game uses: the installed data folder, by probing for
 * Data/data.oil, and per-user settings and cache folders, from an XDG variable or HOME. It also
 * checks whether the working folder can take the settings. It parses and writes the "key = value"
 * text of Desktop.cfg. LoadDesktopSettings joins folder and file name with InFolder and parses the
 * file when it can be read; otherwise it writes the defaults out.
 */
#include "app/desktop_files.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/platform/files.h"

namespace {

bool HasArchive(const std::string& folder) {
  std::error_code ec;
  // The error_code overload gives false instead of throwing when the path is missing or cannot be
  // read.
  return std::filesystem::is_regular_file(std::filesystem::path(folder) / "Data" / "data.oil", ec);
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  // E.g. "  ab \r": b = 2 and the last kept character is at 3, so the length is 2 and "ab"
  // remains.
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool ParseSwitch(const std::string& value, bool* out) {
  // The comma operator stores the value and returns true. An unknown word returns false and leaves
  // *out, and so its default, untouched.
  if (value == "on" || value == "true" || value == "1" || value == "yes") return *out = true, true;
  if (value == "off" || value == "false" || value == "0" || value == "no") return *out = false, true;
  return false;
}

}  // namespace

std::string InstalledDataFolder() {
  const std::string exe = platform::ExecutableFolder();
  if (!exe.empty()) {
    const std::string beside = (std::filesystem::path(exe) / QV_DATA_FROM_BIN).lexically_normal().string();
    if (HasArchive(beside)) return beside;
  }
  if (HasArchive(QV_INSTALLED_DATA_DIR)) return QV_INSTALLED_DATA_DIR;
  return {};
}

std::string UserFolder(const char* xdgVariable, const std::string& underHome) {
  const char* xdg = std::getenv(xdgVariable);
  // The base directory rules ignore a relative value.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/qorvane";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as no home.
  if (!home || !home[0]) return {};
  return std::string(home) + "/" + underHome + "/qorvane";
}

std::string UserSettingsFolder() {
  const std::string folder = UserFolder("XDG_CONFIG_HOME", ".config");
  // With no usable variable or HOME, settings fall back to a relative folder, while
  // UserCacheFolder stays empty.
  return folder.empty() ? "./.config/qorvane" : folder;
}

std::string UserCacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

std::string SettingsFolderForWorkingFolder() {
  return platform::FolderWritable(".") ? std::string() : UserSettingsFolder();
}

std::string GameVersion() { return QV_VERSION; }

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

TDesktopSettings ReadDesktopSettings(const std::string& text) {
  TDesktopSettings s;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Text from '#' on is a comment, e.g. "vsync = off # quiet" keeps "vsync = off".
    line = Trim(line.substr(0, line.find('#')));
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    if (key == "vsync") ParseSwitch(value, &s.VSync);
    else if (key == "integer-scaling") ParseSwitch(value, &s.IntegerScaling);
  }
  return s;
}

std::string DesktopSettingsText(const TDesktopSettings& s) {
  std::string out =
      "# Qorvane display settings (the game's own options and scores are in Config.cfg).\n"
      "# vsync: on waits for the display's refresh, with no tearing.\n";
  out += std::string("vsync = ") + (s.VSync ? "on" : "off") + "\n";
  out += "# integer-scaling: on shows full screen in whole multiples of 800 x 600, for sharp pixels.\n";
  out += std::string("integer-scaling = ") + (s.IntegerScaling ? "on" : "off") + "\n";
  return out;
}

TDesktopSettings LoadDesktopSettings(const std::string& folder) {
  const std::string path = InFolder(folder, kDesktopSettingsFile);
  if (auto bytes = platform::ReadWholeFile(path)) return ReadDesktopSettings(std::string(bytes->begin(), bytes->end()));
  const TDesktopSettings defaults;
  // An existing file that could not be read is not overwritten. An empty folder means the working
  // folder and needs no MakeFolders.
  if (!platform::FileExists(path) && (folder.empty() || platform::MakeFolders(folder)))
    platform::WriteFileAtomically(path, DesktopSettingsText(defaults));
  return defaults;
}
