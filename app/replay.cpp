#include "app/replay.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "game/dev_keys.h"
#include "game/rules_version.h"

namespace {

constexpr char kMagic[] = "qorvane replay";

template <class T>
bool ParseNumber(std::string_view s, T* out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Reads the header line `name value`; the value is the rest of the line.
bool HeaderLine(std::string_view line, std::string_view* name, std::string_view* value) {
  const auto space = line.find(' ');
  if (space == std::string_view::npos) return false;
  *name = line.substr(0, space);
  *value = line.substr(space + 1);
  return true;
}

// A key or the mouse, as the recorder keeps them.
bool IsKeyInput(const platform::Message& m) {
  return m.Kind == platform::MessageKind::KeyDown || m.Kind == platform::MessageKind::KeyUp;
}
bool IsDevKeyInput(const platform::Message& m) { return IsKeyInput(m) && IsDevKey(m.Key); }

// The action word of the first event line that the recorder never writes
// ("text", "pad" ...), found before any line is parsed: such a line can be
// large to parse. Empty when there is none.
std::string FirstUnrecordedAction(std::string_view events) {
  size_t at = 0;
  while (at < events.size()) {
    size_t end = events.find('\n', at);
    if (end == std::string_view::npos) end = events.size();
    std::string_view line = events.substr(at, end - at);
    at = end + 1;
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || line[0] < '0' || line[0] > '9') continue;  // no input line
    std::string_view action = line.substr(space + 1);
    action = action.substr(0, action.find(' '));
    if (action != "down" && action != "up" && action != "mouse" && action != "focus")
      return std::string(action.substr(0, 20));
  }
  return {};
}

}  // namespace

namespace {
// A key by its code; two digits at least, since a single digit names the digit key.
std::string KeyNumber(uint16_t key) {
  const int code = key & 0xFF;
  return (code < 10 ? "0" : "") + std::to_string(code);
}
}  // namespace

std::string ScriptLine(const ScriptEvent& e) {
  const std::string tick = std::to_string(e.Tick) + " ";
  const platform::Message& m = e.Message;
  switch (m.Kind) {
    case platform::MessageKind::KeyDown: return tick + "down " + KeyNumber(m.Key);
    case platform::MessageKind::KeyUp: return tick + "up " + KeyNumber(m.Key);
    case platform::MessageKind::MouseMove:
      return tick + "mouse move " + std::to_string(m.X) + " " + std::to_string(m.Y);
    case platform::MessageKind::MouseDown:
    case platform::MessageKind::MouseUp:
    case platform::MessageKind::MouseDoubleClick: {
      if (m.Button > 1) return {};
      const char* what = m.Kind == platform::MessageKind::MouseDown ? "down"
                         : m.Kind == platform::MessageKind::MouseUp ? "up"
                                                                    : "double";
      return tick + "mouse " + what + (m.Button == 0 ? " left" : " right");
    }
    // Losing the focus in play opens the exit question, which moves the play.
    case platform::MessageKind::FocusLost: return tick + "focus lost";
    // Typed characters only reach edit fields, which no game screen has
    // before its end; the control characters come again from their keys.
    default: return {};
  }
}

std::string WriteReplay(const TReplay& r) {
  std::string out = std::string(kMagic) + " " + std::to_string(r.Format) + "\n";
  out += "rules " + std::to_string(r.Rules) + "\n";
  out += "seed " + std::to_string(r.Seed) + "\n";
  out += "level " + std::to_string(r.StartLevel) + "\n";
  out += "sound " + std::to_string(r.SoundOn ? 1 : 0) + "\n";
  out += "held";
  for (uint16_t k : r.Held) out += " " + std::to_string(k);
  out += "\n";
  if (r.DevKeys && r.Format >= 2) out += "dev-keys\n";
  out += "ticks " + std::to_string(r.Ticks) + "\n";
  out += "score " + std::to_string(r.Score) + "\n";
  out += "reached " + std::to_string(r.Level) + "\n";
  out += "end " + r.End + "\n";
  out += "events\n";
  for (const ScriptEvent& e : r.Events)
    if (std::string line = ScriptLine(e); !line.empty()) out += line + "\n";
  return out;
}

bool ParseReplay(std::string_view text, TReplay* r, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = why;
    return false;
  };
  if (text.size() > kMaxReplayBytes) return fail("the replay is larger than " + std::to_string(kMaxReplayBytes) + " bytes");
  *r = TReplay{};
  size_t at = 0;
  auto nextLine = [&](std::string_view* line) {
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    *line = text.substr(at, end - at);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    at = end + 1;
    return true;
  };
  std::string_view line;
  if (!nextLine(&line) || line.substr(0, sizeof kMagic - 1) != kMagic || line.size() < sizeof kMagic ||
      line[sizeof kMagic - 1] != ' ' || !ParseNumber(line.substr(sizeof kMagic), &r->Format))
    return fail("not a replay");
  if (r->Format < 1 || r->Format > kReplayFormatVersion)
    return fail("replay format " + std::to_string(r->Format) + " is not the format " +
                std::to_string(kReplayFormatVersion) + " this game reads");
  std::set<std::string, std::less<>> seen;
  bool events = false;
  while (nextLine(&line)) {
    if (line == "events") {
      events = true;
      break;
    }
    std::string_view name, value;
    if (line == "held" || (line == "dev-keys" && r->Format >= 2)) name = line;
    else if (!HeaderLine(line, &name, &value)) return fail("a header line is 'name value'");
    if (!seen.insert(std::string(name)).second) return fail("'" + std::string(name) + "' twice");
    bool ok = true;
    if (name == "rules") ok = ParseNumber(value, &r->Rules);
    else if (name == "seed") ok = ParseNumber(value, &r->Seed);
    else if (name == "level") ok = ParseNumber(value, &r->StartLevel) && r->StartLevel >= 1 && r->StartLevel <= 12;
    else if (name == "sound") ok = (value == "0" || value == "1") && ((r->SoundOn = value == "1"), true);
    else if (name == "ticks") ok = ParseNumber(value, &r->Ticks) && r->Ticks >= 1 && r->Ticks <= kMaxReplayTicks;
    else if (name == "score") ok = ParseNumber(value, &r->Score) && r->Score >= 0;
    else if (name == "reached") ok = ParseNumber(value, &r->Level) && r->Level >= 0 && r->Level <= 13;
    else if (name == "dev-keys") r->DevKeys = true;
    else if (name == "end") ok = value == "over" || value == "quit" || value == "closed", r->End = std::string(value);
    else if (name == "held") {
      size_t p = 0;
      while (ok && p < value.size()) {
        size_t q = value.find(' ', p);
        if (q == std::string_view::npos) q = value.size();
        uint16_t key = 0;
        ok = ParseNumber(value.substr(p, q - p), &key) && key < 256 && r->Held.size() < 256;
        if (ok) r->Held.push_back(key);
        p = q + 1;
      }
    } else
      return fail("unknown header '" + std::string(name) + "'");
    if (!ok) return fail("bad value of '" + std::string(name) + "'");
  }
  if (!events) return fail("the replay is cut short before its events");
  for (const char* need : {"rules", "seed", "level", "sound", "held", "ticks", "score", "reached", "end"})
    if (!seen.count(need)) return fail(std::string("no '") + need + "'");
  const std::string_view lines = text.substr(std::min(at, text.size()));
  if (const std::string odd = FirstUnrecordedAction(lines); !odd.empty())
    return fail("a '" + odd + "' input, which no game records");
  if (!ParseScript(std::string(lines), &r->Events, error)) return false;
  for (const ScriptEvent& e : r->Events) {
    if (e.Tick > r->Ticks) return fail("an input at tick " + std::to_string(e.Tick) + " after the end");
    if (e.Message.X < -100000 || e.Message.X > 100000 || e.Message.Y < -100000 || e.Message.Y > 100000)
      return fail("a mouse position far off the window");
  }
  // A game records the development keys only when they work (and before
  // format 2 they worked in every game): a recording with them used them.
  for (uint16_t k : r->Held) r->DevKeys = r->DevKeys || IsDevKey(k);
  for (const ScriptEvent& e : r->Events) r->DevKeys = r->DevKeys || IsDevKeyInput(e.Message);
  return true;
}

bool IsAsRecorded(std::string_view text, const TReplay& replay, std::string* error) {
  const std::string written = WriteReplay(replay);
  if (text == written) return true;
  size_t at = 0, line = 1;
  while (at < text.size() && at < written.size() && text[at] == written[at]) {
    if (text[at] == '\n') ++line;
    ++at;
  }
  const size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = begin == std::string_view::npos || at == 0 ? 0 : begin + 1;
  std::string shown(text.substr(from, std::min<size_t>(text.find('\n', from) - from, 40)));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') c = '?';
  *error = "line " + std::to_string(line) + " ('" + shown + "') is not as the game writes it";
  return false;
}

void TReplayRecorder::Begin(uint64_t seed, int32_t level, bool soundOn, const std::array<bool, 256>& held,
                            bool devKeys) {
  replay_ = TReplay{};
  replay_.Rules = kRulesVersion;
  replay_.Seed = seed;
  replay_.StartLevel = level;
  replay_.SoundOn = soundOn;
  devKeys_ = devKeys;
  for (int k = 0; k < 256; ++k) {
    if (!held[k] || (IsDevKey(uint16_t(k)) && !devKeys)) continue;
    replay_.Held.push_back(uint16_t(k));
    replay_.DevKeys = replay_.DevKeys || IsDevKey(uint16_t(k));
  }
  recording_ = true;
  ticks_ = 0;
  // Begun inside a timer call: that call is not one of the game's.
  inTick_ = true;
}

void TReplayRecorder::EnterTick() {
  inTick_ = true;
  if (recording_) ++ticks_;
}

bool TReplayRecorder::IgnoresInput(const platform::Message& m) const {
  return recording_ && !devKeys_ && IsDevKeyInput(m);
}

void TReplayRecorder::Message(const platform::Message& m) {
  if (!recording_ || IgnoresInput(m)) return;
  if (IsDevKeyInput(m)) replay_.DevKeys = true;
  // A game controller reaches the game as the keys it stands for, and those
  // keys pass here too: its own events would play twice.
  using platform::MessageKind;
  if (m.Kind == MessageKind::PadButtonDown || m.Kind == MessageKind::PadButtonUp || m.Kind == MessageKind::PadAxis ||
      m.Kind == MessageKind::PadRemoved)
    return;
  ScriptEvent e;
  e.Tick = ticks_ + 1;
  e.Message = m;
  if (ScriptLine(e).empty()) return;
  // Of the mouse's moves before a tick only the last counts.
  if (m.Kind == platform::MessageKind::MouseMove && !replay_.Events.empty() &&
      replay_.Events.back().Tick == e.Tick && replay_.Events.back().Message.Kind == platform::MessageKind::MouseMove)
    replay_.Events.back() = e;
  else
    replay_.Events.push_back(e);
}

std::optional<TReplay> TReplayRecorder::Finish(int32_t score, int32_t level, const std::string& how) {
  if (!recording_) return std::nullopt;
  recording_ = false;
  // Ended between timer calls (a mouse click): its inputs come before the next tick.
  replay_.Ticks = std::max<int64_t>(1, inTick_ ? ticks_ : ticks_ + 1);
  replay_.Score = score;
  replay_.Level = level;
  replay_.End = how;
  return std::move(replay_);
}
