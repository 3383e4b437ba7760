// The world map, the stage-complete map and the game-complete picture.
#include "engine/sprite/sprite.h"
#include "form_fixture.h"

namespace {
int VisibleNamed(const TForm1& f, const std::string& name) {
  int n = 0;
  for (int32_t i = 0; i < f.TideSprite1.Count(); ++i)
    if (f.TideSprite1.Items(i)->Name == name && f.TideSprite1.Items(i)->Visible) ++n;
  return n;
}
}  // namespace

TEST_F(FormFixture, ANewGameOpensOnTheWorldMapWithOnlyTheFirstRegion) {
  form->LeaveScreen(2);
  form->EnterScreen(3);
  form->StartGameClick();
  EXPECT_EQ(form->CurrentScreen, 16);
  EXPECT_TRUE(form->GameTimer.Enabled());
  for (const char* marker : {"way1", "way2", "way3", "ikes1", "ikes2"}) EXPECT_EQ(VisibleNamed(*form, marker), 0) << marker;
  EXPECT_EQ(VisibleNamed(*form, "worldmap"), 1);
  Hit(platform::VK_SPACE);  // keys do nothing during the fade...
  Frames(127);
  EXPECT_EQ(form->TideScreen1.Red(), 254);
  EXPECT_EQ(form->CurrentScreen, 16);
  Frame();  // ...and the latched one ends the map right after it
  EXPECT_EQ(VisibleNamed(*form, "worldmap"), 0);
}

TEST_F(FormFixture, TheLastStageShowsAllFourPiecesThenTheVictoryThenTheNameEntry) {
  form->LeaveScreen(2);
  form->TideTimer1.SetEnabled(false);
  form->GameTimer.SetEnabled(true);
  form->CurrentScreen = 12;
  form->Level = 12;
  form->EnterScreen(17);
  ASSERT_NE(form->MapParts[3], nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form->MapParts[size_t(i)]->Alpha, 255);
  EXPECT_EQ(form->MapParts[3]->Alpha, 0);
  Frames(200);
  EXPECT_EQ(form->MapParts[3]->Alpha, 252);  // faded in over frames 51 to 176
  Frames(250);
  EXPECT_EQ(form->CurrentScreen, 18);
  EXPECT_EQ(form->Level, 13);
  Frames(551);
  EXPECT_EQ(form->CurrentScreen, 13);
  EXPECT_TRUE(form->NameEntryActive);
}
