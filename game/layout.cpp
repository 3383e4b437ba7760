#include "game/layout.h"

#include "game/play.h"
#include "game/player.h"

TMore::TMore(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("more");
  SetX(X);
  SetY(Y);
  SetZ(0);
}
void TMore::DoMove(float) {}

TLastWall::TLastWall(TTideSprite* engine, TPlay& play, float Y) : TGameSprite(engine, play) {
  SetImageSized("lastwall");
  Collisioned = PixelCheck = true;
  Visible = false;
  SetX(-300);
  SetY(Y);
  SetZ(10);
}

void TPlay::LayInitialRows() {}
void TPlay::SpawnRow(double) {}
