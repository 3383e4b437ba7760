// The play screens' ticks: the intro, the development keys, the level end.
#include "engine/platform/messages.h"
#include "game/forts.h"
#include "game/level_table.h"
#include "play_fixture.h"

TEST_F(PlayFixture, TheIntroRaisesTheShipAndPlayBeginsWithTheLevelsParameters) {
  StartLevel(4);
  // 0.5 up a tick for 539 ticks, less the ship's own drift of 0.07 once it is above Y 450.
  EXPECT_NEAR(ship().Y, 361.93f, 0.01f);
  EXPECT_EQ(play().IntroTicks, 750);
  EXPECT_EQ(ship().ShipMix, kLevelTable[3].ShipMix);
  EXPECT_EQ(play().FortFireInterval, 150);
  EXPECT_EQ(play().ShotTicks, 300);
}

// The last life lost in the collisions of the very tick whose move ends the
// level: the game is over, and the level's end does not overwrite it.
TEST_F(PlayFixture, TheLastLifeLostOnTheLevelsLastTickEndsTheGame) {
  StartLevel(1);
  TPlayer& ship = this->ship();
  // The next move takes Distance into the level's end.
  ship.Distance = ship.LevelLength + 20 - ship.Speed / 100 + 1e-9;
  form->Lives = 1;
  ship.Health = 1;
  play().Invulnerable = false;
  // An enemy ball lying on the ship.
  form->TideSprite1.Make<TFortPula>(play(), ship.X + float(ship.Width) / 2 - 6, ship.Y + float(ship.Height) / 2 - 6,
                                    0.0, 90.0);
  Tick();
  EXPECT_EQ(form->Lives, 0);
  EXPECT_EQ(form->CurrentScreen, TScreenId::GameOver);
  Ticks(20);
  EXPECT_EQ(form->CurrentScreen, TScreenId::GameOver);
  EXPECT_EQ(form->Level, 1);
}

// A count of lives below zero still ends the game at the next hit.
TEST_F(PlayFixture, LivesBelowZeroEndTheGame) {
  StartLevel(1);
  form->Lives = -1;
  play().Invulnerable = false;
  ship().TakeDamage(1);
  EXPECT_EQ(form->CurrentScreen, TScreenId::GameOver);
}
