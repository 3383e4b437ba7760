/*
 * Runs a level's intro to the play screen under the game timer, and lists the play sprites of one
 * kind.
 */
#include "play_fixture.h"

#include "game/game_sprite.h"

void PlayFixture::StartLevel(int32_t level) {
  // Leaving the current screen first lets one test start level after level.
  form->LeaveScreen(form->CurrentScreen);
  form->TideTimer1.SetEnabled(false);
  form->GameTimer.SetEnabled(true);
  form->Score = 0;
  form->Lives = 3;
  form->Level = level;
  form->EnterScreen(TScreenId::LevelIntro);
  while (form->CurrentScreen == TScreenId::LevelIntro) Frame();
  ASSERT_EQ(form->CurrentScreen, TScreenId::Play);
}

std::vector<TSprite*> PlayFixture::SpritesOf(TSpriteKind kind) const {
  std::vector<TSprite*> found;
  for (TSprite* s : form->TideSprite1.SpriteList())
    if (KindOf(s) == kind) found.push_back(s);
  return found;
}
