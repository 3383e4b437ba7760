#pragma once
// Where the game finds its files on a desktop, and the display settings of our
// own file. The pictures and sounds are read from the working folder when it
// has them, else from the installed data folder; Config.cfg lives beside them
// when that folder is writable, else in the user's config folder.
#include <string>

// The installed data folder holding Data/data.oil: share/qorvane beside the
// binary's folder, else the folder the build was configured to install to.
// Empty when neither has the archive.
std::string InstalledDataFolder();
// $VARIABLE/qorvane, or ~/UNDER_HOME/qorvane when the variable is unset or
// relative; empty when there is no home either.
std::string UserFolder(const char* xdgVariable, const std::string& underHome);
// $XDG_CONFIG_HOME/qorvane, or ~/.config/qorvane when that is unset or relative.
std::string UserSettingsFolder();
// $XDG_CACHE_HOME/qorvane, or ~/.cache/qorvane: files the game can make again.
std::string UserCacheFolder();
// The folder of the settings files for a game working in the current folder:
// empty (the working folder) when it is writable, else UserSettingsFolder().
std::string SettingsFolderForWorkingFolder();
// The game's version, as --version shows it.
std::string GameVersion();
// `name` in `folder` ("" is the working folder).
std::string InFolder(const std::string& folder, const std::string& name);

// Desktop.cfg: our settings beside Config.cfg, as "key = value" lines.
struct TDesktopSettings {
  bool VSync = true;            // wait for the display's refresh: no tearing
  bool IntegerScaling = false;  // full screen in whole multiples of 800 x 600
};
inline constexpr const char* kDesktopSettingsFile = "Desktop.cfg";
// Unknown keys and bad lines are skipped; missing keys keep their defaults.
TDesktopSettings ReadDesktopSettings(const std::string& text);
std::string DesktopSettingsText(const TDesktopSettings& settings);
// Reads the file from the folder, writing it with the defaults when it is
// missing and the folder takes it, so that players find it to edit.
TDesktopSettings LoadDesktopSettings(const std::string& folder);
