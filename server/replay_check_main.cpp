// qorvane-replay-check: plays a submitted game again, headless, with the
// game's own code, and says whether it is the game its score claims.
//
//   qorvane-replay-check --data DIR --score N FILE
//
// DIR holds Data/data.oil (collisions are decided on the pictures' pixels).
// Prints one line, "<verdict>: <reason>", and exits with
//   0  verified: a game from "Start game" at level 1, without the development
//      keys, that ended in a game over or a victory at exactly the level it
//      claims and with the score N;
//   1  mismatch: played again, the game ends elsewhere;
//   2  refused: the recording breaks a rule (the reason says which);
//   3  error: the check could not run (no data, no scratch folder); a later
//      check may succeed.
// The game runs in a fresh, empty folder of its own under $TMPDIR that holds
// nothing but a link to the data archive, and that is removed at the end:
// whatever the game writes goes there, never into DIR.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/replay.h"
#include "app/replay_run.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"
#include "game/rules_version.h"

namespace fs = std::filesystem;

namespace {

enum TExit { kVerified = 0, kMismatch = 1, kRefused = 2, kError = 3 };

int Say(TExit code, const std::string& reason) {
  static const char* const kVerdicts[] = {"verified", "mismatch", "refused", "error"};
  std::printf("%s: %s\n", kVerdicts[code], reason.c_str());
  std::fflush(stdout);
  return code;
}

// Why a game that ended this way is not a scored game.
std::string EndingRefused(const std::string& end) {
  if (end == "quit") return "ended through the exit question";
  if (end == "closed") return "ended by closing the window";
  return "ended as '" + end + "', not in a game over or a victory";
}

// The rules a recording must keep before it is played at all; empty when it
// keeps them.
std::string Refusal(const TReplay& r, long long score) {
  if (r.Rules != kRulesVersion)
    return "recorded under rules version " + std::to_string(r.Rules) + ", not " + std::to_string(kRulesVersion);
  if (r.DevKeys) return "development keys used";
  if (r.StartLevel != 1) return "did not start at level 1";
  if (r.End != "over") return EndingRefused(r.End);
  if (r.Score != score)
    return "the recording claims " + std::to_string(r.Score) + ", the submission " + std::to_string(score);
  return {};
}

// A fresh, empty folder under $TMPDIR with Data/data.oil linked to the
// server's archive; removed when this goes.
class TScratchFolder {
 public:
  bool Make(const fs::path& archive, std::string* error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qorvane-check-XXXXXX";
    if (!mkdtemp(pattern.data())) return *error = "cannot make a scratch folder under " + pattern, false;
    path_ = pattern;
    std::error_code ec;
    fs::create_directory(path_ / "Data", ec);
    if (!ec) fs::create_symlink(archive, path_ / "Data" / "data.oil", ec);
    if (ec) return *error = "cannot prepare the scratch folder: " + ec.message(), false;
    return true;
  }
  ~TScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::current_path(path_.parent_path(), ec);
    fs::remove_all(path_, ec);  // the link goes, never what it points to
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string data, file;
  long long score = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--data") && i + 1 < argc) data = argv[++i];
    else if (!std::strcmp(argv[i], "--score") && i + 1 < argc) score = std::atoll(argv[++i]);
    else file = argv[i];
  }
  if (file.empty() || score < 0 || data.empty()) {
    std::fprintf(stderr, "usage: qorvane-replay-check --data DIR --score N FILE\n");
    return Say(kError, "usage: qorvane-replay-check --data DIR --score N FILE");
  }
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = platform::ReadWholeFile(file);
  } catch (const std::exception&) {
  }
  if (!bytes) return Say(kError, "cannot read the recording " + file);
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  TReplay replay;
  std::string why;
  if (!ParseReplay(text, &replay, &why)) return Say(kRefused, why);
  if (const std::string refusal = Refusal(replay, score); !refusal.empty()) return Say(kRefused, refusal);
  if (!IsAsRecorded(text, replay, &why)) return Say(kRefused, why);

  std::error_code ec;
  const fs::path archive = fs::absolute(fs::path(data) / "Data" / "data.oil", ec);
  if (ec || !fs::is_regular_file(archive, ec)) return Say(kError, "no data archive " + archive.string());
  TScratchFolder scratch;
  if (!scratch.Make(archive, &why)) return Say(kError, why);
  // Whatever the game would keep in the player's folders stays in the scratch folder too.
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    setenv(name, scratch.Path().c_str(), 1);
  if (!platform::ChangeDirectory(scratch.Path().string())) return Say(kError, "cannot enter the scratch folder");
  platform::SetHeadlessDialogs(true);

  const std::clock_t cpu = std::clock();
  const TReplayOutcome out = RunReplay(replay);
  const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
  char cost[64];
  std::snprintf(cost, sizeof cost, "; %.2f s CPU", cpuSeconds);
  if (!out.End.empty() && out.End != "over") return Say(kRefused, EndingRefused(out.End));
  const std::string played = "level " + std::to_string(out.Level) + " score " + std::to_string(out.Score) +
                             " after " + std::to_string(out.Ticks) + " ticks";
  if (out.End.empty())
    return Say(kMismatch, "played again, the game had not ended after " + std::to_string(replay.Ticks) +
                              " ticks (level " + std::to_string(out.Level) + " score " + std::to_string(out.Score) +
                              ")" + cost);
  if (!out.RanToEnd || out.Score != score || out.Level != replay.Level)
    return Say(kMismatch, "played again to " + played + ", not level " + std::to_string(replay.Level) + " score " +
                              std::to_string(score) + " after " + std::to_string(replay.Ticks) + cost);
  return Say(kVerified, played + cost);
}
