// The keyboard moves of the help and options screens: which keys a position
// tests, in which order, and which latches wait for a later frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gui/tide_edit.h"
#include "engine/gui/tide_button.h"
#include "app/key_cursor.h"
#include "form_fixture.h"

namespace {
struct KeyMove {
  TScreenId Screen;
  int32_t From;
  std::vector<uint16_t> Keys;  // released together between two frames
  int32_t To;
  std::vector<uint16_t> Waiting;  // latches left for a later frame
};
}  // namespace

TEST_F(FormFixture, FixedMovesFollowTheTablesAndKeepUntestedKeys) {
  using namespace platform;
  constexpr TScreenId kHelp = TScreenId::Help, kOptions = TScreenId::Options;
  const KeyMove cases[] = {
      {kHelp, 0, {VK_RIGHT}, 0, {VK_RIGHT}},            // not tested at "back": kept
      {kHelp, 0, {VK_UP, VK_RIGHT}, 1, {VK_RIGHT}},     // Up acts; Right waits for "next"
      {kHelp, 1, {VK_RIGHT, VK_UP}, 2, {}},             // Up then Right: the last tested decides
      {kHelp, 2, {VK_LEFT}, 1, {}},
      {kOptions, 0, {VK_UP}, 4, {}},                    // apply -> edit field
      {kOptions, 4, {VK_DOWN}, 0, {}},                  // edit field -> apply
      {kOptions, 0, {VK_RIGHT}, 5, {}},                 // apply -> cancel
      {kOptions, 5, {VK_LEFT}, 0, {}},
      {kOptions, 0, {VK_RIGHT, VK_DOWN}, 5, {VK_DOWN}},  // only the first of Right, Left, Down acts
      {kOptions, 0, {VK_RIGHT, VK_UP}, 4, {}},          // Up is tested after them in any case
      {kOptions, 2, {VK_DOWN, VK_UP}, 2, {}},           // steps cancel out
      {kOptions, 1, {VK_DOWN, VK_UP}, 0, {}},           // at 1 Up goes to apply whatever Down did
      {kOptions, 1, {VK_RIGHT}, 1, {VK_RIGHT}},
  };
  for (const KeyMove& c : cases) {
    form->LeaveScreen(form->CurrentScreen);
    form->EnterScreen(c.Screen);
    form->MenuIndex = c.From;
    for (uint16_t k : c.Keys) Hit(k);
    Frame();
    const std::string what = "screen " + std::to_string(int(c.Screen)) + " from " + std::to_string(c.From);
    EXPECT_EQ(form->MenuIndex, c.To) << what;
    for (int k = 0; k < 256; ++k) {
      const bool waits = std::find(c.Waiting.begin(), c.Waiting.end(), k) != c.Waiting.end();
      EXPECT_EQ(form->KeyHit[size_t(k)], waits) << what << ", key " << k;
    }
  }
}

TEST_F(FormFixture, LeavingTheOptionsEditFieldByKeyReleasesItsFocus) {
  form->LeaveScreen(TScreenId::Splash);
  form->EnterScreen(TScreenId::Options);
  form->MenuIndex = 4;
  Hit(platform::VK_RETURN);
  Frame();
  EXPECT_TRUE(form->EditActive);
  EXPECT_EQ(form->TideGUI1.FocusID(), form->MenuEdit->ID());
  Hit(platform::VK_UP);
  Frame();
  EXPECT_EQ(form->MenuIndex, 3);
  EXPECT_FALSE(form->EditActive);
  EXPECT_NE(form->TideGUI1.FocusID(), form->MenuEdit->ID());
}

// On every question the button Return answers with is the one that glows (its
// lit picture, pattern 1) and the one the anchor stands beside, on its left.
TEST_F(FormFixture, TheQuestionsMarkTheButtonReturnActsOnWithGlowAndAnchor) {
  for (TScreenId screen :
       {TScreenId::ClearScores, TScreenId::ExitQuestion, TScreenId::InGameExit, TScreenId::GameOver}) {
    const bool overPlay = screen == TScreenId::InGameExit || screen == TScreenId::GameOver;
    for (int position : {0, 1}) {
      form->LeaveScreen(form->CurrentScreen);
      if (screen == TScreenId::ClearScores) form->EnterScreen(TScreenId::HighScores);
      if (overPlay) {  // on the game timer
        form->TideTimer1.SetEnabled(false);
        form->GameTimer.SetEnabled(true);
      }
      form->EnterScreen(screen);
      if (screen == TScreenId::GameOver) {  // straight to the send-score question
        form->ScoreCountdown = form->NameEntryActive = false;
        for (TTideButton* b : {form->MenuButtons[0], form->MenuButtons[1]}) b->Visible = true;
      }
      form->MenuIndex = position;
      Frame();
      const std::string what = "screen " + std::to_string(int(screen)) + " at " + std::to_string(position);
      ASSERT_EQ(form->MenuIndex, position) << what;
      const TTideButton* chosen = form->MenuButtons[size_t(position)];
      const TTideButton* other = form->MenuButtons[size_t(1 - position)];
      EXPECT_TRUE(chosen->Highlighted) << what;
      EXPECT_FALSE(other->Highlighted) << what;
      EXPECT_EQ(chosen->GetStatePattern(3), 1) << what << ": the chosen button is lit";
      EXPECT_EQ(other->GetStatePattern(0), 0) << what << ": the other is plain";
      const TSprite* anchor = form->KeyCursor;
      ASSERT_NE(anchor, nullptr) << what;
      const float anchorRight = anchor->X + float(anchor->Width) * anchor->ScaleX;
      const float gap = float(chosen->Left) - anchorRight;
      EXPECT_GE(gap, 0.0f) << what << ": the anchor stands left of the chosen button";
      EXPECT_LE(gap, 40.0f) << what;
      // ...and nearer to it than to the other button.
      const float toOther = std::min(std::abs(float(other->Left) - anchorRight),
                                     std::abs(anchor->X - float(other->Left + other->Width)));
      EXPECT_LT(gap, toOther) << what;
      form->LeaveScreen(screen);
    }
    if (overPlay) {
      form->GameTimer.SetEnabled(false);
      form->TideTimer1.SetEnabled(true);
    }
  }
}

// The menus take mouse clicks and show the pointer; play and its dialogs hide it.
TEST_F(FormFixture, ThePointerShowsOnTheMenusOnly) {
  const std::pair<TScreenId, bool> cases[] = {
      {TScreenId::MainMenu, true},     {TScreenId::Options, true},    {TScreenId::Help, true},
      {TScreenId::HighScores, true},   {TScreenId::ExitQuestion, true}, {TScreenId::InGameExit, false},
      {TScreenId::MainMenu, true},     {TScreenId::Splash, false},
  };
  for (const auto& [screen, shown] : cases) {
    form->LeaveScreen(form->CurrentScreen);
    form->EnterScreen(screen);
    EXPECT_EQ(form->TideScreen1.ShowMouseCursor, shown) << int(screen);
  }
}
