// The play screens' ticks: the intro, the development keys, the level end.
#include "engine/platform/messages.h"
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
