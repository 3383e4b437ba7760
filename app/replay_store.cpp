// The player's folder of recorded games.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "app/desktop_files.h"
#include "app/replay.h"
#include "engine/platform/files.h"

namespace fs = std::filesystem;

namespace {
constexpr char kExtension[] = ".qvreplay";
}  // namespace

// Empty when UserFolder gives an empty path, so a caller can tell there is no folder; otherwise
// the replays subfolder inside that path.
std::string DefaultReplayFolder() {
  const std::string data = UserFolder("XDG_DATA_HOME", ".local/share");
  return data.empty() ? data : data + "/replays";
}

// Returns the path of the written file, or an empty string when the write fails. Errors from
// creating or listing the folder are kept in `ec` and do not stop it.
std::string StoreReplay(const std::string& folder, const TReplay& replay, const std::vector<int32_t>& keepScores,
                        size_t keep) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Named by the wall clock so that names sort oldest first.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // After the newest of the same second, even when older ones are gone.
  int next = 0;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Matches only names from this same second: the stamp, a dash with three digits, then the
    // extension. atoi reads the digits after the dash, so an existing ...-002 file makes the new
    // one ...-003.
    if (name.size() == std::strlen(stamp) + 4 + std::strlen(kExtension) && name.compare(0, std::strlen(stamp), stamp) == 0)
      next = std::max(next, std::atoi(name.c_str() + std::strlen(stamp) + 1) + 1);
  }
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03d%s", stamp, next, kExtension);
  const std::string path = (fs::path(folder) / name).string();
  if (!platform::WriteFileAtomically(path, WriteReplay(replay))) return {};
  // The rest: the newest `keep`, and those of the high-score table.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == kExtension && entry.is_regular_file(ec)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  const std::set<int32_t> scores(keepScores.begin(), keepScores.end());
  // Names sort oldest first, so every file but the last `keep` is a candidate, and the new file
  // counts among the kept ones. A candidate survives only if it parses with a positive score found
  // in `keepScores`; one that does not parse is removed.
  for (size_t i = 0; i + keep < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    TReplay old;
    std::string why;
    if (ParseReplay(text, &old, &why) && old.Score > 0 && scores.count(old.Score)) continue;
    fs::remove(files[i], ec);
  }
  return path;
}
