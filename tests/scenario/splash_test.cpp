/*
 * Checks the logo's fade in and out, and the switch to the main menu, by dumping the state at
 * ticks on either side of each fade edge.
 */
#include <gtest/gtest.h>

#include "game_run.h"

TEST(Splash, LogoFadesInAndOutThenTheMainMenuFollows) {
  GameRun run;
  const std::vector<int> ticks = {31, 32, 200, 285, 286, 501, 502, 627, 640, 649, 650};
  ASSERT_EQ(run.Run("", 660, ticks), 0);
  auto logoAlpha = [&](int tick) {
    const auto& sprites = run.Dump(tick).at("sprites");
    EXPECT_EQ(sprites.at(0).at("Name"), "logo");
    return sprites.at(0).at("Alpha").get<int>();
  };
  // Frame t sees ScreenTicks t - 1: the fade runs while 30 < T < 285, then 500 < T < 627.
  const struct {
    int Tick, Alpha;
  } expected[] = {{31, 0}, {32, 1}, {200, 169}, {285, 254}, {286, 254}, {501, 254}, {502, 252}, {627, 2}, {640, 2}, {649, 2}};
  for (const auto& e : expected) EXPECT_EQ(logoAlpha(e.Tick), e.Alpha) << "tick " << e.Tick;
  EXPECT_EQ(run.Dump(649).at("CurrentScreen"), 2);
  const auto& menu = run.Dump(650);
  EXPECT_EQ(menu.at("CurrentScreen"), 3);
  EXPECT_EQ(menu.at("MenuItemCount"), 6);
  EXPECT_EQ(menu.at("Timer"), "menu");
  EXPECT_EQ(menu.at("Level"), 1);
  EXPECT_EQ(menu.at("Lives"), 3);
}

TEST(Splash, NoKeyShortensIt) {
  GameRun run;
  std::string script;
  // Return and Escape every 40 ticks up to tick 600 still leave the splash showing at tick 649.
  for (int t = 10; t < 600; t += 40) script += Press(t, "Return") + Press(t + 2, "Escape");
  ASSERT_EQ(run.Run(script, 649, {649}), 0);
  EXPECT_EQ(run.Dump(649).at("CurrentScreen"), 2);
}
