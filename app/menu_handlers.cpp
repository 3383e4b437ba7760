// What every menu button does.
#include "app/form.h"
#include "engine/gui/tide_edit.h"
#include "game/dev_keys.h"
#include "game/level_rules.h"

void TForm1::StartGameClick() {
  // Without the development keys, Space and Z are no keys of the game: one
  // held from the menu is not down in it either.
  if (!Play.DevKeys)
    for (int k = 0; k < 256; ++k)
      if (IsDevKey(uint16_t(k))) KeyHeld[size_t(k)] = false;
  Recorder.Begin(RandomGen.State(), Level, SoundOn, KeyHeld, Play.DevKeys);
  Play.NewGame();
  // What the menus counted is nothing to the game (each of its screens
  // counts from 0), but a new game starts from the same state in any run.
  ScreenTicks = 0;
  ClearLatches();
  LeaveScreen(TScreenId::MainMenu);
  ClickSound();
  SwapMusic("menumusic", "gamemusic");
  Lives = 3;
  Score = 0;
  TideTimer1.SetEnabled(false);
  GameTimer.SetEnabled(true);
  // A send-score answer clicked just before may still wait for the game
  // timer to hand over; the new game keeps the game timer for itself.
  HandOverToMenu = false;
  EnterScreen(IsStageStart(Level) ? TScreenId::WorldMap : TScreenId::LevelIntro);
}

void TForm1::OptionsClick() {
  LeaveScreen(TScreenId::MainMenu);
  ClickSound();
  EnterScreen(TScreenId::Options);
}

void TForm1::HighScoresClick() {
  LeaveScreen(TScreenId::MainMenu);
  ClickSound();
  EnterScreen(TScreenId::HighScores);
}

void TForm1::HelpClick() {
  LeaveScreen(TScreenId::MainMenu);
  ClickSound();
  EnterScreen(TScreenId::Help);
}

void TForm1::ExitClick() {
  SaveConfig();
  LeaveScreen(TScreenId::MainMenu);
  ClickSound();
  EnterScreen(TScreenId::ExitQuestion);
}

void TForm1::FullScreenSwitchClick() {
  FullScreenOn = !FullScreenOn;
  ClickSound();
  ReimageSwitch(1, FullScreenOn);
}

void TForm1::MusicSwitchClick() {
  MusicOn = !MusicOn;
  if (MusicOn)
    PlayModule("menumusic");
  else
    StopModule("menumusic");
  ClickSound();
  ReimageSwitch(2, MusicOn);
}

void TForm1::SoundSwitchClick() {
  SoundOn = !SoundOn;
  ClickSound();
  ReimageSwitch(3, SoundOn);
}

void TForm1::ApplyClick() {
  LeaveScreen(TScreenId::Options);
  if (FullScreenActive != FullScreenOn) TideScreen1.ToggleFullScreen();
  ClickSound();
  EnterScreen(TScreenId::MainMenu);
  FullScreenActive = FullScreenOn;
  SavedSoundOn = SoundOn;
  SavedMusicOn = MusicOn;
  SavedFullScreenOn = FullScreenOn;
  SavedExtraInfo = ExtraInfo;
}

void TForm1::RestoreOptions() {
  FullScreenOn = FullScreenActive;
  SoundOn = SavedSoundOn;
  if (SavedMusicOn != MusicOn) {
    if (!SavedMusicOn && MusicOn) StopModule("menumusic");
    if (SavedMusicOn && !MusicOn) PlayModule("menumusic");
  }
  MusicOn = SavedMusicOn;
  FullScreenActive = SavedFullScreenOn;
  ExtraInfo = SavedExtraInfo;
}

void TForm1::CancelClick() {
  LeaveScreen(TScreenId::Options);
  ClickSound();
  EnterScreen(TScreenId::MainMenu);
  RestoreOptions();
  // Leaving the options wrote the file already: one failure, one message.
  SaveConfig(LastConfigWriteOk);
}

void TForm1::HelpBackClick() {
  LeaveScreen(TScreenId::Help);
  ClickSound();
  EnterScreen(TScreenId::MainMenu);
}

void TForm1::HelpNextClick() {
  if (HelpPage < 4) {
    ShowHelpPage(HelpPage + 1);
    ++HelpPage;
  }
}

void TForm1::HelpPrevClick() {
  if (HelpPage > 1) {
    ShowHelpPage(HelpPage - 1);
    --HelpPage;
  }
  ClickSound();
}

void TForm1::HighScoresBackClick() {
  LeaveScreen(TScreenId::HighScores);
  ClickSound();
  EnterScreen(TScreenId::MainMenu);
}

void TForm1::ClearScoresAskClick() { EnterScreen(TScreenId::ClearScores); }

void TForm1::KeepScoresClick() {
  LeaveScreen(TScreenId::ClearScores);
  ClickSound();
  EnterScreen(TScreenId::HighScores);
}

void TForm1::ClearScoresClick() {
  ResetHighScores(HighScores);
  LeaveScreen(TScreenId::ClearScores);
  ClickSound();
  EnterScreen(TScreenId::HighScores);
}

void TForm1::ExitYesClick() { Close(); }

void TForm1::ExitNoClick() {
  LeaveScreen(TScreenId::ExitQuestion);
  ClickSound();
  EnterScreen(TScreenId::MainMenu);
}

void TForm1::DrawHighScores() {
  TideFont1.SetFont("Staccato222 BT", 16, TFontStyles{});
  TideFont1.SetColor(MakeColor(10, 10, 10, 255));
  for (int i = 1; i <= 10; ++i) {
    const int32_t y = 251 + 20 * i;
    const THighScoreEntry& e = HighScores[size_t(i - 1)];
    TideFont1.TextOut(300 - TideFont1.TextWidth(e.Place) / 2, y, e.Place);
    TideFont1.TextOut(480 - TideFont1.TextWidth(e.Name) / 2, y, e.Name);
    TideFont1.TextOut(680 - TideFont1.TextWidth(e.Score) / 2, y, e.Score);
  }
}
