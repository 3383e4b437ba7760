// The game timer's dialogs, entered the way play enters them.
#include "engine/gui/tide_button.h"
#include "engine/gui/tide_edit.h"
#include "engine/sprite/sprite.h"
#include "form_fixture.h"

namespace {

// From the menus into the game timer, as starting a game does.
void StartPlaying(TForm1& f) {
  f.LeaveScreen(f.CurrentScreen);
  f.TideTimer1.SetEnabled(false);
  f.GameTimer.SetEnabled(true);
  f.CurrentScreen = TScreenId::Play;
}

}  // namespace

TEST_F(FormFixture, LostGameCountsDownTakesTheNameAndStoresTheScore) {
  StartPlaying(*form);
  form->Level = 2;
  form->Score = 850;
  form->PlayerName = "Old%%";
  form->EnterScreen(TScreenId::GameOver);
  EXPECT_EQ(form->PlayerName, "Old");
  EXPECT_TRUE(form->ScoreCountdown);
  ASSERT_NE(form->MenuEdit, nullptr);
  EXPECT_FALSE(form->MenuEdit->Visible);
  Frames(199);
  EXPECT_TRUE(form->ScoreCountdown);
  Frame();  // the 200th frame asks for the name
  EXPECT_FALSE(form->ScoreCountdown);
  EXPECT_TRUE(form->NameEntryActive);
  EXPECT_EQ(SpriteNamed("yourscoreis")->Image, form->Picture("scr_youlose"));
  EXPECT_EQ(form->TideGUI1.FocusID(), form->MenuEdit->ID());

  // Backspace three times empties the field; Return on an empty name waits.
  for (int i = 0; i < 3; ++i) {
    Hit(platform::VK_BACK);
    Frame();
  }
  EXPECT_EQ(form->MenuEdit->Text, "");
  Hit(platform::VK_RETURN);
  Frame();
  EXPECT_TRUE(form->NameEntryActive);
  EXPECT_TRUE(form->KeyHit[platform::VK_RETURN]);  // kept for later
  Type("Ann");
  Frame();  // the pending Return confirms the name at once
  EXPECT_FALSE(form->NameEntryActive);
  EXPECT_EQ(form->PlayerName, "Ann");
  EXPECT_TRUE(form->MenuButtons[0]->Visible);
  EXPECT_TRUE(form->MenuButtons[1]->Visible);
  EXPECT_EQ(SpriteNamed("yourscoreis")->Image, form->Picture("scr_send"));
  EXPECT_EQ(form->MenuIndex, 1);

  Hit(platform::VK_RETURN);  // "b_no1": the score is stored, no sending
  Frame();
  EXPECT_EQ(form->CurrentScreen, TScreenId::HighScores);
  EXPECT_TRUE(form->TideTimer1.Enabled());
  EXPECT_FALSE(form->GameTimer.Enabled());
  EXPECT_EQ(form->HighScores[2].Name, "Ann");  // 850 lands on place 3
  EXPECT_EQ(form->HighScores[2].Score, "850");
}

TEST_F(FormFixture, ALowScoreReturnsToTheMainMenuAndAMouseAnswerStillHandsOver) {
  StartPlaying(*form);
  form->Level = 1;
  form->Score = 5;
  form->EnterScreen(TScreenId::GameOver);
  Frames(200);
  Type("Bo");
  Hit(platform::VK_RETURN);
  Frame();
  ASSERT_FALSE(form->NameEntryActive);
  // A mouse click on "b_no1" runs its handler from the message loop.
  form->MenuButtons[1]->Click();
  form->RunDeferredClicks();
  EXPECT_EQ(form->CurrentScreen, TScreenId::MainMenu);
  EXPECT_TRUE(form->GameTimer.Enabled());  // still the game timer's turn...
  Frame();                                  // ...whose next frame hands over
  EXPECT_TRUE(form->TideTimer1.Enabled());
  EXPECT_FALSE(form->GameTimer.Enabled());
  for (const auto& e : form->HighScores) EXPECT_NE(e.Name, "Bo");
}

TEST_F(FormFixture, ANewGameStartedBeforeTheHandOverKeepsTheGameTimer) {
  StartPlaying(*form);
  form->Level = 1;
  form->Score = 5;
  form->EnterScreen(TScreenId::GameOver);
  Frames(200);
  Type("Cy");
  Hit(platform::VK_RETURN);
  Frame();
  // Two clicks handled before the next frame: "b_no1", then the start button
  // of the main menu it leads to.
  form->MenuButtons[1]->Click();
  form->RunDeferredClicks();
  ASSERT_EQ(form->CurrentScreen, TScreenId::MainMenu);
  form->MenuButtons[0]->Click();
  form->RunDeferredClicks();
  ASSERT_EQ(form->CurrentScreen, TScreenId::WorldMap);
  Frame();
  EXPECT_TRUE(form->GameTimer.Enabled());
  EXPECT_FALSE(form->TideTimer1.Enabled());
  EXPECT_EQ(form->ScreenTicks, 1);  // the world map fades in
}

TEST_F(FormFixture, WonGameSkipsTheCountdown) {
  StartPlaying(*form);
  form->Level = 13;
  form->Score = 4321;
  form->EnterScreen(TScreenId::GameOver);
  EXPECT_FALSE(form->ScoreCountdown);
  EXPECT_TRUE(form->NameEntryActive);
  EXPECT_TRUE(form->MenuEdit->Visible);
  EXPECT_EQ(form->TideGUI1.FocusID(), form->MenuEdit->ID());
  EXPECT_EQ(SpriteNamed("yourscoreis")->X, 110);
  EXPECT_EQ(form->MenuEdit->Left, 180);
}

// The question opens on sailing on: Return straight away resumes the game;
// leaving it takes a deliberate Left first.
TEST_F(FormFixture, InGameExitQuestionResumesOrQuitsToTheMenu) {
  StartPlaying(*form);
  form->EnterScreen(TScreenId::InGameExit);
  EXPECT_EQ(form->CurrentScreen, TScreenId::InGameExit);
  EXPECT_EQ(form->MenuIndex, 1);
  Hit(platform::VK_RETURN);  // "b_yes1": back to play
  Frame();
  EXPECT_EQ(form->CurrentScreen, TScreenId::Play);
  EXPECT_EQ(SpriteNamed("menuexitgame"), nullptr);

  form->EnterScreen(TScreenId::InGameExit);
  Hit(platform::VK_ESCAPE);  // Escape resumes too
  Frame();
  EXPECT_EQ(form->CurrentScreen, TScreenId::Play);

  form->EnterScreen(TScreenId::InGameExit);
  Hit(platform::VK_RIGHT);  // from sailing on, Right wraps round to leaving
  Frame();
  EXPECT_EQ(form->MenuIndex, 0);
  Hit(platform::VK_RIGHT);
  Frame();
  EXPECT_EQ(form->MenuIndex, 1);
  Hit(platform::VK_LEFT);
  Frame();
  EXPECT_EQ(form->MenuIndex, 0);
  form->Score = 9999;
  Hit(platform::VK_RETURN);  // position 0: back to the menu, the score is not kept
  Frame();
  EXPECT_EQ(form->CurrentScreen, TScreenId::MainMenu);
  EXPECT_TRUE(form->TideTimer1.Enabled());
  EXPECT_FALSE(form->GameTimer.Enabled());
  EXPECT_EQ(form->HighScores[0].Score, "1000");
}
