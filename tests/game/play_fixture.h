#pragma once
// A form put straight into play: the level intro has run, the play screen is
// entered, and each Tick() is one game-timer frame on the recording device.
#include <string>
#include <vector>

#include "form_fixture.h"
#include "game/play.h"
#include "game/player.h"

// A shell that only notes the sounds played; pictures come from the form.
class TListeningShell : public TPlayShell {
 public:
  explicit TListeningShell(TPlayShell& form) : form_(form) {}
  void EnterScreen(TScreenId) override {}
  void LeaveScreen(TScreenId) override {}
  void PlaySound(const std::string& name) override { Heard.push_back(name); }
  TImageListItem* Picture(const std::string& name) override { return form_.Picture(name); }
  std::vector<std::string> Heard;

 private:
  TPlayShell& form_;
};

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
