#include "app/run_options.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <sstream>

#include "engine/platform/files.h"
#include "engine/platform/text_codec.h"

namespace {

bool ParseInt(const std::string& s, int64_t* out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

bool ParseTickFile(const std::string& arg, TickFile* out) {
  const auto colon = arg.find(':');
  if (colon == std::string::npos || colon + 1 >= arg.size()) return false;
  return ParseInt(arg.substr(0, colon), &out->Tick) && out->Tick >= 1 &&
         (out->Path = arg.substr(colon + 1), true);
}

bool KeyCode(const std::string& name, uint16_t* key) {
  static const struct {
    const char* Name;
    uint16_t Key;
  } kNames[] = {{"Left", platform::VK_LEFT},     {"Up", platform::VK_UP},
                {"Right", platform::VK_RIGHT},   {"Down", platform::VK_DOWN},
                {"Return", platform::VK_RETURN}, {"Escape", platform::VK_ESCAPE},
                {"Space", platform::VK_SPACE},   {"Ctrl", platform::VK_CONTROL},
                {"Backspace", platform::VK_BACK}, {"Delete", platform::VK_DELETE},
                {"Home", platform::VK_HOME},     {"End", platform::VK_END},
                {"Tab", platform::VK_TAB},       {"Shift", platform::VK_SHIFT}};
  for (const auto& n : kNames)
    if (name == n.Name) return *key = n.Key, true;
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return *key = uint16_t(name[0]), true;
  int64_t n = 0;
  if (ParseInt(name, &n) && n >= 0 && n <= 255) return *key = uint16_t(n), true;
  return false;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    *error = "script line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto hash = line.find('#');
    std::string body = line.substr(0, hash);
    std::istringstream words(body);
    std::string tickWord, verb;
    if (!(words >> tickWord)) continue;
    int64_t tick = 0;
    if (!ParseInt(tickWord, &tick) || tick < 1) return fail("a tick number from 1 comes first");
    if (!(words >> verb)) return fail("an action follows the tick");
    ScriptEvent ev;
    ev.Tick = tick;
    if (verb == "down" || verb == "up") {
      std::string key;
      if (!(words >> key) || !KeyCode(key, &ev.Message.Key)) return fail("unknown key");
      ev.Message.Kind = verb == "down" ? platform::MessageKind::KeyDown : platform::MessageKind::KeyUp;
      events->push_back(ev);
    } else if (verb == "text") {
      // Everything after "text " is typed, spaces included.
      const auto at = body.find("text") + 4;
      std::string typed = at < body.size() ? body.substr(at + 1) : "";
      for (char ch : platform::Utf8ToCp1252(typed)) {
        ev.Message.Kind = platform::MessageKind::Char;
        ev.Message.Char = static_cast<uint8_t>(ch);
        ev.Message.Key = static_cast<uint8_t>(ch);
        events->push_back(ev);
      }
    } else if (verb == "mouse") {
      std::string what;
      words >> what;
      if (what == "move") {
        int64_t x = 0, y = 0;
        std::string xs, ys;
        if (!(words >> xs >> ys) || !ParseInt(xs, &x) || !ParseInt(ys, &y)) return fail("mouse move X Y");
        ev.Message.Kind = platform::MessageKind::MouseMove;
        ev.Message.X = int(x);
        ev.Message.Y = int(y);
      } else if (what == "down" || what == "up" || what == "double") {
        std::string button;
        words >> button;
        if (button != "left" && button != "right") return fail("mouse buttons are left and right");
        ev.Message.Kind = what == "down" ? platform::MessageKind::MouseDown
                          : what == "up" ? platform::MessageKind::MouseUp
                                         : platform::MessageKind::MouseDoubleClick;
        ev.Message.Button = button == "left" ? 0 : 1;
      } else {
        return fail("mouse move, down or up");
      }
      events->push_back(ev);
    } else {
      return fail("unknown action '" + verb + "'");
    }
  }
  std::stable_sort(events->begin(), events->end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.Tick < b.Tick; });
  return true;
}

bool ParseRunOptions(int argc, char** argv, RunOptions* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    int64_t n = 0;
    if (flag == "--headless") {
      o->Headless = true;
    } else if (flag == "--fast") {
      o->Fast = true;
    } else if (flag == "--data") {
      if (!value(&o->DataDir)) return *error = "--data needs a folder", false;
    } else if (flag == "--seed") {
      if (!value(&v) || !ParseInt(v, &n)) return *error = "--seed needs a number", false;
      o->Seed = static_cast<uint64_t>(n);
    } else if (flag == "--frames") {
      if (!value(&v) || !ParseInt(v, &n) || n < 1) return *error = "--frames needs a number from 1", false;
      o->Frames = n;
    } else if (flag == "--script") {
      if (!value(&o->ScriptPath)) return *error = "--script needs a file", false;
    } else if (flag == "--screenshot" || flag == "--dump") {
      TickFile tf;
      if (!value(&v) || !ParseTickFile(v, &tf)) return *error = flag + " needs TICK:FILE", false;
      (flag == "--dump" ? o->Dumps : o->Screenshots).push_back(tf);
    } else if (flag == "--replay") {
      if (!value(&o->ReplayPath)) return *error = "--replay needs a file", false;
    } else if (flag == "--replay-dir") {
      if (!value(&o->ReplayDir)) return *error = "--replay-dir needs a folder", false;
    } else if (flag == "--server") {
      if (!value(&o->ServerUrl)) return *error = "--server needs a URL", false;
    } else {
      *error = "unknown flag '" + flag + "'";
      return false;
    }
  }
  if (!o->ScriptPath.empty()) {
    // A folder or an unreadable file is reported like a missing one.
    std::optional<std::vector<uint8_t>> bytes;
    try {
      bytes = platform::ReadWholeFile(o->ScriptPath);
    } catch (const std::exception&) {
      bytes.reset();
    }
    if (!bytes) return *error = "cannot read the script " + o->ScriptPath, false;
    if (!ParseScript(std::string(bytes->begin(), bytes->end()), &o->Script, error)) return false;
  }
  return true;
}
