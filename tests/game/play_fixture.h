#pragma once
// A form put straight into play: the level intro has run, the play screen is
// entered, and each Tick() is one game-timer frame on the recording device.
#include "form_fixture.h"
#include "game/play.h"
#include "game/player.h"

class PlayFixture : public FormFixture {
 protected:
  // Enters the level intro of `level` under the game timer and runs it to the
  // play screen.
  void StartLevel(int32_t level);
  void Tick() { Frame(); }
  void Ticks(int n) { Frames(n); }

  TPlay& play() { return form->Play; }
  TPlayer& ship() { return *form->Play.Player; }
  // Sprites of one play class, in list order.
  std::vector<TSprite*> SpritesOf(TSpriteKind kind) const;
  int CountOf(TSpriteKind kind) const { return int(SpritesOf(kind).size()); }
};
