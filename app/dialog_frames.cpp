// The game timer's dialogs: the in-game exit question and the game-over
// screen with its name entry and send-score question.
#include "app/form.h"
#include "app/key_cursor.h"
#include "app/screen_timing.h"
#include "engine/graphics/image_list.h"
#include "engine/gui/tide_button.h"
#include "engine/gui/tide_edit.h"
#include "game/level_rules.h"

// Run by GameTimer through RunTimer, one call per frame; screens not listed here do nothing on
// this timer.
void TForm1::GameTimerTimer() {
  // A send-score button clicked with the mouse has already changed the
  // screen; the first game frame after it hands back to the menu timer.
  if (HandOverToMenu && CurrentScreen != TScreenId::GameOver) {
    HandOverToMenuTimer();
    return;
  }
  switch (CurrentScreen) {
    case TScreenId::InGameExit: InGameExitFrame(); break;
    case TScreenId::Play: Play.PlayTick(); break;
    case TScreenId::LevelIntro: Play.LevelIntroTick(); break;
    case TScreenId::LevelComplete: Play.LevelCompleteTick(); break;
    case TScreenId::GameOver: GameOverFrame(); break;
    case TScreenId::WorldMap: WorldMapFrame(); break;
    case TScreenId::StageComplete: StageCompleteFrame(); break;
    case TScreenId::GameComplete: GameCompleteFrame(); break;
    default: break;
  }
}

void TForm1::InGameExitFrame() {
  // Right and Left move between the dialog's buttons, with no click sound.
  NavigateCyclic(platform::VK_RIGHT, platform::VK_LEFT, false);
  if (KeyHit[platform::VK_RETURN]) {
    ActivateMenuButton(false);
    return;
  }
  // Escape resumes play like ResumeClick, but without the click sound.
  if (TakeKey(platform::VK_ESCAPE)) {
    LeaveScreen(TScreenId::InGameExit);
    CurrentScreen = TScreenId::Play;
    return;
  }
  // The cursor moves before the Drawing check, so frames that are not drawn run the same logic.
  if (KeyCursor) KeyCursor->DoMove(kCursorMoveCount);
  if (!Drawing) return;
  BeginFrame();
  TideSprite1.Draw();
  TideGUI1.Draw();
  if (KeyCursor) KeyCursor->Draw();
  Play.DrawHudText();
  EndFrame();
}

void TForm1::ResumeClick() {
  LeaveScreen(TScreenId::InGameExit);
  ClickSound();
  CurrentScreen = TScreenId::Play;
}

void TForm1::QuitToMenuClick() {
  EndRecording("quit");
  SwapMusic("gamemusic", "menumusic");
  LeaveScreen(TScreenId::InGameExit);
  LeaveScreen(TScreenId::Play);
  EnterScreen(TScreenId::MainMenu);
  // Swaps the timers at once, whereas LeaveToMenu only sets HandOverToMenu for a later frame to
  // act on.
  HandOverToMenuTimer();
}

void TForm1::HandOverToMenuTimer() {
  HandOverToMenu = false;
  // The flag is cleared first, so a later game frame does not hand over a second time.
  GameTimer.SetEnabled(false);
  TideTimer1.SetEnabled(true);
}

namespace {
void ShowPicture(TSprite* sprite, TImageListItem* picture) {
  if (!sprite || !picture) return;
  sprite->SetWidth(picture->ImageWidth);
  sprite->SetHeight(picture->ImageHeight);
  sprite->SetImage(picture);
}
}  // namespace

// Runs the score countdown, then the name entry, then the send-score question. ScoreCountdown and
// NameEntryActive decide which phase a frame is in.
void TForm1::GameOverFrame() {
  // 1. The final score is shown for a while before the name is asked.
  if (ScoreCountdown && ScreenTicks >= 0 && ScreenTicks < kScoreCountdownTicks) ++ScreenTicks;
  // Runs once: ScoreCountdown goes false here, which also stops the tick count above.
  if (ScreenTicks == kScoreCountdownTicks && ScoreCountdown) {
    TImageListItem* picture = Picture("scr_youlose");
    for (int32_t i = 0; i < TideSprite1.Count(); ++i)
      if (TideSprite1.Items(i)->Name == "yourscoreis") ShowPicture(TideSprite1.Items(i), picture);
    ScoreCountdown = false;
    if (MenuEdit) {
      MenuEdit->Visible = true;
      MenuEdit->Click();
    }
    NameEntryActive = true;
  }
  // Taken after step 1, so the frame that ends the countdown already counts as typing and skips
  // the send question.
  const bool wasTyping = NameEntryActive, wasCounting = ScoreCountdown;
  // 2. The name.
  if (NameEntryActive && !ScoreCountdown && MenuEdit) {
    // Keeps the caret past the end, e.g. 6 for five typed characters.
    MenuEdit->CaretPos = MenuEdit->GetTextLength() + 1;
    CaretBlink();
    if (TakeKey(platform::VK_BACK) && !MenuEdit->Text.empty()) MenuEdit->Text.pop_back();
    // An empty name is not accepted. Return's latch is cleared so the same press does not click a
    // send-score button in the next frame.
    if (KeyHit[platform::VK_RETURN] && !MenuEdit->Text.empty()) {
      KeyHit[platform::VK_RETURN] = false;
      NameEntryActive = false;
      PlayerName = MenuEdit->Text;
      MenuEdit->ReleaseFocus();
      if (MenuButtons[0]) MenuButtons[0]->Visible = true;
      if (MenuButtons[1]) MenuButtons[1]->Visible = true;
      MenuEdit->Visible = false;
      if (KeyCursor) KeyCursor->Visible = true;
      TImageListItem* send = Picture("scr_send");
      for (int32_t i = 0; i < TideSprite1.Count(); ++i)
        if (TideSprite1.Items(i)->Name == "yourscoreis") {
          ShowPicture(TideSprite1.Items(i), send);
          break;
        }
    }
  } else if (!wasTyping && !wasCounting) {
    // 3. The send-score question.
    NavigateCyclic(platform::VK_RIGHT, platform::VK_LEFT, false);
    if (KeyHit[platform::VK_RETURN]) ActivateMenuButton(false);
  }
  // 4. Hand over to the menu timer, or draw.
  if (HandOverToMenu) {
    HandOverToMenuTimer();
    return;
  }
  if (KeyCursor) KeyCursor->DoMove(kCursorMoveCount);
  if (!Drawing) return;
  BeginFrame();
  TideSprite1.Draw();
  TideGUI1.Draw();
  if (KeyCursor) KeyCursor->Draw();
  if (NameEntryActive && !ScoreCountdown) {
    const std::string text = std::to_string(Score);
    const int32_t w = TideFont1.TextWidth(text);
    // Centres the score: e.g. a 60-pixel-wide score starts at x 225 after a loss, or at 310 when
    // the game is won.
    if (!IsGameWon(Level))
      TideFont1.TextOut(255 - w / 2, 177, text);
    else
      TideFont1.TextOut(340 - w / 2, 202, text);
  }
  if (!IsGameWon(Level)) Play.DrawHudText();
  EndFrame();
}

void TForm1::LeaveToMenu(bool submit) {
  SwapMusic("losemusic", "menumusic");
  ClickSound();
  LeaveScreen(TScreenId::GameOver);
  LeaveScreen(TScreenId::Play);
  // With the reset table (1000 down to 100), a score of 550 takes place 6, pushing 500 to 200 down
  // and dropping 100. An equal score goes above the one it ties.
  const bool stored = StoreHighScore(HighScores, PlayerName, Score);
  // The high scores are shown only when the score got into the table.
  EnterScreen(stored ? TScreenId::HighScores : TScreenId::MainMenu);
  HandOverToMenu = true;
  if (submit) SubmitScore();
}

void TForm1::SendScoreNoClick() { LeaveToMenu(false); }

void TForm1::SendScoreYesClick() { LeaveToMenu(true); }
