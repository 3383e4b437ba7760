// Edit fields: typing, the editing keys, filters and the caret.
#include <gtest/gtest.h>

#include <string>

#include "tests/gui/gui_fixtures.h"

namespace {

// Puts one edit field in a list of its own and gives it the focus, because Char messages reach
// only the focused widget; every test here types into this field.
struct EditField : GuiScene {
  void SetUp() override {
    GuiScene::SetUp();
    edit = gui.CreateList()->Create<TTideEdit>();
    gui.SetFocusID(edit->ID());
  }
  void TypeText(const std::string& text) {
    // Each byte goes as its own Char message, and the cast keeps bytes above 127, such as those in
    // the filter test, from turning negative.
    for (const char c : text) Type(static_cast<uint8_t>(c));
  }
  TTideEdit* edit = nullptr;
};

}  // namespace

TEST_F(EditField, EveryPrintableCharacterOfTheFontGetsInAndNothingElse) {
  // Code 0 is skipped, and text and caret are reset so each code is tried alone. Only 32 to 126
  // may land, and backspace (8) on an empty field removes nothing, so it also leaves the size at
  // 0.
  for (int c = 1; c < 256; ++c) {
    edit->Text.clear();
    edit->CaretPos = 0;
    Type(static_cast<uint8_t>(c));
    const bool printable = c >= 32 && c <= 126;
    const bool backspace = c == 8;
    EXPECT_EQ(edit->Text.size(), printable && !backspace ? 1u : 0u) << "character " << c;
  }
}

TEST_F(EditField, TwelveCharactersAreTheLimitButDeletingStillWorks) {
  edit->MaxLength = 12;
  TypeText("ABCDEFGHIJKLMN");
  EXPECT_EQ(edit->Text, "ABCDEFGHIJKL");
  EXPECT_EQ(edit->CaretPos, 12);
  // Backspace comes as a character, and Home and Delete as key downs. L goes, the caret moves to 0
  // and A goes, leaving ten characters, so x and y fit again and are inserted before B.
  Type(platform::VK_BACK);
  Key(platform::VK_HOME);
  Key(platform::VK_DELETE);
  EXPECT_EQ(edit->Text, "BCDEFGHIJK");
  TypeText("xy");
  EXPECT_EQ(edit->Text, "xyBCDEFGHIJK");
  EXPECT_EQ(edit->CaretPos, 2);
}

TEST_F(EditField, EditingKeysMoveTheCaretAndDelete) {
  TypeText("hello");
  // Trace from "hello" with the caret at 5: two Lefts give 3, backspace removes the l before the
  // caret, Delete removes the l after it, and X is inserted at 2. At either end, Left, Right,
  // backspace and Delete change nothing, and Return as a character and Up as a key leave both text
  // and caret alone.
  struct Step {
    bool isKey;
    uint16_t code;
    const char* text;
    int caret;
  } const steps[] = {
      {true, platform::VK_LEFT, "hello", 4},   {true, platform::VK_LEFT, "hello", 3},
      {false, platform::VK_BACK, "helo", 2},   {true, platform::VK_DELETE, "heo", 2},
      {false, 'X', "heXo", 3},                 {true, platform::VK_HOME, "heXo", 0},
      {true, platform::VK_LEFT, "heXo", 0},    {false, platform::VK_BACK, "heXo", 0},
      {true, platform::VK_END, "heXo", 4},     {true, platform::VK_RIGHT, "heXo", 4},
      {true, platform::VK_DELETE, "heXo", 4},  {false, platform::VK_RETURN, "heXo", 4},
      {true, platform::VK_UP, "heXo", 4},
  };
  for (const Step& s : steps) {
    if (s.isKey) {
      Key(s.code);
    } else {
      Type(static_cast<uint8_t>(s.code));
    }
    EXPECT_EQ(edit->Text, s.text) << "after " << s.code;
    EXPECT_EQ(edit->CaretPos, s.caret) << "after " << s.code;
  }
}

// A caret one past the end is clamped to the length by backspace (4 to 3) and by Right (5 to 4).
// Typing appends at it and leaves it one past the end again.
TEST_F(EditField, ACaretPastTheEndAppendsAndRemovesNothing) {
  edit->Text = "abc";
  edit->CaretPos = 4;  // the game puts it one past the end
  Type(platform::VK_BACK);
  EXPECT_EQ(edit->Text, "abc");
  EXPECT_EQ(edit->CaretPos, 3);
  edit->CaretPos = 4;
  Key(platform::VK_DELETE);
  EXPECT_EQ(edit->Text, "abc");
  Type('d');
  EXPECT_EQ(edit->Text, "abcd");
  EXPECT_EQ(edit->CaretPos, 5);
  Key(platform::VK_RIGHT);
  EXPECT_EQ(edit->CaretPos, 4);
}

TEST_F(EditField, CharacterFilters) {
  font.SetCharacters(TTideBitmapFont::DefaultCharacters() + "\xC4\xE4\xD1");  // Ä ä Ñ
  struct Case {
    uint8_t filter;
    std::string typed, result;
  } const cases[] = {
      {cfAny, "aZ3-\xC4", "aZ3-\xC4"},
      {cfUpperOnly, "aZ3-\xC4\xE4", "Z\xC4"},
      {cfLowerOnly, "aZ3-\xC4\xE4", "a\xE4"},
      {cfDigitsOnly, "aZ3-7", "37"},
      {cfToUpper, "az3\xE4", "AZ3\xC4"},    // ä becomes Ä before the character-set test
      {cfToLower, "AZ\xC4\xD1", "az\xE4"},  // ñ is not in the font
  };
  for (const Case& c : cases) {
    edit->Text.clear();
    edit->CaretPos = 0;
    edit->CharFilter = c.filter;
    TypeText(c.typed);
    EXPECT_EQ(edit->Text, c.result) << "filter " << int(c.filter);
  }
}

TEST_F(EditField, ReadOnlyFieldsAndKeyHandlersThatChangeTheKey) {
  edit->ReadOnly = true;
  TypeText("abc");
  EXPECT_EQ(edit->Text, "");
  edit->ReadOnly = false;
  // The key is passed by reference, and the handler runs before the character is inserted, so
  // rewriting it changes what lands: both a's arrive as b.
  edit->OnKey = [](TTideGUIComponent*, uint16_t& key, TShiftState) {
    if (key == 'a') key = 'b';
  };
  TypeText("aa");
  EXPECT_EQ(edit->Text, "bb");
}

TEST_F(EditField, ClickingGivesTheFocusAndReleaseFocusTakesItAway) {
  gui.SetFocusID(0);
  edit->Left = 10;
  edit->Top = 10;
  edit->Width = 100;
  edit->Height = 20;
  bool clicked = false;
  edit->OnClick = [&](TTideGUIComponent*) { clicked = true; };
  MoveTo(20, 20);
  Press();
  Release();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(gui.FocusID(), edit->ID());
  edit->ReleaseFocus();
  // Releasing the focus leaves -1, not 0, and the field then takes no more characters.
  EXPECT_EQ(gui.FocusID(), -1);
  Type('a');
  EXPECT_EQ(edit->Text, "");
}
