// qorvane-replay-check: plays a submitted game again, headless, with the
// game's own code, and says whether it ends with the submitted score.
//
//   qorvane-replay-check --data DIR --score N FILE
//
// DIR holds Data/data.oil (collisions are decided on the pictures' pixels).
// Prints one line and exits with 0 when the replay ran to its end with the
// score N and the level it claims, 1 when it did not, 2 when the file is
// refused (malformed, too large, other rules, a claim that is not N).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>
#include <string>

#include "app/replay.h"
#include "app/replay_run.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"
#include "game/rules_version.h"

int main(int argc, char** argv) {
  std::string data, file;
  long long score = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--data") && i + 1 < argc) data = argv[++i];
    else if (!std::strcmp(argv[i], "--score") && i + 1 < argc) score = std::atoll(argv[++i]);
    else file = argv[i];
  }
  if (file.empty() || score < 0) {
    std::fprintf(stderr, "usage: qorvane-replay-check --data DIR --score N FILE\n");
    return 2;
  }
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = platform::ReadWholeFile(file);
  } catch (const std::exception&) {
  }
  if (!bytes) return std::printf("refused: cannot read the replay\n"), 2;
  TReplay replay;
  std::string why;
  if (!ParseReplay(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &replay, &why))
    return std::printf("refused: %s\n", why.c_str()), 2;
  if (replay.Rules != kRulesVersion)
    return std::printf("refused: rules version %d, not %d\n", replay.Rules, kRulesVersion), 2;
  if (replay.Score != score)
    return std::printf("refused: the replay claims %d, the submission %lld\n", replay.Score, score), 2;
  if (!data.empty() && !platform::ChangeDirectory(data)) return std::printf("refused: no folder %s\n", data.c_str()), 2;
  platform::SetHeadlessDialogs(true);
  const std::clock_t cpu = std::clock();
  const auto wall = std::chrono::steady_clock::now();
  const TReplayOutcome out = RunReplay(replay);
  const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  const bool match = out.RanToEnd && out.Score == score && out.Level == replay.Level;
  std::printf("%s: level %d score %d after %lld ticks (claimed level %d score %lld); %.2f s CPU, %.0f ticks/s\n",
              match ? "verified" : "mismatch", out.Level, out.Score, static_cast<long long>(out.Ticks), replay.Level,
              score, cpuSeconds, wallSeconds > 0 ? double(out.Ticks) / wallSeconds : 0.0);
  return match ? 0 : 1;
}
