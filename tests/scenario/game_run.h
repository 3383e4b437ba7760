#pragma once
// Runs the real game headless in a folder of its own and reads its dumps.
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

class GameRun {
 public:
  GameRun();
  ~GameRun();

  // Runs until `frames` ticks (or until the game ends by itself); dumps after
  // the given ticks. Returns the exit code.
  int Run(const std::string& script, int frames, const std::vector<int>& dumpTicks,
          const std::vector<int>& screenshotTicks = {});
  // More flags for the game, such as "--dev-keys".
  std::string ExtraFlags;
  // A run draws only the screenshots asked for (the play does not depend on
  // what is drawn, and drawing in software costs nearly all of a run's time);
  // a test of the drawing itself draws every frame.
  bool DrawEveryFrame = false;
  // The largest resident memory the last run reached, in KB.
  long PeakKb() const { return peakKb_; }
  const nlohmann::json& Dump(int tick) const { return dumps_.at(tick); }
  bool HasDump(int tick) const { return dumps_.count(tick) != 0; }
  std::string ScreenshotPath(int tick) const;
  const std::string& Folder() const { return dir_; }
  void WriteConfig(const std::string& text) const;
  std::string ReadConfig() const;
  // The decoded lines of Config.cfg.
  std::vector<std::string> ConfigLines() const;

 private:
  std::string dir_;
  std::map<int, nlohmann::json> dumps_;
  long peakKb_ = 0;
};

// Ticks of the splash: the main menu is on from this tick's end.
constexpr int kMenuTick = 650;

// A script line at a tick: "TICK ACTION".
std::string At(int tick, const std::string& action);
// A key pressed and released: down at `tick`, up at `tick` + 1.
std::string Press(int tick, const std::string& key);
// A mouse click on a point: move, down, up on three ticks from `tick`.
std::string ClickAt(int tick, int x, int y);
// The widget of the current GUI list with this Name.
const nlohmann::json* Widget(const nlohmann::json& dump, const std::string& name);
