// The settings and high-score file of the form: Config.cfg beside the game's
// data, or in the user's config folder when the data folder is read-only;
// read at start and written whenever the options or scores change.
#include <exception>
#include <optional>
#include <vector>

#include "app/config_file.h"
#include "app/desktop_files.h"
#include "app/form.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"

void TForm1::LoadConfig() {
  // A file that is there but cannot be read is said so; the defaults stand.
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = platform::ReadWholeFile(ConfigReadPath());
  } catch (const std::exception&) {
    bytes.reset();
  }
  if (!bytes) {
    platform::ShowMessageBox("Qorvane", "Cannot read Config.cfg.");
    return;
  }
  TConfigValues values;
  values.HighScores = HighScores;
  const TConfigRead read = ReadConfigText(std::string(bytes->begin(), bytes->end()), values);
  if (read.FullScreen) {
    FullScreenOn = true;
    FullScreenActive = true;
    TideScreen1.ToggleFullScreen();
  }
  if (read.MusicOff) MusicOn = false;
  if (read.SoundOff) SoundOn = false;
  ExtraInfo = values.ExtraInfo;
  PlayerName = values.PlayerName;
  HighScores = values.HighScores;
}

bool TForm1::SaveConfig(bool reportFailure) {
  // A window mode given for this run alone is not saved: the file keeps its own.
  const bool fullScreen = options_.FullScreenForRun && FullScreenOn == *options_.FullScreenForRun
                              ? savedFileFullScreen_
                              : FullScreenOn;
  TConfigValues values{fullScreen, MusicOn, SoundOn, ExtraInfo, PlayerName, HighScores};
  const std::string text = ConfigFileText(values);
  // The game keeps its two texts padded, as written.
  ExtraInfo = values.ExtraInfo;
  PlayerName = values.PlayerName;
  if (!options_.SettingsFolder.empty()) platform::MakeFolders(options_.SettingsFolder);
  LastConfigWriteOk = platform::WriteFileAtomically(ConfigWritePath(), text);
  if (!LastConfigWriteOk && reportFailure) platform::ShowMessageBox("Qorvane", "Cannot write Config.cfg.");
  return LastConfigWriteOk;
}

std::string TForm1::ConfigWritePath() const { return InFolder(options_.SettingsFolder, "Config.cfg"); }

std::string TForm1::ConfigReadPath() const {
  const std::string own = ConfigWritePath();
  return platform::FileExists(own) ? own : "Config.cfg";
}
