#include "app/form.h"

TForm1::TForm1(platform::AppLoop& loop, platform::Clock& clock, platform::Window* window)
    : TideTimer1(loop, clock), GameTimer(loop, clock), AnimTimer(loop, clock), window_(window) {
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
  for (TTideTimer* timer : {&TideTimer1, &GameTimer, &AnimTimer}) {
    timer->SetTargetFPS(0);
    timer->SetMinFPS(10);
    timer->SetMaxFPS(120);
    timer->SetFPSWarningFrames(10);
    timer->SetLossyMode(false);
  }
  TideTimer1.OnTimer = [this](TTideTimer&) { RunTimer(&TForm1::TideTimer1Timer); };
  GameTimer.OnTimer = [this](TTideTimer&) { RunTimer(&TForm1::GameTimerTimer); };
  AnimTimer.OnTimer = [](TTideTimer&) {};
}

TForm1::~TForm1() {
  TideTimer1.SetEnabled(false);
  GameTimer.SetEnabled(false);
}

void TForm1::RunTimer(void (TForm1::*handler)()) {
  if (TickWrapper)
    TickWrapper([this, handler] { (this->*handler)(); });
  else
    (this->*handler)();
}

void TForm1::FormCreate() {
  RandomGen.Randomize();
  FullScreenOn = false;
  MenuItemCount = 0;
  FullScreenActive = FullScreenOn;
  MusicOn = true;
  SoundOn = true;
  ExtraInfo.clear();
  for (int i = 1; i < 256; ++i) KeyHit[i] = false;
  TideScreen1.SetWindow(window_);
  TideScreen1.Width = window_ ? window_->ClientWidth() : 800;
  TideScreen1.Height = window_ ? window_->ClientHeight() : 600;
  TideScreen1.Init();
  Score = 0;
  TideScreen1.SetLinearFilter(true);
  ScreenTicks = 0;
}

void TForm1::FormShow() {
  TideTimer1.SetEnabled(true);
  EnterScreen(2);
}

void TForm1::FormDestroy() {}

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
    default: break;
  }
}

void TForm1::Close() {
  if (closed_) return;
  closed_ = true;
  TideTimer1.SetEnabled(false);
  GameTimer.SetEnabled(false);
  if (OnClose) OnClose();
}

void TForm1::TideTimer1Timer() {
  switch (CurrentScreen) {
    case 2: SplashFrame(); break;
    default: break;
  }
}

void TForm1::GameTimerTimer() {}

void TForm1::SplashFrame() {
  const int32_t t = ScreenTicks;
  TideScreen1.Clear(0, 0, 0, 0);
  TideScreen1.BeginScene();
  TideScreen1.EndScene();
  ScreenTicks = t + 1;
  if (ScreenTicks == 650) {
    LeaveScreen(2);
    EnterScreen(3);
  }
}

void TForm1::EnterScreen(uint8_t id) {
  switch (id) {
    case 2:
      CurrentScreen = 2;
      break;
    case 3:
      CurrentScreen = 3;
      MenuIndex = 0;
      KeyHit.fill(false);
      Level = 1;
      Score = 0;
      Lives = 3;
      break;
    default: break;
  }
}

void TForm1::LeaveScreen(uint8_t) {}
