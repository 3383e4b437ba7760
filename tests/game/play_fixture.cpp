#include "play_fixture.h"

#include "game/game_sprite.h"

void PlayFixture::StartLevel(int32_t level) {
  form->LeaveScreen(form->CurrentScreen);
  form->TideTimer1.SetEnabled(false);
  form->GameTimer.SetEnabled(true);
  form->Score = 0;
  form->Lives = 3;
  form->Level = level;
  form->EnterScreen(14);
  while (form->CurrentScreen == 14) Frame();
  ASSERT_EQ(form->CurrentScreen, 12);
}

std::vector<TSprite*> PlayFixture::SpritesOf(TSpriteKind kind) const {
  std::vector<TSprite*> found;
  for (TSprite* s : form->TideSprite1.SpriteList())
    if (KindOf(s) == kind) found.push_back(s);
  return found;
}
