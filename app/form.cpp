#include "app/form.h"

#include <exception>

#include "engine/audio/game_sound_setup.h"
#include "engine/platform/font_face.h"  // complete type for the form's font
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"

TForm1::TForm1(platform::AppLoop& loop, platform::Clock& clock, platform::Window* window,
               const TFormOptions& options)
    : Sound3D(clock, options.AudioOutput),
      TideTimer1(loop, clock),
      GameTimer(loop, clock),
      Play(*this, *this, TPlayDevices{TideSprite1, TideScreen1, TideImageList1, TideFont1}, RandomGen),
      window_(window),
      loop_(loop),
      options_(options) {
  Play.DevKeys = options.DevKeys;
  // Component settings of the form's design.
  TideScreen1.Pool = plManaged;
  TideScreen1.ScaleX = TideScreen1.ScaleY = 1.0f;
  TideScreen1.CenterX = 400;
  TideScreen1.CenterY = 300;
  TideScreen1.OffsetX = TideScreen1.OffsetY = 0;
  TideScreen1.SetColor(0xFFFFFFFF);
  TideScreen1.ShowMouseCursor = false;
  TideScreen1.BackBufferAccess = false;
  TideScreen1.BBCount = 0;
  // Components on the same form find the screen in the order they were put there.
  TideImageList1.SetTideScreen(&TideScreen1);
  TideFont1.SetTideScreen(&TideScreen1);
  TideSprite1.DrawAreaX1 = TideSprite1.DrawAreaY1 = TideSprite1.DrawAreaX2 = TideSprite1.DrawAreaY2 = 0;
  TideGUI1.SetAppLoop(&loop);
  TideGUI1.SetClock(&clock);
  TideGUI1.SetTideScreen(&TideScreen1);
  TideGUI1.SetTideBitmapFont(&TideBitmapFont1);
  TideBitmapFont1.SetTideScreen(&TideScreen1);
  TideBitmapFont1.SetTideImageList(&TideImageList1);
  TideBitmapFont1.SetTideImageIndex(0);
  TideBitmapFont1.SetRed(255);
  TideBitmapFont1.SetGreen(255);
  TideBitmapFont1.SetBlue(255);
  TideBitmapFont1.SetAlpha(255);
  TideBitmapFont1.LineSpace = 10;
  TideBitmapFont1.ScaleX = TideBitmapFont1.ScaleY = 1.0f;
  TideBitmapFont1.Spacing = 0;
  TideBitmapFont1.PositionMode = pmTopLeft;
  SetUpGameMusic(TideMusic1);
  SetUpGameSound(Sound3D);
  for (TTideTimer* timer : {&TideTimer1, &GameTimer}) {
    timer->SetTargetFPS(0);
    timer->SetMinFPS(10);
    timer->SetMaxFPS(120);
    timer->SetFPSWarningFrames(10);
    timer->SetLossyMode(false);
  }
  TideTimer1.OnTimer = [this](TTideTimer&) { RunTimer(&TForm1::TideTimer1Timer); };
  GameTimer.OnTimer = [this](TTideTimer&) { RunTimer(&TForm1::GameTimerTimer); };
}

TForm1::~TForm1() {
  TideTimer1.SetEnabled(false);
  GameTimer.SetEnabled(false);
  // Widgets and sprites go before the pictures they show.
  MenuGUI = nullptr;
  KeyCursor = nullptr;
}

void TForm1::RunTimer(void (TForm1::*handler)()) {
  // The recorder counts the frames themselves: input the harness feeds
  // before a frame belongs to that frame, as input between timer calls does.
  Drawing = loop_.FrameShown();
  auto frame = [this, handler] {
    Play.Drawing = Drawing;
    Recorder.EnterTick();
    (this->*handler)();
    Recorder.LeaveTick();
  };
  if (TickWrapper)
    TickWrapper(frame);
  else
    frame();
}

void TForm1::FormCreate() {
  RandomGen.Randomize();
  FullScreenOn = false;
  MenuItemCount = 0;
  FullScreenActive = FullScreenOn;
  MusicOn = true;
  SoundOn = true;
  ExtraInfo.clear();
  ResetHighScores(HighScores);
  ClearLatches();
  // The menu music plays from FormShow on: its module is made ready meanwhile.
  if (TModListItem* music = Sound3D.ModList().Find("menumusic")) music->Prefetch();
  // The game cannot run without its pictures: a missing archive ends it here.
  if (TideImageList1.ImageList().LoadFromFile("Data\\data.oil", options_.ArchivePreload) ==
      TImageListCollection::TLoadResult::FileError)
    std::exit(1);
  TideGUI1.Initialize();
  // Every input passes the recorder on its way to the widgets and the form.
  loop_.SetMessageHook([this, widgets = loop_.GetMessageHook()](const platform::Message& m) {
    if (Recorder.IgnoresInput(m)) return true;
    Recorder.Message(m);
    return widgets && widgets(m);
  });
  TideScreen1.SetWindow(window_);
  TideScreen1.Width = window_ ? window_->ClientWidth() : 800;
  TideScreen1.Height = window_ ? window_->ClientHeight() : 600;
  TideScreen1.Init();
  TideImageList1.LoadTextures();
  Score = 0;
  TideScreen1.SetLinearFilter(true);
  if (platform::FileExists(ConfigReadPath())) LoadConfig();
  ApplyRunWindowMode();
  TideFont1.SetFont("Friday13", 30, TFontStyles{});
  TideFont1.SetColor(MakeColor(255, 255, 255, 255));
  ScreenTicks = 0;
  Sound3D.CreateAudioPaths();
}

void TForm1::ApplyRunWindowMode() {
  savedFileFullScreen_ = FullScreenOn;
  const std::optional<bool> run = options_.FullScreenForRun;
  if (!run || *run == FullScreenActive) return;
  FullScreenOn = FullScreenActive = *run;
  TideScreen1.ToggleFullScreen();
}

void TForm1::FormShow() {
  TideTimer1.SetEnabled(true);
  PlayModule("menumusic");
  if (!MusicOn) StopModule("menumusic");
  EnterScreen(TScreenId::Splash);
  // The other modules are made ready in the background while the menus run:
  // the game and its end play them, and so does FormDestroy.
  for (const char* name : {"gamemusic", "losemusic"})
    if (TModListItem* module = Sound3D.ModList().Find(name)) module->Prefetch();
}

void TForm1::FormDestroy() {
  for (const char* name : {"losemusic", "gamemusic", "menumusic"}) {
    PlayModule(name);
    if (TModListItem* module = Sound3D.ModList().Find(name)) GuardAudio([&] { module->Unload(); });
  }
}

void TForm1::FormKeyDown(uint16_t key) { KeyHeld[key & 0xFF] = true; }

void TForm1::FormKeyUp(uint16_t key) {
  KeyHit[key & 0xFF] = true;
  KeyHeld[key & 0xFF] = false;
}

void TForm1::HandleMessage(const platform::Message& message) {
  switch (message.Kind) {
    case platform::MessageKind::KeyDown: FormKeyDown(message.Key); break;
    case platform::MessageKind::KeyUp: FormKeyUp(message.Key); break;
    case platform::MessageKind::Close: Close(); break;
    case platform::MessageKind::FocusLost:
      // A player who switches away mid-play finds the game held at the exit
      // question; a paused game is held already.
      if (CurrentScreen == TScreenId::Play && GameTimer.Enabled() && !Play.Paused) EnterScreen(TScreenId::InGameExit);
      break;
    default: break;
  }
}

void TForm1::Close() {
  if (closed_) return;
  closed_ = true;
  EndRecording("closed");
  TideTimer1.SetEnabled(false);
  GameTimer.SetEnabled(false);
  if (OnClose) OnClose();
}

TImageListItem* TForm1::Picture(const std::string& name) {
  return TideImageList1.ImageList().FindRequired(name);
}

// What the application does with an exception from a sound call: show it and
// go on with the rest of the frame. A missing file would otherwise be shown
// at every key of the menus: each failure (it names its file) is shown once.
void TForm1::GuardAudio(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    if (reportedAudioErrors_.insert(e.what()).second) platform::HandleException(e);
  }
}

void TForm1::PlaySound(const std::string& name) {
  if (TSoundListItem* sound = Sound3D.SoundList().Find(name)) GuardAudio([&] { sound->Play(); });
}

void TForm1::PlayModule(const std::string& name) {
  if (TModListItem* module = Sound3D.ModList().Find(name)) GuardAudio([&] { module->Play(); });
}

void TForm1::StopModule(const std::string& name) {
  if (TModListItem* module = Sound3D.ModList().Find(name)) GuardAudio([&] { module->Stop(); });
}

void TForm1::PlaySong(const std::string& name) {
  if (TSongListItem* song = TideMusic1.Songs().Find(name)) GuardAudio([&] { song->Play(); });
}

void TForm1::SwapMusic(const std::string& from, const std::string& to) {
  if (!MusicOn) return;
  StopModule(from);
  PlayModule(to);
}

void TForm1::ClickSound() {
  if (SoundOn) PlaySong("check");
}
