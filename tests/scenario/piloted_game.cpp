/*
 * PilotedGame puts its Tick in the form's TickWrapper, so every frame passes through it. Tick asks
 * keys_ for the script lines of the coming tick, parses them into options_.Script and keeps that
 * script sorted by tick. It then runs the harness tick and takes the end dump on the tick the
 * form's LastReplay first appears. ExpectPlaysBackToTheSameEnd writes the replay, reads it back,
 * saves a copy, plays it and compares the outcome and the final state, leaving Tick out.
 */
#include "piloted_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/replay_run.h"

PilotedGame::PilotedGame(TForm1& form, platform::ManualAppLoop& loop, std::function<std::string(int64_t)> keys)
    : form_(form),
      keys_(std::move(keys)),
      harness_(options_, form,
               [&form, &loop](const platform::Message& m) {
                 // The loop's message hook sees each message first; the form handles it only when
                 // there is no hook or the hook returns false, and deferred clicks run after every
                 // message.
                 if (!loop.GetMessageHook() || !loop.GetMessageHook()(m)) form.HandleMessage(m);
                 form.RunDeferredClicks();
               },
               [] {}) {
  // The lambda captures this, which is why the destructor clears TickWrapper.
  form_.TickWrapper = [this](const std::function<void()>& frame) { Tick(frame); };
}

PilotedGame::~PilotedGame() { form_.TickWrapper = nullptr; }

void PilotedGame::Tick(const std::function<void()>& frame) {
  // Ticks() + 1 is the tick about to run.
  const std::string lines = keys_(harness_.Ticks() + 1);
  if (!lines.empty()) {
    std::vector<ScriptEvent> events;
    std::string error;
    if (!ParseScript(lines, &events, &error)) {
      // A bad line fails the test, but the tick still runs.
      ADD_FAILURE() << error << " in\n" << lines;
    } else {
      // The harness reads its script in tick order from where it stands.
      options_.Script.insert(options_.Script.end(), events.begin(), events.end());
      // A stable sort keeps lines of the same tick in the order they were added.
      std::stable_sort(options_.Script.begin(), options_.Script.end(),
                       [](const ScriptEvent& a, const ScriptEvent& b) { return a.Tick < b.Tick; });
      script_ += lines;
    }
  }
  const bool recorded = form_.LastReplay.has_value();
  harness_.Tick(frame);
  // Since recorded was read before the tick, the end dump is taken only on the tick where
  // LastReplay goes from empty to set.
  if (!recorded && form_.LastReplay) endDump_ = harness_.DumpJson();
  if (AfterTick) AfterTick();
}

void ExpectPlaysBackToTheSameEnd(const TReplay& recorded, const std::string& endDump, const std::string& keptAs) {
  ASSERT_FALSE(endDump.empty()) << "no state was taken when the recording ended";
  TReplay read;
  std::string why;
  ASSERT_TRUE(ParseReplay(WriteReplay(recorded), &read, &why)) << why;
  std::ofstream(std::string(QV_BIN_DIR) + "/../tests/" + keptAs) << WriteReplay(recorded);
  const TReplayOutcome out = RunReplay(read);
  EXPECT_TRUE(out.RanToEnd);
  EXPECT_EQ(out.Ticks, recorded.Ticks);
  EXPECT_EQ(out.Score, recorded.Score);
  EXPECT_EQ(out.Level, recorded.Level);
  nlohmann::json a = nlohmann::json::parse(endDump), b = nlohmann::json::parse(out.Dump);
  a.erase("Tick");  // counted from the start of the run, not of the game
  b.erase("Tick");
  EXPECT_EQ(a, b) << nlohmann::json::diff(a, b).dump(1);
}
