/*
 * Each GameRun works in a temporary folder of its own, named by the process id and a counter
 * shared by all instances, with the binary's Data and Sounds folders linked in. Run writes the
 * script there and starts the game binary through the shell with a fixed seed. It waits for the
 * game, keeps the peak memory and loads whatever dump files the game wrote. The config helpers
 * read and write Config.cfg in the same folder, and the free functions build "TICK ACTION" script
 * lines.
 */
#include "game_run.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/letter_code.h"

namespace fs = std::filesystem;

GameRun::GameRun() {
  static int counter = 0;
  dir_ = (fs::temp_directory_path() /
          ("qv_run_" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
             .string();
  // A folder left from an earlier failed run with the same pid and counter is cleared, so the new
  // run starts fresh.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  fs::create_directory_symlink(fs::path(QV_BIN_DIR) / "Data", fs::path(dir_) / "Data");
  fs::create_directory_symlink(fs::path(QV_BIN_DIR) / "Sounds", fs::path(dir_) / "Sounds");
}

GameRun::~GameRun() {
  // On failure the folder stays behind, with its dumps, screenshots and stderr.txt, so the run can
  // be looked into.
  if (!::testing::Test::HasFailure()) fs::remove_all(dir_);
}

int GameRun::Run(const std::string& script, int frames, const std::vector<int>& dumpTicks,
                 const std::vector<int>& screenshotTicks) {
  const std::string scriptPath = dir_ + "/script.txt";
  std::ofstream(scriptPath) << script;
  std::string command = std::string(QV_BIN_DIR) + "/qorvane --headless --fast --seed 1 --data " + dir_ +
                        " --script " + scriptPath + " --frames " + std::to_string(frames);
  if (!DrawEveryFrame) command += " --no-draw";
  if (!ExtraFlags.empty()) command += " " + ExtraFlags;
  // Each dump goes to dTICK.json, the same name Run reads back below.
  for (int t : dumpTicks) command += " --dump " + std::to_string(t) + ":" + dir_ + "/d" + std::to_string(t) + ".json";
  for (int t : screenshotTicks) command += " --screenshot " + std::to_string(t) + ":" + ScreenshotPath(t);
  command += " 2>" + dir_ + "/stderr.txt";
  // Run through the shell, waited for with its resource use: the peak memory
  // of the game is kept.
  int status = -1;
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // If exec fails, the child leaves at once with 127 instead of running on as a copy of the
    // test.
    _exit(127);
  }
  struct rusage usage {};
  // If fork or wait4 fails, status stays -1, which WIFEXITED rejects, so Run returns -1 and
  // peakKb_ keeps its old value; ru_maxrss is in KB on Linux.
  if (child > 0 && wait4(child, &status, 0, &usage) == child) peakKb_ = usage.ru_maxrss;
  // Dumps from an earlier Run are dropped; a tick with no file is simply absent, so Dump(tick)
  // throws from map::at.
  dumps_.clear();
  for (int t : dumpTicks) {
    std::ifstream in(dir_ + "/d" + std::to_string(t) + ".json");
    if (in) dumps_[t] = nlohmann::json::parse(in);
  }
  // A game killed by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameRun::ScreenshotPath(int tick) const { return dir_ + "/s" + std::to_string(tick) + ".png"; }

void GameRun::WriteConfig(const std::string& text) const { std::ofstream(dir_ + "/Config.cfg", std::ios::binary) << text; }

std::string GameRun::ReadConfig() const {
  std::ifstream in(dir_ + "/Config.cfg", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> GameRun::ConfigLines() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadConfig());
  for (std::string l; std::getline(in, l);) {
    // A trailing carriage return is dropped so a file with CRLF endings gives the same lines.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(DecodeLetters(l));
  }
  return lines;
}

std::string At(int tick, const std::string& action) { return std::to_string(tick) + " " + action + "\n"; }

// Press(5, "Down") gives "5 down Down\n6 up Down\n".
std::string Press(int tick, const std::string& key) { return At(tick, "down " + key) + At(tick + 1, "up " + key); }

std::string ClickAt(int tick, int x, int y) {
  return At(tick, "mouse move " + std::to_string(x) + " " + std::to_string(y)) + At(tick + 1, "mouse down left") +
         At(tick + 2, "mouse up left");
}

const nlohmann::json* Widget(const nlohmann::json& dump, const std::string& name) {
  const nlohmann::json& gui = dump.at("gui");
  // "gui" is either the array of lists itself or an object holding it under "Lists"; the first
  // widget with a matching Name wins, and the pointer points into the dump.
  const nlohmann::json& lists = gui.is_array() ? gui : gui.at("Lists");
  for (const auto& list : lists)
    for (const auto& w : list.at("widgets"))
      if (w.at("Name") == name) return &w;
  return nullptr;
}
