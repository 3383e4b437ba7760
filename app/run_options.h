#pragma once
// Command-line flags for tests, bots and debugging. With none the game is
// exactly the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/messages.h"

struct ScriptEvent {
  int64_t Tick = 0;
  platform::Message Message;
};

struct TickFile {
  int64_t Tick = 0;
  std::string Path;
};

struct RunOptions {
  std::string DataDir;
  std::optional<uint64_t> Seed;
  bool Headless = false;
  bool Fast = false;
  // Every screen runs its logic without drawing, except on the ticks that a
  // screenshot asks for (long headless runs, replays).
  bool NoDraw = false;
  int64_t Frames = 0;  // 0: run until closed
  std::string ScriptPath;
  std::vector<ScriptEvent> Script;
  std::vector<TickFile> Screenshots;
  std::vector<TickFile> Dumps;
  std::string ServerUrl;
  bool Help = false, Version = false;
  std::optional<bool> FullScreen;  // --fullscreen / --windowed, this run only
  int PresentHz = 0;               // presents wait for this refresh rate (pacing tests)
  int CatchUp = 4;                 // late ticks a pass may run to keep the rate (4: held to 30 Hz still 120)
  std::string ReplayPath;  // --replay: play this recorded game back
  std::string ReplayDir;   // --replay-dir: where games are recorded
  bool DevKeys = false;    // --dev-keys: Space and Z are the development keys
};

// The text of --help.
std::string UsageText();

// False with a message for bad flags.
bool ParseRunOptions(int argc, char** argv, RunOptions* options, std::string* error);
// Script lines: "TICK down KEY", "TICK up KEY", "TICK text STRING",
// "TICK mouse move X Y", "TICK mouse down left", "TICK mouse up left",
// "TICK pad down|up BUTTON", "TICK pad axis AXIS VALUE", "TICK focus lost";
// "#" starts a comment. Events come out sorted by tick, stable.
bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);
