// What widgets draw: state pictures, the highlight overlay, captions, text and caret.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/gui_dump.h"
#include "tests/gui/gui_fixtures.h"

namespace {

struct WidgetDraw : GuiScene {
  void SetUp() override {
    GuiScene::SetUp();
    normal = AddPicture(images, "normal", 64, 32, 64, 32);
    hover = AddPicture(images, "hover", 64, 32, 64, 32);
    pressed = AddPicture(images, "pressed", 64, 32, 64, 32);
    glow = AddPicture(images, "glow", 40, 20, 40, 20);
    images.LoadTextures();
    list = gui.CreateList();
    screen.BeginScene();
  }
  // Textures of the quads drawn by one GUI draw.
  std::vector<platform::TextureHandle> DrawnTextures() {
    device->Quads.clear();
    gui.Draw();
    std::vector<platform::TextureHandle> textures;
    for (const auto& q : device->Quads) textures.push_back(q.Texture);
    return textures;
  }
  TImageListItem *normal = nullptr, *hover = nullptr, *pressed = nullptr, *glow = nullptr;
  TTideGUIList* list = nullptr;
};

using Textures = std::vector<platform::TextureHandle>;

}  // namespace

TEST_F(WidgetDraw, HoveredWidgetsShowStateTwoWhileTheLeftButtonIsHeldWherePressed) {
  TTideButton* b = AddButton(list, 100, 100, 64, 32);
  b->Caption.clear();
  b->SetStateImage(0, normal);
  b->SetStateImage(1, hover);
  b->SetStateImage(2, pressed);
  EXPECT_EQ(DrawnTextures(), (Textures{normal->Texture}));
  MoveTo(300, 300);
  Press();  // pressed outside every widget
  MoveTo(110, 110);
  EXPECT_EQ(DrawnTextures(), (Textures{pressed->Texture}));
  Release();
  EXPECT_EQ(DrawnTextures(), (Textures{hover->Texture}));

  b->SetStateImage(1, nullptr);  // no hover picture: the normal look stays
  b->SetStateImage(2, nullptr);
  Press();
  EXPECT_EQ(DrawnTextures(), (Textures{normal->Texture}));
}

TEST_F(WidgetDraw, StatePicturesAreStretchedToTheWidgetAndTheOverlayKeepsItsSize) {
  TTideButton* b = AddButton(list, 100, 100, 128, 16);
  b->Caption.clear();
  b->SetStateImage(0, normal);
  b->SetStateImage(3, glow);
  b->States[0].Color = MakeColor(255, 255, 255, 255);
  b->Highlighted = true;
  EXPECT_EQ(DrawnTextures(), (Textures{normal->Texture, glow->Texture}));
  const auto& stretched = device->Quads[0].Vertices;
  EXPECT_FLOAT_EQ(stretched[0].X, 99.5f);
  EXPECT_FLOAT_EQ(stretched[2].X, 228.0f);
  EXPECT_FLOAT_EQ(stretched[2].Y, 116.0f);
  const auto& overlay = device->Quads[1].Vertices;
  EXPECT_FLOAT_EQ(overlay[2].X, 140.0f);
  EXPECT_FLOAT_EQ(overlay[2].Y, 120.0f);

  list->Visible = false;
  EXPECT_TRUE(DrawnTextures().empty());
}

TEST_F(WidgetDraw, CaptionsAreCentredInWhite) {
  font.SetRed(10);  // the button ignores the font's colour
  TTideButton* b = AddButton(list, 100, 100, 64, 32);
  b->Caption = "AB";
  ASSERT_EQ(DrawnTextures(), (Textures{glyphs->Texture, glyphs->Texture}));
  // x = 100 + 32 - 32 / 2, y = 100 + 16 - 16 / 2
  EXPECT_FLOAT_EQ(device->Quads[0].Vertices[0].X, 116);
  EXPECT_FLOAT_EQ(device->Quads[0].Vertices[0].Y, 108);
  EXPECT_EQ(device->Quads[0].Vertices[0].Color, 0xFEFEFEFEu);  // white through the screen colour
  b->CenterCaption = false;
  DrawnTextures();
  EXPECT_FLOAT_EQ(device->Quads[0].Vertices[0].X, 116);  // 100 + 64 div 4

  // A cleared caption draws nothing, yet the button still ends in draw mode 0.
  b->Caption.clear();
  b->SetStateImage(0, normal);
  b->States[0].DrawMode = 1;
  EXPECT_EQ(DrawnTextures(), (Textures{normal->Texture}));
  EXPECT_EQ(screen.BlendModeCache(), 0);
}

TEST_F(WidgetDraw, TheCaretStandsAtTheWidthOfTheTextBeforeIt) {
  font.SetBlue(0);
  TTideEdit* edit = list->Create<TTideEdit>();
  edit->Left = 10;
  edit->Top = 10;
  edit->Width = 200;
  edit->Height = 30;
  edit->CaretText = "|";
  EXPECT_EQ(edit->FontColor, MakeColor(255, 255, 0, 255));  // the font's colour when made
  struct Case {
    std::string text;
    int caretPos;
    float caretX;
  } const cases[] = {
      {"", 0, 10 + 5 + 1},        // an empty prefix is one pixel wide
      {"abc", 2, 10 + 5 + 32},    // two cells of 16
      {"abc", 4, 10 + 5 + 48},    // past the end: after the whole text
  };
  gui.SetFocusID(edit->ID());
  for (const Case& c : cases) {
    edit->Text = c.text;
    edit->CaretPos = c.caretPos;
    DrawnTextures();
    ASSERT_EQ(device->Quads.size(), c.text.size() + 1) << c.text;
    const auto& caret = device->Quads.back().Vertices;
    EXPECT_FLOAT_EQ(caret[0].X, c.caretX) << c.text << " " << c.caretPos;
    EXPECT_FLOAT_EQ(caret[0].Y, 10 + 15 - 8);
  }
  edit->ReleaseFocus();
  DrawnTextures();
  EXPECT_EQ(device->Quads.size(), 3u);  // no caret without the focus
}

TEST_F(WidgetDraw, TheDumpListsListsWidgetsAndTheFocus) {
  list->Name = "GUI2";
  TTideButton* b = AddButton(list, 1, 2, 3, 4);
  b->Name = "0";
  b->Highlighted = true;
  TTideEdit* edit = list->Create<TTideEdit>();
  edit->Name = "NameEdit";
  edit->Text = "J\xF6rg \"1\"";
  gui.SetFocusID(edit->ID());
  const std::string json = DumpGUIJson(gui);
  EXPECT_EQ(json,
            "{\"Lists\":[{\"Name\":\"GUI2\",\"Enabled\":true,\"Visible\":true,\"widgets\":["
            "{\"Class\":\"TTideButton\",\"ID\":1,\"Name\":\"0\",\"Left\":1,\"Top\":2,\"Width\":3,"
            "\"Height\":4,\"Visible\":true,\"Highlighted\":true},"
            "{\"Class\":\"TTideEdit\",\"ID\":2,\"Name\":\"NameEdit\",\"Left\":0,\"Top\":0,\"Width\":20,"
            "\"Height\":15,\"Visible\":true,\"Highlighted\":false,\"Text\":\"J\xC3\xB6rg \\\"1\\\"\","
            "\"CaretPos\":0}]}],\"FocusID\":2,\"HoverID\":-1,\"MouseX\":0,\"MouseY\":0}");
}

// Text wider than the field is cut to it: focused, the end with the caret
// stays in view; unfocused, the start.
TEST_F(WidgetDraw, TextWiderThanTheFieldStaysInsideIt) {
  TTideEdit* edit = list->Create<TTideEdit>();
  edit->Left = 10;
  edit->Top = 10;
  edit->Width = 200;
  edit->Height = 30;
  edit->CaretText = "|";
  edit->Text = "abcdefghijklmnopqrst";  // 20 cells of 16: 320 pixels
  edit->CaretPos = 21;
  gui.SetFocusID(edit->ID());
  for (bool focused : {true, false}) {
    if (!focused) edit->ReleaseFocus();
    DrawnTextures();
    ASSERT_GE(device->Quads.size(), 2u);
    float right = 0;
    for (size_t i = 1; i < device->Quads.size(); ++i) {  // the field's picture first
      for (const auto& v : device->Quads[i].Vertices) {
        EXPECT_GE(v.X, 10 + 5 - 1) << focused;
        right = std::max(right, v.X);
      }
    }
    EXPECT_LE(right, 10 + 200 - 5 + 1) << focused;
    EXPECT_GE(device->Quads.size(), 1u + 10u) << focused;  // as much as fits is drawn
  }
}
