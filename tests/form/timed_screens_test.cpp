// The world map, the stage-complete map and the game-complete picture.
#include "engine/sprite/sprite.h"
#include "form_fixture.h"

namespace {
// Counts the sprites in TideSprite1 that carry this name and are visible. A sprite that is still
// listed but hidden does not count.
int VisibleNamed(const TForm1& f, const std::string& name) {
  int n = 0;
  for (int32_t i = 0; i < f.TideSprite1.Count(); ++i)
    if (f.TideSprite1.Items(i)->Name == name && f.TideSprite1.Items(i)->Visible) ++n;
  return n;
}
}  // namespace

TEST_F(FormFixture, ANewGameOpensOnTheWorldMapWithOnlyTheFirstRegion) {
  form->LeaveScreen(TScreenId::Splash);
  form->EnterScreen(TScreenId::MainMenu);
  form->StartGameClick();
  EXPECT_EQ(form->CurrentScreen, TScreenId::WorldMap);
  EXPECT_TRUE(form->GameTimer.Enabled());
  // On a fresh game every route marker and every "ikes" picture stays hidden, so only the first
  // region shows.
  for (const char* marker : {"way1", "way2", "way3", "ikes1", "ikes2"}) EXPECT_EQ(VisibleNamed(*form, marker), 0) << marker;
  EXPECT_EQ(VisibleNamed(*form, "worldmap"), 1);
  Hit(platform::VK_SPACE);  // keys do nothing during the fade...
  // The fade has reached red 254 at frame 127, and the map is still the current screen. The space
  // pressed earlier has been held back, not acted on.
  Frames(127);
  EXPECT_EQ(form->TideScreen1.Red(), 254);
  EXPECT_EQ(form->CurrentScreen, TScreenId::WorldMap);
  Frame();  // ...and the latched one ends the map right after it
  EXPECT_EQ(VisibleNamed(*form, "worldmap"), 0);
}

TEST_F(FormFixture, TheLastStageShowsAllFourPiecesThenTheVictoryThenTheNameEntry) {
  form->LeaveScreen(TScreenId::Splash);
  form->TideTimer1.SetEnabled(false);
  form->GameTimer.SetEnabled(true);
  form->CurrentScreen = TScreenId::Play;
  // Level 12 makes this the last stage: StageComplete then raises Level to 13 and goes on to
  // GameComplete instead of back to the map.
  form->Level = 12;
  form->EnterScreen(TScreenId::StageComplete);
  ASSERT_NE(form->MapParts[3], nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form->MapParts[size_t(i)]->Alpha, 255);
  EXPECT_EQ(form->MapParts[3]->Alpha, 0);
  // 252 alpha over frames 51 to 176 is 126 frames at 2 alpha a frame.
  Frames(200);
  EXPECT_EQ(form->MapParts[3]->Alpha, 252);  // faded in over frames 51 to 176
  Frames(250);
  EXPECT_EQ(form->CurrentScreen, TScreenId::GameComplete);
  EXPECT_EQ(form->Level, 13);
  // A further 551 frames end the victory picture and open name entry on the game-over screen.
  Frames(551);
  EXPECT_EQ(form->CurrentScreen, TScreenId::GameOver);
  EXPECT_TRUE(form->NameEntryActive);
}
