// Real levels played headless with a fixed seed: the way into play, the
// ship's keys, the development keys, the level's end and the exit question.
#include <gtest/gtest.h>

#include "game_run.h"

namespace {
// A new game from the main menu: Return on "start" opens the world map; a key
// after its fade opens the level intro; play starts 750 intro ticks later.
constexpr int kStartGame = kMenuTick + 2;
constexpr int kMapKey = 800;
constexpr int kIntroFirst = kMapKey + 2;        // the first intro tick
constexpr int kPlayFirst = kIntroFirst + 749;  // the intro's 750th tick enters the play screen

std::string NewGame() { return Press(kStartGame, "Return") + Press(kMapKey, "Return"); }

int CountSprites(const nlohmann::json& dump, const std::string& cls) {
  int n = 0;
  for (const auto& s : dump.at("sprites")) n += s.at("Class") == cls;
  return n;
}
}  // namespace

TEST(Play, ANewGameGoesFromTheWorldMapThroughTheIntroIntoPlay) {
  GameRun run;
  ASSERT_EQ(run.Run(NewGame(), kPlayFirst + 1, {kStartGame + 5, kIntroFirst, kPlayFirst - 1, kPlayFirst, kPlayFirst + 1}), 0);
  EXPECT_EQ(run.Dump(kStartGame + 5).at("CurrentScreen"), 16);
  EXPECT_EQ(run.Dump(kStartGame + 5).at("Timer"), "game");
  const auto& intro = run.Dump(kIntroFirst);
  EXPECT_EQ(intro.at("CurrentScreen"), 14);
  EXPECT_EQ(intro.at("Player").at("Y"), 600.0);  // the first intro tick does not raise the ship yet
  EXPECT_EQ(intro.at("Level"), 1);
  EXPECT_EQ(run.Dump(kPlayFirst - 1).at("CurrentScreen"), 14);
  const auto& play = run.Dump(kPlayFirst);
  EXPECT_EQ(play.at("CurrentScreen"), 12);
  EXPECT_EQ(play.at("IntroTicks"), 750);
  EXPECT_NEAR(play.at("Player").at("Y").get<double>(), 361.93, 0.01);  // risen 269.5, less its own drift
  EXPECT_EQ(play.at("ShotTicks"), 300);
  EXPECT_EQ(CountSprites(play, "TMore"), 3);
  EXPECT_EQ(CountSprites(play, "TLastWall"), 1);
  EXPECT_EQ(CountSprites(play, "TBomb") + CountSprites(play, "TOstrov"), 15);  // level 1 lays 15 rows
  EXPECT_EQ(run.Dump(kPlayFirst + 1).at("ShotTicks"), 301);
}

TEST(Play, HoldingControlFiresAtTheReloadOfThePlainGuns) {
  GameRun run;
  const int from = kPlayFirst + 1;
  const std::string script = NewGame() + At(from, "down Ctrl");
  // Fires on the first tick and then every 60 ticks, alternating the guns.
  ASSERT_EQ(run.Run(script, from + 121, {from, from + 59, from + 60, from + 121}), 0);
  EXPECT_EQ(run.Dump(from).at("ShotTicks"), 1);
  EXPECT_EQ(run.Dump(from).at("LeftGun"), false);
  EXPECT_EQ(CountSprites(run.Dump(from), "TPlayerPula"), 1);
  EXPECT_EQ(run.Dump(from + 59).at("ShotTicks"), 60);
  EXPECT_EQ(CountSprites(run.Dump(from + 59), "TShootFire") + CountSprites(run.Dump(from + 59), "TPlayerPula"), 1);
  EXPECT_EQ(run.Dump(from + 60).at("ShotTicks"), 1);
  EXPECT_EQ(run.Dump(from + 60).at("LeftGun"), true);
  EXPECT_EQ(run.Dump(from + 121).at("ShotTicks"), 2);
}

TEST(Play, SteeringShiftsTheWorldUntilTheOffsetPasses160ThenMovesTheShip) {
  GameRun run;
  const int from = kPlayFirst + 1;
  // Space keeps the ship unhurt, so nothing but the steering moves it sideways.
  const std::string script = NewGame() + At(from - 1, "down Space") + At(from, "down Right");
  run.ExtraFlags = "--dev-keys";
  ASSERT_EQ(run.Run(script, from + 330, {from + 319, from + 320, from + 321, from + 330}), 0);
  const auto& at160 = run.Dump(from + 319);  // 320 steps of 0.5
  EXPECT_DOUBLE_EQ(at160.at("Player").at("Offset").get<double>(), 160.0);
  EXPECT_EQ(at160.at("Player").at("X"), 250.0);
  EXPECT_EQ(run.Dump(from + 320).at("Player").at("X"), 250.0);  // exactly 160 still scrolls the world
  EXPECT_EQ(run.Dump(from + 321).at("Player").at("X"), 250.5);
  EXPECT_EQ(run.Dump(from + 330).at("Player").at("X"), 255.0);
}

TEST(Play, ZSetsThreeLivesAndEscapeAsksBeforeLeaving) {
  GameRun run;
  const int from = kPlayFirst + 5;
  std::string script = NewGame() + Press(from, "Z");
  // The question's cursor starts on "sail on"; Left moves it to "back to the menu".
  script += Press(from + 10, "Escape") + Press(from + 20, "Return");
  script += Press(from + 30, "Escape") + Press(from + 40, "Left") + Press(from + 50, "Return");
  run.ExtraFlags = "--dev-keys";
  ASSERT_EQ(run.Run(script, from + 60, {from + 2, from + 12, from + 22, from + 25, from + 52, from + 60}), 0);
  EXPECT_EQ(run.Dump(from + 2).at("Lives"), 3);
  EXPECT_EQ(run.Dump(from + 12).at("CurrentScreen"), 0);
  EXPECT_EQ(run.Dump(from + 22).at("CurrentScreen"), 12);
  EXPECT_GT(run.Dump(from + 25).at("Player").at("Distance").get<double>(),
            run.Dump(from + 22).at("Player").at("Distance").get<double>());
  EXPECT_EQ(run.Dump(from + 60).at("CurrentScreen"), 3);
  EXPECT_EQ(run.Dump(from + 60).at("Timer"), "menu");
  EXPECT_EQ(CountSprites(run.Dump(from + 60), "TPlayer"), 0);
}

// Space and Z are development keys: without --dev-keys they do nothing.
TEST(Play, TheDevelopmentKeysWorkOnlyWithTheirFlag) {
  for (const bool devKeys : {false, true}) {
    GameRun run;
    const int from = kPlayFirst + 1;
    run.ExtraFlags = devKeys ? "--dev-keys" : "";
    ASSERT_EQ(run.Run(NewGame() + At(from, "down Space"), from + 10, {from + 10}), 0);
    const auto& look = run.Dump(from + 10);
    EXPECT_EQ(look.at("Invulnerable"), devKeys);
    EXPECT_EQ(look.at("Player").at("Speed").get<double>() == 2.5, devKeys);
  }
}

TEST(Play, HoldingSpaceSailsLevelOneToItsEndAndLevelTwoBegins) {
  GameRun run;
  const int from = kPlayFirst + 1;
  const std::string script = NewGame() + At(from, "down Space");
  std::vector<int> ticks;
  for (int t = from + 2000; t <= from + 4000; t += 100) ticks.push_back(t);
  run.ExtraFlags = "--dev-keys";
  ASSERT_EQ(run.Run(script, ticks.back(), ticks), 0);
  // The screens the run passes through, each once, in order.
  std::vector<std::pair<int, int>> seen;  // screen, level
  for (int t : ticks) {
    const std::pair<int, int> now{run.Dump(t).at("CurrentScreen"), run.Dump(t).at("Level")};
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
  const std::vector<std::pair<int, int>> expected{{12, 1}, {15, 1}, {14, 2}, {12, 2}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(run.Dump(ticks.back()).at("Lives"), 3);
}

namespace {
// Holding Space from the first play tick (a run with --dev-keys), level 1
// ends on this tick: the ship's move of this tick takes Distance into the
// level's end.
constexpr int kLevelEndTick = 4151;
std::string SailFast() { return NewGame() + At(kPlayFirst + 1, "down Space"); }
}  // namespace

TEST(Play, TheLevelEndsOnTheTickThisFileCountsOn) {
  GameRun run;
  run.ExtraFlags = "--dev-keys";  // Space sails fast
  ASSERT_EQ(run.Run(SailFast(), kLevelEndTick, {kLevelEndTick - 1, kLevelEndTick}), 0);
  EXPECT_EQ(run.Dump(kLevelEndTick - 1).at("CurrentScreen"), 12);
  EXPECT_EQ(run.Dump(kLevelEndTick).at("CurrentScreen"), 15);
}

// Escape, or the window losing the focus, on the very tick the level ends:
// the question opens and holds the play; answered, the play goes on, the
// level ends and the next one starts with no stray buttons left anywhere.
TEST(Play, EscapeOrFocusLossOnTheLevelsLastTickOpensTheQuestionAndTheLevelStillEnds) {
  for (const std::string& how : {At(kLevelEndTick - 1, "down Escape") + At(kLevelEndTick, "up Escape"),
                                 At(kLevelEndTick, "focus lost")}) {
    SCOPED_TRACE(how);
    GameRun run;
    run.ExtraFlags = "--dev-keys";  // Space sails fast
    const int answered = kLevelEndTick + 10, later = kLevelEndTick + 1500;
    const std::string script = SailFast() + how + Press(answered - 1, "Return");
    ASSERT_EQ(run.Run(script, later, {kLevelEndTick, answered - 1, answered + 2, later}), 0);
    EXPECT_EQ(run.Dump(kLevelEndTick).at("CurrentScreen"), 0);
    EXPECT_EQ(run.Dump(answered - 1).at("CurrentScreen"), 0);
    EXPECT_EQ(run.Dump(answered - 1).at("gui").at("Lists").size(), 1u);
    EXPECT_EQ(run.Dump(answered + 2).at("CurrentScreen"), 15);
    EXPECT_EQ(run.Dump(later).at("Level"), 2);
    EXPECT_EQ(run.Dump(later).at("CurrentScreen"), 12);
    EXPECT_EQ(run.Dump(later).at("gui").at("Lists").size(), 0u);
  }
}

// Ctrl held from level 1 through its end, the banner and the next intro
// fires in level 2 without being pressed again.
TEST(Play, ControlHeldThroughTheLevelsEndFiresInTheNextLevel) {
  GameRun run;
  run.ExtraFlags = "--dev-keys";  // Space sails fast
  const int inLevelTwo = kLevelEndTick + 1500;
  const std::string script = SailFast() + At(kPlayFirst + 1, "down Ctrl");
  ASSERT_EQ(run.Run(script, inLevelTwo, {kLevelEndTick + 5, inLevelTwo}), 0);
  EXPECT_EQ(run.Dump(kLevelEndTick + 5).at("CurrentScreen"), 15);
  const auto& two = run.Dump(inLevelTwo);
  ASSERT_EQ(two.at("Level"), 2);
  ASSERT_EQ(two.at("CurrentScreen"), 12);
  EXPECT_LT(two.at("ShotTicks").get<int>(), 60) << "the guns fire in level 2";
  EXPECT_GE(CountSprites(two, "TPlayerPula"), 1);
}

// P pauses: nothing moves, "Paused" shows; P again sails on. Escape keeps its
// question, which returns to the paused play.
TEST(Play, PPausesAndResumesAndEscapeStillAsks) {
  GameRun run;
  const int from = kPlayFirst + 20;
  std::string script = NewGame() + Press(from, "P");  // released at from + 1
  script += Press(from + 20, "Escape") + Press(from + 30, "Return") + Press(from + 40, "P");
  ASSERT_EQ(run.Run(script, from + 45, {from, from + 1, from + 10, from + 25, from + 35, from + 45}, {from + 10}), 0);
  EXPECT_EQ(run.Dump(from).at("Paused"), false);
  EXPECT_EQ(run.Dump(from + 1).at("Paused"), true);
  nlohmann::json a = run.Dump(from + 1), b = run.Dump(from + 10);
  for (auto* d : {&a, &b}) d->erase("Tick");
  EXPECT_EQ(a, b) << "nothing moves while paused: " << nlohmann::json::diff(a, b).dump(1);
  EXPECT_EQ(run.Dump(from + 25).at("CurrentScreen"), 0);
  EXPECT_EQ(run.Dump(from + 35).at("CurrentScreen"), 12);
  EXPECT_EQ(run.Dump(from + 35).at("Paused"), true);
  EXPECT_EQ(run.Dump(from + 45).at("Paused"), false);
  EXPECT_GT(run.Dump(from + 45).at("Player").at("Distance").get<double>(),
            run.Dump(from + 35).at("Player").at("Distance").get<double>());
}
