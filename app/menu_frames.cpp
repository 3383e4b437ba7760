// The menu timer's frame: the splash and every menu screen, with their keys.
#include "app/form.h"
#include "app/key_cursor.h"
#include "app/screen_timing.h"
#include "engine/graphics/image_list.h"
#include "engine/gui/tide_button.h"
#include "engine/gui/tide_edit.h"

// KeyHit acts as a latch: reading it through here clears it, so a key press acts at most once.
bool TForm1::TakeKey(uint16_t key) {
  if (!KeyHit[key]) return false;
  KeyHit[key] = false;
  return true;
}

void TForm1::BeginFrame() {
  TideScreen1.Clear(0, 0, 0, 0);
  TideScreen1.BeginScene();
  TideImageList1.BeginDraw();
}

void TForm1::EndFrame() {
  TideImageList1.EndDraw();
  TideScreen1.EndScene();
}

void TForm1::DrawBackground() {
  if (TImageListItem* back = Picture("mainback"))
    back->DrawAlpha(0, 0, 0, 0, 0, 1, 1, 255, 255, 255, 255, false, 1, 0);
}

// Settle runs on each tick before the screen's frame. Screens without a case get no frame from
// this timer.
void TForm1::TideTimer1Timer() {
  if (MusicOn) TideMusic1.Update();
  Settle();
  switch (CurrentScreen) {
    case TScreenId::Splash: SplashFrame(); break;
    case TScreenId::MainMenu:
    case TScreenId::Help:
    case TScreenId::HighScores:
    case TScreenId::ClearScores:
    case TScreenId::ExitQuestion: MenuFrame(); break;
    case TScreenId::Options: OptionsFrame(); break;
    default: break;
  }
}

// The logo is sprite 0. Its alpha rises by 1 per tick inside the fade-in window and falls by 2 per
// tick inside the fade-out window; both windows exclude their ends. The tick count advances even
// when nothing is drawn, so the splash always lasts kSplashTicks ticks before the main menu.
void TForm1::SplashFrame() {
  const int32_t t = ScreenTicks;
  TSprite* logo = TideSprite1.Count() > 0 ? TideSprite1.Items(0) : nullptr;
  if (logo && t > kLogoFadeInAfter && t < kLogoFadeInBefore) logo->SetAlpha(logo->Alpha + 1);
  if (logo && t > kLogoFadeOutAfter && t < kLogoFadeOutBefore) logo->SetAlpha(logo->Alpha - 2);
  if (Drawing) {
    BeginFrame();
    TideSprite1.Draw();
    EndFrame();
  }
  ScreenTicks = t + 1;
  if (ScreenTicks == kSplashTicks) {
    LeaveScreen(TScreenId::Splash);
    EnterScreen(TScreenId::MainMenu);
  }
}

// Both keys can act in one frame and cancel each other out. The index then wraps at either end:
// for example, Up at 0 on the main menu (6 items) gives 5.
void TForm1::NavigateCyclic(uint16_t plusKey, uint16_t minusKey, bool withSound) {
  if (TakeKey(plusKey)) {
    ++MenuIndex;
    if (withSound && SoundOn) PlaySound("check1");
  }
  if (TakeKey(minusKey)) {
    --MenuIndex;
    if (withSound && SoundOn) PlaySound("check1");
  }
  if (MenuIndex > MenuItemCount - 1) MenuIndex = 0;
  if (MenuIndex < 0) MenuIndex = MenuItemCount - 1;
}

// Each key is tested from the starting position, in the table's column order. So Up and Down
// together from 0 end at 1 and play the sound twice. An index outside 0 to 2 ignores every key.
void TForm1::NavigateHelp() {
  // Where each key leads from the position at the start of the frame; -1: the
  // key is not tested there and keeps its latch.
  static constexpr int kMoves[3][4] = {
      // Up, Down, Right, Left
      {1, 1, -1, -1},
      {0, 0, 2, 2},
      {0, 0, 1, 1},
  };
  static constexpr uint16_t kKeys[4] = {platform::VK_UP, platform::VK_DOWN, platform::VK_RIGHT, platform::VK_LEFT};
  if (MenuIndex < 0 || MenuIndex > 2) return;
  const int from = MenuIndex;
  for (int k = 0; k < 4; ++k) {
    if (kMoves[from][k] < 0 || !TakeKey(kKeys[k])) continue;
    MenuIndex = kMoves[from][k];
    if (SoundOn) PlaySound("check1");
  }
}

// In the column of positions 1 to 4, Up from 1 and Down from 4 both go to Apply (0), and leaving
// the edit field at 4 releases its focus. On Apply and Cancel (0 and 5), Right or Left swaps
// between the two and Down goes to the first switch. Up, tested separately, goes to the edit
// field.
void TForm1::NavigateOptions() {
  const int from = MenuIndex;
  auto move = [this](int to) {
    MenuIndex = to;
    if (SoundOn) PlaySound("check1");
  };
  auto leaveEdit = [this] {
    if (MenuEdit) MenuEdit->ReleaseFocus();
    EditActive = false;
  };
  if (from >= 1 && from <= 4) {
    if (KeyHit[platform::VK_DOWN]) {
      KeyHit[platform::VK_DOWN] = false;
      if (from == 4) leaveEdit();
      move(from == 1 ? 2 : from == 4 ? 0 : MenuIndex + 1);
    }
    if (KeyHit[platform::VK_UP]) {
      KeyHit[platform::VK_UP] = false;
      if (from == 4) leaveEdit();
      move(from == 1 ? 0 : from == 4 ? 3 : MenuIndex - 1);
    }
  } else if (from == 0 || from == 5) {
    // Right, Left and Down in this order; only the first latched one acts.
    const int other = from == 0 ? 5 : 0;
    if (TakeKey(platform::VK_RIGHT))
      move(other);
    else if (TakeKey(platform::VK_LEFT))
      move(other);
    else if (TakeKey(platform::VK_DOWN))
      move(1);
    if (TakeKey(platform::VK_UP)) move(4);
  }
}

// Runs the handler at once instead of queuing it as a mouse click does. An empty slot or an
// out-of-range index does nothing.
void TForm1::ClickMenuButton() {
  if (MenuIndex < 0 || MenuIndex >= int32_t(MenuHandlers.size())) return;
  if (auto handler = MenuHandlers[size_t(MenuIndex)]) (this->*handler)();
}

// The frames test Return without TakeKey, so its latch is cleared here after the handler runs.
void TForm1::ActivateMenuButton(bool withSound) {
  if (withSound && SoundOn) PlaySound("check2");
  ClickMenuButton();
  KeyHit[platform::VK_RETURN] = false;
}

namespace {
// Where Escape leads from each menu screen of the menu frame.
TScreenId BackFrom(TScreenId screen) {
  switch (screen) {
    case TScreenId::MainMenu: return TScreenId::ExitQuestion;
    case TScreenId::Help:
    case TScreenId::HighScores:
    case TScreenId::ExitQuestion: return TScreenId::MainMenu;
    case TScreenId::ClearScores: return TScreenId::HighScores;
    default: return TScreenId::MainMenu;  // the menu frame runs no other screen
  }
}
}  // namespace

void TForm1::MenuFrame() {
  const TScreenId screen = CurrentScreen;
  switch (screen) {
    case TScreenId::MainMenu: NavigateCyclic(platform::VK_DOWN, platform::VK_UP, true); break;
    case TScreenId::Help: NavigateHelp(); break;
    case TScreenId::HighScores: NavigateCyclic(platform::VK_DOWN, platform::VK_UP, true); break;
    case TScreenId::ClearScores:
    case TScreenId::ExitQuestion: NavigateCyclic(platform::VK_RIGHT, platform::VK_LEFT, true); break;
    default: break;
  }
  // Returning here skips drawing for this frame, and a latched Escape waits for the next frame.
  if (KeyHit[platform::VK_RETURN]) {
    ActivateMenuButton(true);
    return;
  }
  if (TakeKey(platform::VK_ESCAPE)) {
    if (SoundOn) PlaySound("check2");
    LeaveScreen(screen);
    EnterScreen(BackFrom(screen));
    return;
  }
  if (!Drawing) return;
  BeginFrame();
  DrawBackground();
  if (screen != TScreenId::MainMenu) TideSprite1.Draw();
  TideGUI1.Draw();
  // Sprite 1 on the high-score screen and sprite 2 on the clear-scores screen are drawn above the
  // GUI, and only when they exist.
  if (screen == TScreenId::HighScores) {
    DrawHighScores();
    if (TideSprite1.Count() > 1) TideSprite1.Items(1)->Draw();
  } else if (screen == TScreenId::ClearScores) {
    if (TideSprite1.Count() > 2) TideSprite1.Items(2)->Draw();
  } else if ((screen == TScreenId::MainMenu || screen == TScreenId::ExitQuestion) && KeyCursor) {
    KeyCursor->Draw();
  }
  EndFrame();
}

// The caret hides at counts 31 and 62 and shows as '_' at 63. There the count restarts and is
// bumped straight to 1, so the caret shows for 31 frames and hides for 32.
void TForm1::CaretBlink() {
  if (!MenuEdit) return;
  if (CaretTicks % 31 == 0) {
    MenuEdit->CaretText.clear();
  } else if (CaretTicks % 63 == 0) {
    MenuEdit->CaretText.assign(1, '_');
    CaretTicks = 0;
  }
  ++CaretTicks;
}

void TForm1::OptionsFrame() {
  NavigateOptions();
  if (KeyHit[platform::VK_RETURN]) {
    if (SoundOn) PlaySound("check2");
    // Return on position 4 switches focus: Click gives the field focus, and a second Return
    // releases it. EditActive records which state the field is in.
    if (MenuIndex == 4) {
      if (!EditActive) {
        if (MenuEdit) MenuEdit->Click();
        EditActive = true;
      } else {
        if (MenuEdit) MenuEdit->ReleaseFocus();
        EditActive = false;
      }
    } else if (MenuIndex >= 0 && MenuIndex < 4) {
      ClickMenuButton();
    } else if (MenuIndex == 5) {
      CancelClick();
    }
    KeyHit[platform::VK_RETURN] = false;
  } else if (MenuEdit) {
    MenuEdit->CaretPos = MenuEdit->GetTextLength() + 1;  // typing always appends
  }
  CaretBlink();
  // The field's own Backspace finds the caret past the end and deletes nothing:
  // this is what takes the last character, focused or not.
  if (TakeKey(platform::VK_BACK) && MenuEdit && !MenuEdit->Text.empty()) MenuEdit->Text.pop_back();
  if (TakeKey(platform::VK_ESCAPE)) {
    if (SoundOn) PlaySound("check2");
    LeaveScreen(TScreenId::Options);
    RestoreOptions();
    SaveConfig(LastConfigWriteOk);  // one failure, one message
    EnterScreen(TScreenId::MainMenu);
    return;
  }
  if (!Drawing) return;
  BeginFrame();
  DrawBackground();
  TideSprite1.Draw();
  TideGUI1.Draw();
  EndFrame();
}
