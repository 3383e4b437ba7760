/*
 * Constructors for enemy ships, fish and seagulls; each picks its picture and, where it has them,
 * its place and draw depth.
 */
#include "game/enemies.h"

#include "game/play.h"

TEnemyShip::TEnemyShip(TTideSprite* engine, TPlay& play, float X, float Y, int32_t ShipKind, int32_t Slot)
    : TGameSprite(engine, play), ShipKind(ShipKind), Slot(Slot) {
  // Kind 4 gets the boat and 1 and 2 their own pictures; any other kind falls to the third ship's.
  SetImageSized(ShipKind == 4 ? "boat" : ShipKind == 1 ? "enemyship1" : ShipKind == 2 ? "enemyship2" : "enemyship3");
  SetX(X);
  SetY(Y);
  SetZ(120);
}

TFish::TFish(TTideSprite* engine, TPlay& play) : TGameSprite(engine, play) { SetImageSized("fish"); Dead(); }

TPtitsa::TPtitsa(TTideSprite* engine, TPlay& play, float X, float Y) : TGameSprite(engine, play) {
  SetImageSized("ptitsa");
  SetX(X);
  SetY(Y);
  // Depth 300 draws the gull above the ships, which sit at 120.
  SetZ(300);
}
