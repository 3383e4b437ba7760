// The form's side of recorded games: ending a recording, and starting a
// recorded game for playback.
#include "app/form.h"

void TForm1::EndRecording(const char* how) {
  std::optional<TReplay> replay = Recorder.Finish(Score, Level, how);
  if (!replay) return;
  if (OnReplayRecorded) OnReplayRecorded(*replay);
  LastReplay = std::move(replay);
}

void TForm1::StartReplay(const TReplay& replay) {
  // Straight from the splash to the main menu, then "Start game" in the
  // state the recording began with.
  LeaveScreen(CurrentScreen);
  EnterScreen(TScreenId::MainMenu);
  Level = replay.StartLevel;
  SoundOn = replay.SoundOn;
  KeyHit.fill(false);
  KeyHeld.fill(false);
  for (uint16_t k : replay.Held) KeyHeld[k & 0xFF] = true;
  // The development keys work as they did in the game recorded.
  Play.DevKeys = replay.DevKeys;
  RandomGen.SetState(replay.Seed);
  StartGameClick();
}
