/*
 * Turns the command line into RunOptions and a script file into tick-stamped platform messages.
 * ParseRunOptions walks the flags in order, and each value flag consumes the next argument. Only
 * after all flags does it read and parse the script file, so --script may come anywhere.
 * ParseScript maps each line to zero or more ScriptEvents through the key and pad name helpers,
 * then sorts them by tick. Both stop at the first error and report it through `error`.
 */
#include "app/run_options.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/text_codec.h"

namespace {

// Accepts only a whole decimal number. from_chars rejects a leading plus or space, and the end
// check rejects trailing text, so "12" passes while "12x" and "" do not. Out-of-range values fail
// through ec.
bool ParseInt(const std::string& s, int64_t* out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

// Splits at the first colon, so the path may itself hold colons: "40:shots/a.png" gives tick 40
// and path "shots/a.png". The tick must be at least 1 and the path non-empty, and Path is set only
// once the tick is valid.
bool ParseTickFile(const std::string& arg, TickFile* out) {
  const auto colon = arg.find(':');
  if (colon == std::string::npos || colon + 1 >= arg.size()) return false;
  return ParseInt(arg.substr(0, colon), &out->Tick) && out->Tick >= 1 &&
         (out->Path = arg.substr(colon + 1), true);
}

// Names match case-sensitively. A single capital letter or digit becomes its ASCII code ("A" is
// 65, "7" is 55). Any other text must be a decimal code from 0 to 255, so "a" is rejected.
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

// The code is the name's position in its list: button "north" is 3 and axis "lefttrigger" is 4.
bool PadName(const std::string& name, bool axis, uint16_t* code) {
  static const char* const kButtons[] = {"south", "east", "west", "north", "back", "guide", "start", "leftstick",
                                         "rightstick", "leftshoulder", "rightshoulder", "up", "down", "left", "right"};
  static const char* const kAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
  const auto& names = axis ? std::vector<std::string>(std::begin(kAxes), std::end(kAxes))
                           : std::vector<std::string>(std::begin(kButtons), std::end(kButtons));
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return *code = uint16_t(i), true;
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
    // lineNo counts every line, blank and comment lines too, so an error names the line as it
    // stands in the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto hash = line.find('#');
    std::string body = line.substr(0, hash);
    std::istringstream words(body);
    std::string tickWord, verb;
    // A blank or comment-only line has no tick word and is skipped.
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
      // After conversion to the single-byte code page, each byte becomes its own Char event at the
      // same tick, with Key equal to the byte. An empty string adds no events.
      for (char ch : platform::Utf8ToCp1252(typed)) {
        ev.Message.Kind = platform::MessageKind::Char;
        ev.Message.Char = static_cast<uint8_t>(ch);
        ev.Message.Key = static_cast<uint8_t>(ch);
        events->push_back(ev);
      }
    } else if (verb == "mouse") {
      std::string what;
      // Words after the expected ones are not checked, here or for the other actions.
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
        // Left is button 0 and right is 1; "double" yields a double-click message.
        ev.Message.Button = button == "left" ? 0 : 1;
      } else {
        return fail("mouse move, down or up");
      }
      events->push_back(ev);
    } else if (verb == "pad") {
      // "pad down BUTTON", "pad up BUTTON", "pad axis AXIS VALUE"
      std::string what, name, value;
      words >> what >> name;
      int64_t v = 0;
      if (what == "axis") {
        // The value must fit a signed 16-bit axis, from -32768 to 32767. It travels in X, while
        // Key holds the axis index.
        if (!PadName(name, true, &ev.Message.Key) || !(words >> value) || !ParseInt(value, &v) || v < -32768 ||
            v > 32767)
          return fail("pad axis AXIS VALUE (-32768 to 32767)");
        ev.Message.Kind = platform::MessageKind::PadAxis;
        ev.Message.X = int(v);
      } else if (what == "down" || what == "up") {
        if (!PadName(name, false, &ev.Message.Key)) return fail("unknown pad button");
        ev.Message.Kind = what == "down" ? platform::MessageKind::PadButtonDown : platform::MessageKind::PadButtonUp;
      } else {
        return fail("pad down, up or axis");
      }
      events->push_back(ev);
    } else if (verb == "focus") {
      std::string what;
      if (!(words >> what) || what != "lost") return fail("focus lost");
      ev.Message.Kind = platform::MessageKind::FocusLost;
      events->push_back(ev);
    } else {
      return fail("unknown action '" + verb + "'");
    }
  }
  // stable_sort keeps same-tick events in file order, so "3 down A" followed by "3 up A" are
  // delivered in that order.
  std::stable_sort(events->begin(), events->end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.Tick < b.Tick; });
  return true;
}

bool ParseRunOptions(int argc, char** argv, RunOptions* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Consumes the next argument even when it looks like a flag, and fails when no argument is
    // left.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    int64_t n = 0;
    if (flag == "--help" || flag == "-h") {
      o->Help = true;
    } else if (flag == "--version") {
      o->Version = true;
    } else if (flag == "--windowed" || flag == "--fullscreen") {
      o->FullScreen = flag == "--fullscreen";
    } else if (flag == "--catch-up") {
      // The error return uses the comma operator: it sets the message, then returns false.
      if (!value(&v) || !ParseInt(v, &n) || n < 0 || n > 100) return *error = "--catch-up needs a number", false;
      o->CatchUp = int(n);
    } else if (flag == "--present-hz") {
      if (!value(&v) || !ParseInt(v, &n) || n < 1 || n > 1000) return *error = "--present-hz needs a rate", false;
      o->PresentHz = int(n);
    } else if (flag == "--headless") {
      o->Headless = true;
    } else if (flag == "--fast") {
      o->Fast = true;
    } else if (flag == "--no-draw") {
      o->NoDraw = true;
    } else if (flag == "--dev-keys") {
      o->DevKeys = true;
    } else if (flag == "--data") {
      if (!value(&o->DataDir)) return *error = "--data needs a folder", false;
    } else if (flag == "--seed") {
      if (!value(&v) || !ParseInt(v, &n)) return *error = "--seed needs a number", false;
      // The number is parsed as signed and then converted, so a negative seed wraps: -1 becomes
      // the largest uint64_t.
      o->Seed = static_cast<uint64_t>(n);
    } else if (flag == "--frames") {
      if (!value(&v) || !ParseInt(v, &n) || n < 1) return *error = "--frames needs a number from 1", false;
      o->Frames = n;
    } else if (flag == "--script") {
      if (!value(&o->ScriptPath)) return *error = "--script needs a file", false;
    } else if (flag == "--screenshot" || flag == "--dump") {
      TickFile tf;
      // A later repeat of any other flag overwrites the earlier value, but each --screenshot or
      // --dump adds another entry.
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
  // Read after the loop, so the script is parsed once whatever the flag order. A parse error keeps
  // ParseScript's message.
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

// The defaults stated here, such as catch-up 4, match RunOptions' initializers.
std::string UsageText() {
  return "Usage: qorvane [OPTION]...\n"
         "A naval arcade game: sail up the sea, sink the enemy ships, storm the forts.\n"
         "\n"
         "  --windowed           play in a window this time (the saved option stays)\n"
         "  --fullscreen         play full screen this time (the saved option stays)\n"
         "  --server URL         the score server to talk to\n"
         "  --replay FILE        play a recorded game back (Escape leaves)\n"
         "  --replay-dir DIR     record games into DIR (default: $XDG_DATA_HOME/qorvane/replays)\n"
         "  --help               show this text and stop\n"
         "  --version            show the version and stop\n"
         "\n"
         "For tests and bots:\n"
         "  --data DIR           run in DIR (its Data/, Sounds/ and Config.cfg)\n"
         "  --headless           no window and no sound\n"
         "  --fast               one tick per loop pass, no waiting\n"
         "  --no-draw            draw no frame but those of the screenshots asked for\n"
         "  --seed N             seed the game's random numbers\n"
         "  --frames N           stop after N ticks\n"
         "  --script FILE        feed keys, mouse, pad and focus events by tick\n"
         "  --screenshot T:FILE  save the picture after tick T (PNG)\n"
         "  --dump T:FILE        save the game's state after tick T (JSON)\n"
         "  --dev-keys           Space: the ship unhurt and fast; Z: three lives again\n"
         "                       (a game played with them is marked, and its score is not verified)\n"
         "  --present-hz N       hold every present to the next refresh of an N Hz display\n"
         "  --catch-up N         late ticks the loop may run to keep its rate (4; 0: none)\n"
         "\n"
         "The pictures and sounds come from the working folder when it has Data/data.oil,\n"
         "else from the installed data folder. Config.cfg and Desktop.cfg live beside\n"
         "them, or in $XDG_CONFIG_HOME/qorvane/ when that folder is read-only.\n";
}
