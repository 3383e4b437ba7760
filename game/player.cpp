#include "game/player.h"

#include "engine/sprite/tide_sprite.h"
#include "game/play.h"

// Placeholder bodies: the ship's behaviour comes next.
TPlayer::TPlayer(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  Wake = engine->Make<TShleif>(play, 900.0f, 990.0f);
  SetImageSized("player");
  Collisioned = PixelCheck = true;
  SetX(X);
  SetY(Y);
  SetZ(100);
  RotCenterX = 0.5f;
  RotCenterY = 1.0f;
  play.Weapon = -1;
  play.Invulnerable = false;
  play.Drunk = false;
  play.DrunkTime = 0;
}
void TPlayer::DumpFields(TFieldSink&) const {}
void TPlayer::DoMove(float) {}
void TPlayer::TurnRight() {}
void TPlayer::TurnLeft() {}
void TPlayer::Fire() {}
void TPlayer::TakeDamage(int32_t) {}
void TPlayer::Heal(int32_t) {}
void TPlayer::RunLevelScript() {}

TShleif::TShleif(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("shleif");
  SetName("playershleif");
  SetX(X);
  SetY(Y);
  SetZ(50);
  SetAlpha(50);
}
void TShleif::DoMove(float) {}

TPanel::TPanel(TTideSprite* engine, TPlay& play) : TGameSprite(engine, play) {
  SetImageSized("panel");
  SetX(565);
  SetY(0);
  SetZ(500);
}

TBlood::TBlood(TTideSprite* engine, TPlay& play) : TGameSprite(engine, play) {
  SetImageSized("blood");
  SetX(647);
  SetY(224);
  SetZ(510);
}
void TBlood::SetBarWidth(int32_t) {}
void TBlood::ShowHealth(int32_t) {}
