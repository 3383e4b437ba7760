#include "app/config_file.h"

#include <sstream>
#include <vector>

#include "app/letter_code.h"

std::string ConfigFileText(TConfigValues& v) {
  std::string out;
  auto line = [&out](const std::string& letters) { out += letters + "\r\n"; };
  auto flag = [](bool on) { return EncodeLetters(on ? "true" : "false"); };
  line(flag(v.FullScreenOn));
  line(flag(v.MusicOn));
  line(flag(v.SoundOn));
  v.ExtraInfo = PadToFive(v.ExtraInfo);
  line(EncodeLetters(v.ExtraInfo));
  v.PlayerName = PadToFive(v.PlayerName);
  line(EncodeLetters(v.PlayerName));
  for (const auto& e : v.HighScores) {
    line(EncodeLetters(PadToFive(e.Name)));
    line(EncodeLetters(PadToFive(e.Score)));
  }
  return out;
}

TConfigRead ReadConfigText(const std::string& text, TConfigValues& v) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  size_t next = 0;
  auto decoded = [&]() { return next < lines.size() ? DecodeLetters(lines[next++]) : (++next, std::string()); };
  TConfigRead read;
  read.FullScreen = decoded() != "false";
  read.MusicOff = decoded() == "false";
  read.SoundOff = decoded() == "false";
  v.ExtraInfo = StripPadding(decoded());
  v.PlayerName = StripPadding(decoded());
  for (auto& e : v.HighScores) {
    if (std::string name = StripPadding(decoded()); !name.empty()) e.Name = name;
    if (std::string score = StripPadding(decoded()); !score.empty()) e.Score = score;
  }
  return read;
}
