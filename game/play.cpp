// The three screens of the play: the level intro (14), the play screen (12)
// and the level complete screen (15).
#include "game/play.h"

#include <string>

#include "engine/graphics/tide_font.h"
#include "engine/graphics/tide_image_list.h"
#include "engine/graphics/tide_screen.h"
#include "engine/platform/font_face.h"  // complete type for the pause caption's font
#include "engine/platform/messages.h"
#include "engine/graphics/colors.h"
#include "engine/sprite/tide_sprite.h"
#include "game/effects.h"
#include "game/game_random.h"
#include "game/layout.h"
#include "game/megafort.h"
#include "game/player.h"

namespace {
// The intro: the ship rises from Y 600 while the counter is below this...
constexpr int32_t kIntroRiseEnd = 540;
// ...the level caption shows between these...
constexpr int32_t kIntroCaptionEnd = 740;
// ...and play starts when the counter reaches this.
constexpr int32_t kIntroEnd = 750;
// The level complete banner goes after this many ticks; the next level's
// intro follows once the ship has sailed off the top.
constexpr int32_t kLevelCompleteBannerTicks = 300;
constexpr float kShipGoneY = -150;
}  // namespace

TPlay::TPlay(TGameVars& vars, TPlayShell& shell, const TPlayDevices& devices, TGameRandom& random)
    : Vars(vars), Shell(shell), Devices(devices), RandomGen(random) {
  pauseFont_.SetTideScreen(&devices.Screen);
}

TPlay::~TPlay() = default;

int32_t TPlay::Random(int32_t n) { return RandomGen.Random(n); }

void TPlay::Sound(const char* name) {
  if (Vars.SoundOn) Shell.PlaySound(name);
}

double TPlay::Speed() const { return Player ? Player->Speed : 0.0; }
double TPlay::ScrollX() const { return Player ? Player->ScrollX : 0.0; }

void TPlay::NewGame() { static_cast<TPlayVars&>(*this) = TPlayVars{}; }

void TPlay::EnterLevelIntro() {
  TTideSprite& sprites = Devices.Sprites;
  SeaOffset = 0;
  SeaMoves = 0;
  for (int32_t i = 0; i < 3; ++i) SeaTiles[size_t(i)] = sprites.Make<TMore>(*this, -209.0f, i);
  Blood = sprites.Make<TBlood>(*this);
  sprites.Make<TPanel>(*this);
  Player = sprites.Make<TPlayer>(*this, 250.0f, 600.0f);
  ShotTicks = 300;
  LeftGun = true;
  IntroTicks = 0;
  Vars.KeyHit.fill(false);
}

void TPlay::EnterPlay() {
  Vars.KeyHit.fill(false);
  Paused = false;
  Player->Distance = 0;
  IndicatorCount = 0;
  ShotTicks = 300;
  LeftGun = true;
  LastWall = Devices.Sprites.Make<TLastWall>(*this, 850.0f);
  Fort.Active = false;
  Fort.GunAlive.fill(false);
  Island.Active = false;
  Island.GunAlive[0] = Island.GunAlive[1] = false;
  MegaFort.Active = false;
  SetupLevel(Vars.Level);
  LayInitialRows();
}

void TPlay::EnterLevelComplete() {
  Invulnerable = false;
  Player->Visible = true;
  Player->Speed = 0.6;
  Player->ScrollX = 0;
}

void TPlay::LeavePlay() {
  TTideSprite& sprites = Devices.Sprites;
  // Birds still in the air go with the scene; they no longer count.
  while (sprites.Count() > 0) sprites.FreeSprite(sprites.Items(0));
  sprites.Dead();
  Fort.Active = false;
  MegaFort.Active = false;
  Island.Active = false;
  Paused = false;
  // Nothing may point at the freed scene: the next intro builds a new one.
  Player = nullptr;
  Blood = nullptr;
  LastWall = nullptr;
  SeaTiles.fill(nullptr);
  for (TEnemyShipSlot& slot : EnemyShips) slot = {};
  for (TIndicator& indicator : Indicators) indicator = {};
  IndicatorCount = 0;
  BirdCount = 0;
  Fort = {};
  Island = {};
  MegaFort = {};
}

void TPlay::LevelIntroTick() {
  TTideScreen& screen = Devices.Screen;
  TTideSprite& sprites = Devices.Sprites;
  if (IntroTicks > 0 && IntroTicks < kIntroRiseEnd) Player->SetY(Player->Y - 0.5f);
  if (Drawing) {
    screen.Clear(0, 0, 0, 0);
    screen.BeginScene();
    Devices.Images.BeginDraw();
  }
  sprites.Dead();
  if (Drawing) sprites.Draw();
  sprites.Move(1.0f);
  if (Drawing) {
    if (IntroTicks > kIntroRiseEnd && IntroTicks < kIntroCaptionEnd)
      Devices.Font.TextOut(250, 260, "Level " + std::to_string(Vars.Level));
    Devices.Images.EndDraw();
    screen.EndScene();
  }
  ++IntroTicks;
  if (IntroTicks == kIntroEnd) {
    Shell.LeaveScreen(TScreenId::LevelIntro);
    Shell.EnterScreen(TScreenId::Play);
  }
}

void TPlay::PlayTick() {
  auto& hit = Vars.KeyHit;
  auto& held = Vars.KeyHeld;
  using namespace platform;
  // 1. Escape asks whether to leave; play stands still meanwhile.
  if (hit[VK_ESCAPE]) {
    hit[VK_ESCAPE] = false;
    Shell.EnterScreen(TScreenId::InGameExit);
    return;
  }
  // The pause key stops the play where it stands, and starts it again.
  if (hit[kPauseKey]) {
    hit[kPauseKey] = false;
    Paused = !Paused;
  }
  if (Paused) {
    PausedFrame();
    return;
  }
  // 2. Development keys, in a run that allows them.
  if (DevKeys) DevKeysStep();
  // 3. Steering.
  TPlayer& ship = *Player;
  const bool right = held[VK_RIGHT] && ship.X + float(ship.Width) < 800;
  const bool left = !right && held[VK_LEFT] && ship.X > 0;
  const float archX = MegaFort.Arc ? MegaFort.Arc->X : 0.0f;
  if (ship.AtMegaFort && ship.Y < 300 && MegaFort.GatesOpen) {
    if (right && ship.X <= archX + 45) ship.TurnRight();
    else if (left && ship.X >= archX + 5) ship.TurnLeft();
    else ship.ScrollX = 0;
  } else if (ship.AtMegaFort) {
    if (right) ship.TurnRight();
    else if (left) ship.TurnLeft();
    else ship.ScrollX = 0;
  } else if (!Drunk) {
    if (right && ship.X < 500) ship.TurnRight();
    else if (left) ship.TurnLeft();
    else ship.ScrollX = 0;
  } else {
    if (right) ship.TurnLeft();
    else if (left) ship.TurnRight();
    else ship.ScrollX = 0;
  }
  // 4, 5. Up and down; near the mega-fort the upper half stays shut until
  // the gates open, and then only in line with the arch.
  if (held[VK_UP] && ship.Y > 0) {
    bool allowed = true;
    if (ship.AtMegaFort) {
      allowed = ship.Y > 300;
      if (MegaFort.GatesOpen && ship.X > archX + 5 && ship.X < archX + 45) allowed = true;
    }
    if (allowed) ship.SetY(ship.Y - 0.3f);
  }
  if (held[VK_DOWN] && ship.Y + float(ship.Height) < 570) ship.SetY(ship.Y + 0.3f);
  // 6. Fire while Control is held.
  if (held[VK_CONTROL]) ship.Fire();
  // 7, 8.
  SpawnBirds();
  SpawnEnemyShip();
  SpawnFish();
  ++ShotTicks;
  // 9. The frame; collisions and moves run inside the scene, after drawing.
  PlayFrame();
  // 10-12.
  FireVolleys();
  if (!Drawing) return;
  DrawIndicatorLabels();
  DrawHudText();
  Devices.Images.EndDraw();
  Devices.Screen.EndScene();
}

void TPlay::DevKeysStep() {
  auto& hit = Vars.KeyHit;
  auto& held = Vars.KeyHeld;
  using platform::VK_SPACE;
  if (hit['Z']) {
    hit['Z'] = false;
    Vars.Lives = 3;
  } else if (held[VK_SPACE]) {
    Invulnerable = true;
    Player->Speed = 2.5;
  } else if (hit[VK_SPACE]) {
    held[VK_SPACE] = hit[VK_SPACE] = false;
    Invulnerable = false;
    Player->Visible = true;
    Player->BlinkTicks = 1;
    Player->Speed = 0.7;
  }
}

void TPlay::PlayFrame() {
  TTideScreen& screen = Devices.Screen;
  TTideSprite& sprites = Devices.Sprites;
  if (Drawing) screen.Clear(0, 0, 0, 0);
  sprites.Dead();
  if (Drawing) {
    screen.BeginScene();
    Devices.Images.BeginDraw();
    sprites.Draw();
  }
  sprites.Collision();
  sprites.Move(1.0f);
}

void TPlay::PausedFrame() {
  if (!Drawing) return;
  TTideScreen& screen = Devices.Screen;
  TTideFont& font = Devices.Font;
  screen.Clear(0, 0, 0, 0);
  screen.BeginScene();
  Devices.Images.BeginDraw();
  // The scene and the panel, dimmed through the screen's colour.
  const uint32_t colour = screen.Color();
  screen.SetColor(MakeColor(105, 110, 125, 255));
  Devices.Sprites.Draw();
  DrawIndicatorLabels();
  DrawHudText();
  screen.SetColor(colour);
  // The caption in the middle of the playfield, left of the panel at 565.
  constexpr int32_t kPlayfieldMiddle = 282;
  if (pauseFont_.FontName().empty()) pauseFont_.SetFont("Friday13", 64, TFontStyles{});
  const std::string caption = "Paused";
  const int32_t cx = kPlayfieldMiddle - pauseFont_.TextWidth(caption) / 2;
  pauseFont_.TextOutColor(cx + 3, 233, caption, 0, 0, 0, 200);
  pauseFont_.TextOutColor(cx, 230, caption, 255, 236, 170, 255);
  const std::string hint = "P sails on";
  const int32_t hx = kPlayfieldMiddle - font.TextWidth(hint) / 2;
  font.TextOutColor(hx + 2, 322, hint, 0, 0, 0, 200);
  font.TextOutColor(hx, 320, hint, 255, 255, 255, 255);
  Devices.Images.EndDraw();
  screen.EndScene();
}

void TPlay::LevelCompleteTick() {
  TTideScreen& screen = Devices.Screen;
  TTideSprite& sprites = Devices.Sprites;
  Player->SetY(Player->Y - 1.0f);
  sprites.Dead();
  sprites.Move(1.0f);
  if (Drawing) {
    screen.Clear(0, 0, 0, 0);
    screen.BeginScene();
    Devices.Images.BeginDraw();
    sprites.Draw();
    Devices.Images.EndDraw();
    screen.EndScene();
  }
  ++Vars.ScreenTicks;
  if (Vars.ScreenTicks == kLevelCompleteBannerTicks) Shell.LeaveScreen(TScreenId::LevelComplete);
  if (Vars.ScreenTicks > kLevelCompleteBannerTicks && Player->Y < kShipGoneY) {
    Shell.LeaveScreen(TScreenId::Play);
    ++Vars.Level;
    Shell.EnterScreen(TScreenId::LevelIntro);
  }
}

void TPlay::DrawHudText() {
  TTideFont& font = Devices.Font;
  const auto centred = [&font](int32_t y, int32_t value) {
    const std::string text = std::to_string(value);
    font.TextOut(715 - font.TextWidth(text) / 2, y, text);
  };
  centred(56, Vars.Level);
  centred(142, Vars.Score);
  font.TextOut(737, 310, std::to_string(Vars.Lives));
}

void TPlay::DrawIndicatorLabels() {
  TTideFont& font = Devices.Font;
  for (int32_t i = 0; i < IndicatorCount; ++i) {
    const TIndicator& indicator = Indicators[size_t(i)];
    if (!indicator.Used || indicator.Kind != 1 || !indicator.Sprite) continue;
    const std::string text = std::to_string(Ammo[size_t(indicator.Index - 1)]);
    const TSprite* sprite = indicator.Sprite;
    font.TextOut(RoundToInt(sprite->X) + 30 - font.TextWidth(text) / 2, RoundToInt(sprite->Y) + 45, text);
  }
}
