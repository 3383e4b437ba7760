#pragma once
// Recorded games. A game is recorded from "Start game" to its end as the
// state of the random generator, the few settings the play reads, and every
// input at the game tick before which it arrived. Played back tick for tick
// under the same rules it gives the same game.
//
// The file is text: a header of "name value" lines, then "events" and the
// inputs as run-harness script lines ("TICK down 37").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_options.h"

// Format 2 adds the line "dev-keys"; format 1 files are still read.
constexpr int32_t kReplayFormatVersion = 2;
// Bounds on what a replay may claim: a file of at most this size, a game of
// at most this many ticks (six hours at 120 a second).
constexpr size_t kMaxReplayBytes = 4u << 20;
constexpr int64_t kMaxReplayTicks = int64_t(120) * 3600 * 6;

struct TReplay {
  int32_t Format = kReplayFormatVersion;
  int32_t Rules = 0;
  uint64_t Seed = 0;       // the random generator's state at "Start game"
  int32_t StartLevel = 1;
  bool SoundOn = true;
  std::vector<uint16_t> Held;  // keys held down at "Start game"
  // The development keys were used: pressed or held in a game started with
  // --dev-keys. Such a game plays back with them, and no score of it is verified.
  bool DevKeys = false;
  std::vector<ScriptEvent> Events;
  int64_t Ticks = 0;       // game ticks from "Start game" to the end
  int32_t Score = 0;       // at the end
  int32_t Level = 0;       // at the end
  std::string End;         // "over" (game-over or victory screen), "quit" (exit question), "closed"
};

std::string WriteReplay(const TReplay& replay);
// False with a reason for anything malformed, oversized or out of bounds.
// A replay of other rules parses; the caller checks Rules.
bool ParseReplay(std::string_view text, TReplay* replay, std::string* error);
// The script line of one input; empty for inputs a replay does not keep.
std::string ScriptLine(const ScriptEvent& event);
// Whether `text` is exactly what the game writes for `replay` (parsed from
// it): no line, spelling or order that the recorder never writes. False with
// the first line that differs.
bool IsAsRecorded(std::string_view text, const TReplay& replay, std::string* error);

// Counts the game ticks and collects the inputs of the game being played.
class TReplayRecorder {
 public:
  // `devKeys`: the development keys work in this game; without them their
  // inputs are not the game's (IgnoresInput) and are not recorded.
  void Begin(uint64_t seed, int32_t level, bool soundOn, const std::array<bool, 256>& held, bool devKeys);
  bool Recording() const { return recording_; }
  // An input that the game being recorded does not take: a development key
  // in a game without them.
  bool IgnoresInput(const platform::Message& message) const;
  // Around every timer call.
  void EnterTick();
  void LeaveTick() { inTick_ = false; }
  void Message(const platform::Message& message);
  // Ends the recording; nothing when none was running.
  std::optional<TReplay> Finish(int32_t score, int32_t level, const std::string& how);

 private:
  TReplay replay_;
  bool recording_ = false;
  bool inTick_ = false;
  int64_t ticks_ = 0;
  bool devKeys_ = false;
};

// The folder of the player's replays: $XDG_DATA_HOME/qorvane/replays, or
// ~/.local/share/qorvane/replays.
std::string DefaultReplayFolder();
// Writes the replay atomically into `folder` (made when missing) and deletes
// the oldest beyond the last `keep`, except a replay whose final score is one
// of `keepScores` (the high-score table's). Returns the new file's path, or
// empty when it could not be written.
std::string StoreReplay(const std::string& folder, const TReplay& replay, const std::vector<int32_t>& keepScores,
                        size_t keep = 50);
