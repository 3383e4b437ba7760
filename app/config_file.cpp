/*
 * Turns the game's switches, typed texts and high-score table into the letter-code text of
 * Config.cfg, and reads such text back. ReadConfigText takes the lines in the same order that
 * ConfigFileText writes them.
 */
#include "app/config_file.h"

#include <string_view>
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
  // With a table of ten, 3 + 2 + 20 lines make the 25 of kConfigLines.
  for (const auto& e : v.HighScores) {
    line(EncodeLetters(PadToFive(e.Name)));
    line(EncodeLetters(PadToFive(e.Score)));
  }
  return out;
}

TConfigRead ReadConfigText(const std::string& text, TConfigValues& v) {
  // Only the first 25 lines count, and each only as far as the game itself
  // could have written it; a hand-edited file with longer texts is cut.
  std::vector<std::string> lines;
  std::string_view rest(text);
  while (!rest.empty() && lines.size() < kConfigLines) {
    const size_t end = rest.find('\n');
    std::string_view l = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Drops the '\r' of the "\r\n" endings that ConfigFileText writes, so bare "\n" endings read
    // as well.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l.substr(0, kMaxConfigLineLetters));
  }
  size_t next = 0;
  // Past the last line it still advances and yields "", so every later field reads as missing.
  auto decoded = [&]() { return next < lines.size() ? DecodeLetters(lines[next++]) : (++next, std::string()); };
  TConfigRead read;
  // A missing or empty first line reads as full screen, since only "false" turns it off.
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
