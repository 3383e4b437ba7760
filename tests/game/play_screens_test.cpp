// The play screens' ticks: the intro, the development keys, the level end.
#include "engine/platform/messages.h"
#include "game/level_table.h"
#include "play_fixture.h"

TEST_F(PlayFixture, TheIntroRaisesTheShipAndPlayBeginsWithTheLevelsParameters) {
  StartLevel(4);
  EXPECT_FLOAT_EQ(ship().Y, 330.5f);
  EXPECT_EQ(play().IntroTicks, 750);
  EXPECT_EQ(ship().ShipMix, kLevelTable[3].ShipMix);
  EXPECT_EQ(play().FortFireInterval, 150);
  EXPECT_EQ(play().ShotTicks, 300);
}
