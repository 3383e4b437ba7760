// The replay file: what is written reads back the same; anything malformed,
// oversized or out of bounds is refused with a reason; the folder keeps the
// newest replays and those of the high-score table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include "app/replay.h"
#include "game/rules_version.h"
#include "forged_replays.h"

namespace fs = std::filesystem;

namespace {

TReplay Sample() {
  TReplay r;
  r.Rules = kRulesVersion;
  r.Seed = 0xFEDCBA9876543210ull;
  r.Held = {13, 37};
  r.Ticks = 5000;
  r.Score = 4250;
  r.Level = 3;
  r.End = "over";
  std::string why;
  // Key code 6 and the digit key 6 stay apart.
  EXPECT_TRUE(ParseScript("1 up Return\n10 down Left\n10 down Ctrl\n11 down 06\n12 down 6\n300 up Left\n301 mouse move 12 -3\n"
                          "302 mouse down left\n303 mouse up right\n5000 up Ctrl\n",
                          &r.Events, &why))
      << why;
  return r;
}

const std::string kHeader =
    "qorvane replay 1\nrules 1\nseed 5\nlevel 1\nsound 0\nheld\nticks 100\nscore 0\nreached 1\nend quit\nevents\n";

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const TReplay r = Sample();
  const std::string text = WriteReplay(r);
  TReplay back;
  std::string why;
  ASSERT_TRUE(ParseReplay(text, &back, &why)) << why;
  EXPECT_EQ(back.Seed, r.Seed);
  EXPECT_EQ(back.Held, r.Held);
  EXPECT_EQ(back.Ticks, r.Ticks);
  EXPECT_EQ(back.Score, r.Score);
  EXPECT_EQ(back.Level, r.Level);
  EXPECT_EQ(back.End, r.End);
  ASSERT_EQ(back.Events.size(), r.Events.size());
  for (size_t i = 0; i < r.Events.size(); ++i) {
    EXPECT_EQ(back.Events[i].Tick, r.Events[i].Tick);
    EXPECT_EQ(back.Events[i].Message.Kind, r.Events[i].Message.Kind);
    EXPECT_EQ(back.Events[i].Message.Key, r.Events[i].Message.Key);
    EXPECT_EQ(back.Events[i].Message.X, r.Events[i].Message.X);
    EXPECT_EQ(back.Events[i].Message.Button, r.Events[i].Message.Button);
  }
  EXPECT_EQ(WriteReplay(back), text);
  ASSERT_TRUE(ParseReplay(kHeader, &back, &why)) << why;
  EXPECT_TRUE(back.Held.empty());
  EXPECT_FALSE(back.SoundOn);
}

TEST(ReplayFile, HostileFilesAreRefused) {
  const std::string good = WriteReplay(Sample());
  const struct {
    const char* What;
    std::string Text;
  } cases[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, good.find("ticks"))},
      {"not a replay", "hello\n"},
      {"other format", "qorvane replay 3\n" + kHeader.substr(kHeader.find('\n') + 1)},
      {"a million hours", [] {
         std::string t = kHeader;
         t.replace(t.find("ticks 100"), 9, "ticks 432000000000");
         return t;
       }()},
      {"no ticks", [] {
         std::string t = kHeader;
         t.erase(t.find("ticks 100\n"), 10);
         return t;
       }()},
      {"a header twice", "qorvane replay 1\nrules 1\n" + kHeader.substr(kHeader.find('\n') + 1)},
      {"unknown header", "qorvane replay 1\ncolour 3\n" + kHeader.substr(kHeader.find('\n') + 1)},
      {"negative score", [] {
         std::string t = kHeader;
         t.replace(t.find("score 0"), 7, "score -5");
         return t;
       }()},
      {"huge seed", [] {
         std::string t = kHeader;
         t.replace(t.find("seed 5"), 6, "seed 99999999999999999999999");
         return t;
       }()},
      {"a held key past 255", [] {
         std::string t = kHeader;
         t.replace(t.find("held\n"), 5, "held 13 300\n");
         return t;
       }()},
      {"an input after the end", kHeader + "50 down 37\n101 up 37\n"},
      {"a garbled input", kHeader + "50 sideways 37\n"},
      // Inputs the game never records: typed text (which costs far more to
      // parse than its bytes), a pad's own events.
      {"typed text", kHeader + "50 text " + std::string(1000, 'x') + "\n"},
      {"a pad button", kHeader + "50 pad down start\n"},
      {"a mouse far away", kHeader + "50 mouse move 5 99999999\n"},
      {"oversized", kHeader + std::string(kMaxReplayBytes, '#')},
  };
  for (const auto& c : cases) {
    TReplay r;
    std::string why;
    EXPECT_FALSE(ParseReplay(c.Text, &r, &why)) << c.What;
    EXPECT_FALSE(why.empty()) << c.What;
  }
}

TEST(ReplayFile, TheFolderKeepsTheNewestAndThoseOfTheTable) {
  const fs::path dir = fs::temp_directory_path() / ("qv_replays_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  TReplay r = Sample();
  std::vector<std::string> written;
  for (int i = 0; i < 8; ++i) {
    r.Score = 100 + i;
    const std::string path = StoreReplay(dir.string(), r, {101, 0}, 3);
    ASSERT_FALSE(path.empty());
    written.push_back(path);
  }
  // The newest three, and the one whose score is in the table.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{written[1], written[5], written[6], written[7]}));
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".tmp");
  fs::remove_all(dir);
}

}  // namespace

namespace {

// A game controller's events reach the game as keys, which pass the recorder
// too: only the keys are kept, or a playback would press them twice.
TEST(ReplayRecorder, KeepsThePadsKeysNotItsEvents) {
  TReplayRecorder recorder;
  recorder.Begin(1, 1, true, {}, false);
  recorder.EnterTick();
  platform::Message pad;
  pad.Kind = platform::MessageKind::PadButtonDown;
  recorder.Message(pad);
  platform::Message key;
  key.Kind = platform::MessageKind::KeyDown;
  key.Key = platform::VK_RETURN;
  recorder.Message(key);
  recorder.LeaveTick();
  const std::optional<TReplay> replay = recorder.Finish(0, 1, "quit");
  ASSERT_TRUE(replay);
  ASSERT_EQ(replay->Events.size(), 1u);
  EXPECT_EQ(replay->Events[0].Message.Kind, platform::MessageKind::KeyDown);
}

}  // namespace

namespace {

platform::Message Key(platform::MessageKind kind, uint16_t key) {
  platform::Message m;
  m.Kind = kind;
  m.Key = key;
  return m;
}

// Space and Z are the development keys: in a game without them they are no
// input of the game's and never recorded; in a game with them they are
// recorded, and the recording is marked.
TEST(ReplayRecorder, TheDevelopmentKeysAreRecordedOnlyWhereTheyWork) {
  for (const bool devKeys : {false, true}) {
    TReplayRecorder recorder;
    std::array<bool, 256> held{};
    held[platform::VK_SPACE] = held[platform::VK_LEFT] = true;
    recorder.Begin(1, 1, true, held, devKeys);
    recorder.EnterTick();
    const platform::Message z = Key(platform::MessageKind::KeyUp, 'Z');
    EXPECT_EQ(recorder.IgnoresInput(z), !devKeys);
    recorder.Message(z);
    recorder.Message(Key(platform::MessageKind::KeyDown, platform::VK_CONTROL));
    recorder.LeaveTick();
    const std::optional<TReplay> replay = recorder.Finish(0, 1, "over");
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->DevKeys, devKeys);
    EXPECT_EQ(replay->Held, devKeys ? std::vector<uint16_t>({platform::VK_SPACE, platform::VK_LEFT})
                                    : std::vector<uint16_t>({platform::VK_LEFT}));
    EXPECT_EQ(replay->Events.size(), devKeys ? 2u : 1u);
    const std::string text = WriteReplay(*replay);
    EXPECT_EQ(text.find("\ndev-keys\n") != std::string::npos, devKeys) << text;
    TReplay back;
    std::string why;
    ASSERT_TRUE(ParseReplay(text, &back, &why)) << why;
    EXPECT_EQ(back.DevKeys, devKeys);
    EXPECT_TRUE(IsAsRecorded(text, back, &why)) << why;
  }
  // Once no longer recording, nothing is held back.
  TReplayRecorder idle;
  EXPECT_FALSE(idle.IgnoresInput(Key(platform::MessageKind::KeyDown, platform::VK_SPACE)));
}

// A recording that carries the development keys' input used them, marked or
// not: files of format 1 (from before the keys needed --dev-keys) and forged
// ones alike.
TEST(ReplayFile, InputOfTheDevelopmentKeysMeansTheyWereUsed) {
  const std::string v1 = kHeader;
  const std::string v2 = "qorvane replay 2" + kHeader.substr(kHeader.find('\n'));
  const struct {
    const char* What;
    std::string Text;
    bool DevKeys;
  } cases[] = {
      {"format 1, plain keys", v1 + "5 down 37\n", false},
      {"format 1, Space pressed", v1 + "5 down 32\n6 up 32\n", true},
      {"format 2, marked", Replaced(v2, "held\n", "held\ndev-keys\n"), true},
      {"format 2, Z pressed without the mark", v2 + "5 up 90\n", true},
      {"format 2, Space held at the start without the mark", Replaced(v2, "held\n", "held 32\n"), true},
  };
  for (const auto& c : cases) {
    TReplay r;
    std::string why;
    ASSERT_TRUE(ParseReplay(c.Text, &r, &why)) << c.What << ": " << why;
    EXPECT_EQ(r.DevKeys, c.DevKeys) << c.What;
  }
  TReplay r;
  std::string why;
  EXPECT_FALSE(ParseReplay("qorvane replay 1\ndev-keys\n" + kHeader.substr(kHeader.find('\n') + 1), &r, &why))
      << "format 1 has no such line";
}

// Only what the game itself writes is "as recorded": the same inputs spelt
// another way, out of order, with comments or blank lines are not.
TEST(ReplayFile, OnlyTheGamesOwnSpellingIsAsRecorded) {
  TReplay sample = Sample();
  ScriptEvent focus;
  focus.Tick = 5000;
  focus.Message.Kind = platform::MessageKind::FocusLost;
  sample.Events.push_back(focus);
  const std::string good = WriteReplay(sample);
  EXPECT_NE(good.find("\n5000 focus lost\n"), std::string::npos);
  const struct {
    const char* What;
    std::string Text;
    bool AsRecorded;
  } cases[] = {
      {"the game's own", good, true},
      {"a key by its name", Replaced(good, " down 37\n", " down Left\n"), false},
      {"a comment", good + "# hello\n", false},
      {"a blank line", good + "\n", false},
      {"carriage returns", [&] {
         std::string t;
         for (char c : good) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return t;
       }(), false},
      {"inputs out of order", good + "17 down 37\n", false},
      {"a seed with a leading zero", Replaced(good, "seed ", "seed 0"), false},
  };
  for (const auto& c : cases) {
    TReplay r;
    std::string why;
    if (!ParseReplay(c.Text, &r, &why)) {
      EXPECT_FALSE(c.AsRecorded) << c.What << ": " << why;
      continue;
    }
    EXPECT_EQ(IsAsRecorded(c.Text, r, &why), c.AsRecorded) << c.What;
    if (!c.AsRecorded) {
      EXPECT_NE(why.find("line "), std::string::npos) << c.What << ": " << why;
    }
  }
}

}  // namespace
