#pragma once
// Game controllers as one more keyboard: pad events become the key-down and
// key-up messages of the keys they stand for, so every screen reads them
// through KeyHeld and KeyHit as it reads the keyboard.
//
//   d-pad, left stick (past a dead zone)  the arrow keys
//   south button                          Control in play, Return elsewhere
//   right trigger                         Control
//   Start                                 the pause key P in play, Escape elsewhere
//   Back                                  Escape
#include <array>
#include <cstdint>
#include <functional>

#include "engine/platform/messages.h"
#include "game/play.h"

class TPadInput {
 public:
  // The key of the play's pause.
  static constexpr uint16_t kPauseKey = TPlay::kPauseKey;
  // Stick positions nearer the centre than this count as centred.
  static constexpr int kDeadZone = 12000;
  // A trigger pressed further than this fires.
  static constexpr int kTriggerPress = 16000;

  using Send = std::function<void(const platform::Message&)>;
  // Turns a pad message into key messages passed to `send`; false for any
  // other message. `inPlay`: the play screen is on (the south button fires).
  bool Handle(const platform::Message& message, bool inPlay, const Send& send);

 private:
  // Each source holds at most one key; a key is down while any source holds it.
  enum Source { kDpadUp, kDpadDown, kDpadLeft, kDpadRight, kStickX, kStickY, kSouth, kTrigger,
                kStart, kBack, kSourceCount };
  void Hold(Source source, uint16_t key, const Send& send);
  void ReleaseAll(const Send& send);

  std::array<uint16_t, kSourceCount> held_{};
};
