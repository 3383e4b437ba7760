#pragma once
// Forged recordings for the tests of reading, playback and checking.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/replay.h"

// `text` with its first `from` replaced by `to`; `from` must be there.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A recording cut at game tick `tick` of play that then leaves by the exit
// question (clicked with the mouse), opens the options and leaves them again
// with Escape, which writes the settings file; its claim stays the honest one.
inline std::string SteeringIntoTheOptions(const std::string& honest, int tick) {
  TReplay r;
  std::string why;
  EXPECT_TRUE(ParseReplay(honest, &r, &why)) << why;
  r.Events.erase(std::remove_if(r.Events.begin(), r.Events.end(), [&](const ScriptEvent& e) { return e.Tick >= tick; }),
                 r.Events.end());
  std::string lines;
  for (const auto& [dt, action] : std::vector<std::pair<int, std::string>>{
           {0, "down 27"}, {1, "up 27"},                                                  // the exit question
           {20, "mouse move 105 340"}, {21, "mouse down left"}, {22, "mouse up left"},  // "No": the main menu
           {40, "mouse move 365 270"}, {41, "mouse down left"}, {42, "mouse up left"},  // "Options"
           {60, "down 27"}, {61, "up 27"}})                                              // leave them: Config.cfg
    lines += std::to_string(tick + dt) + " " + action + "\n";
  EXPECT_TRUE(ParseScript(lines, &r.Events, &why)) << why;
  return WriteReplay(r);
}
