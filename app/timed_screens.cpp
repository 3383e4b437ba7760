// The frames of the timed screens of the game timer: the world map, the
// stage-complete map and the game-complete picture.
#include "app/form.h"
#include "app/screen_timing.h"
#include "game/level_rules.h"

void TForm1::WorldMapFrame() {
  if (Drawing) BeginFrame();
  TideSprite1.Dead();
  if (Drawing) TideSprite1.Draw();
  TideSprite1.Move(1.0f);
  if (Drawing) EndFrame();
  // The count stops at kWorldMapFadeTicks, so after the fade every frame polls the keys; a
  // negative count neither fades nor waits.
  if (ScreenTicks >= 0 && ScreenTicks < kWorldMapFadeTicks) {
    TideScreen1.SetRed(uint8_t(TideScreen1.Red() + 2));
    TideScreen1.SetGreen(uint8_t(TideScreen1.Green() + 2));
    TideScreen1.SetBlue(uint8_t(TideScreen1.Blue() + 2));
    ++ScreenTicks;
  } else if (ScreenTicks == kWorldMapFadeTicks) {
    bool any = false;
    for (bool hit : KeyHit) any = any || hit;
    if (any) {
      LeaveScreen(TScreenId::WorldMap);
      EnterScreen(TScreenId::LevelIntro);
    }
  }
}

void TForm1::StageCompleteFrame() {
  Settle();
  if (Drawing) {
    BeginFrame();
    TideSprite1.Draw();
    Play.DrawHudText();
    EndFrame();
  }
  // On mega-fort levels only, the stage's map piece gains two alpha a tick strictly between the
  // fade bounds; an empty slot is skipped.
  if (ScreenTicks > kPieceFadeAfter && ScreenTicks < kPieceFadeBefore && IsMegaFortLevel(Level)) {
    TSprite* piece = MapParts[size_t(StageIndex(Level))];
    if (piece) piece->SetAlpha(piece->Alpha + 2);
  }
  ++ScreenTicks;
  if (ScreenTicks == kStageCompleteTicks) {
    // The level is kept before the increment so the next screen is chosen on the level just
    // finished: finishing kLastLevel leads to GameComplete.
    const int32_t oldLevel = Level;
    LeaveScreen(TScreenId::StageComplete);
    LeaveScreen(TScreenId::Play);
    ++Level;
    EnterScreen(oldLevel < kLastLevel ? TScreenId::WorldMap : TScreenId::GameComplete);
  }
}

void TForm1::GameCompleteFrame() {
  if (Drawing) BeginFrame();
  TideSprite1.Dead();
  if (Drawing) {
    TideSprite1.Draw();
    EndFrame();
  }
  ++ScreenTicks;
  // The test is strict, so game over comes one tick after kGameCompleteTicks.
  if (ScreenTicks > kGameCompleteTicks) EnterScreen(TScreenId::GameOver);
}
