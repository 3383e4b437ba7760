#pragma once
// What the play needs from the shell around it. The main form implements it;
// tests may give the play a shell of their own.
#include <string>

#include "game/screen_id.h"

class TImageListItem;

class TPlayShell {
 public:
  virtual ~TPlayShell() = default;
  virtual void EnterScreen(TScreenId id) = 0;
  virtual void LeaveScreen(TScreenId id) = 0;
  // Plays a sound effect by name (the caller has checked SoundOn).
  virtual void PlaySound(const std::string& name) = 0;
  // The picture of `name`; a missing one stops the game with a message.
  virtual TImageListItem* Picture(const std::string& name) = 0;
};
