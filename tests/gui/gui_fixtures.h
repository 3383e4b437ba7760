#pragma once
// A screen on the recording device with an image list, a bitmap font and a
// GUI, as the main form wires them.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/image_list.h"
#include "engine/graphics/recording_device.h"
#include "engine/graphics/tide_screen.h"
#include "engine/gui/tide_bitmap_font.h"
#include "engine/gui/tide_button.h"
#include "engine/gui/tide_edit.h"
#include "engine/gui/tide_gui.h"
#include "engine/gui/tide_gui_list.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/clock.h"

// A window whose client area may differ from the back buffer.
class SizedWindow : public RecordingWindow {
 public:
  int ClientWidth() const override { return Width; }
  int ClientHeight() const override { return Height; }
  int Width = 800, Height = 600;
};

// A solid picture of the given size cut into tiles.
inline TImageListItem* AddPicture(TTideImageList& list, const std::string& name, int width, int height,
                                  int tileWidth, int tileHeight, uint32_t color = 0xFFFFFFFF) {
  TImageListItem* item = list.ImageList().Add();
  item->Name = name;
  item->PictureClass = "TPNGObject";
  item->SetPicture({width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color)});
  item->TileWidth = tileWidth;
  item->TileHeight = tileHeight;
  return item;
}

struct GuiScene : ::testing::Test {
  void SetUp() override {
    screen.SetWindow(&window);
    images.SetTideScreen(&screen);
    glyphs = AddPicture(images, "font", 160, 160, 16, 16);  // ten by ten glyph cells
    font.SetTideScreen(&screen);
    font.SetTideImageList(&images);
    gui.SetTideScreen(&screen);
    gui.SetTideBitmapFont(&font);
    gui.SetAppLoop(&loop);
    gui.SetClock(&clock);
    screen.Init();  // textures, then the font, then the GUI
    device = window.LastDevice;
  }

  // Sends one window message through the hook as the message loop would.
  bool Send(const platform::Message& m) { return loop.GetMessageHook() && loop.GetMessageHook()(m); }
  bool MoveTo(int x, int y) {
    clock.AdvanceSeconds(0.020);
    platform::Message m;
    m.Kind = platform::MessageKind::MouseMove;
    m.X = x;
    m.Y = y;
    return Send(m);
  }
  bool Button(platform::MessageKind kind, uint8_t button = 0) {
    platform::Message m;
    m.Kind = kind;
    m.Button = button;
    return Send(m);
  }
  bool Press() { return Button(platform::MessageKind::MouseDown); }
  bool Release() { return Button(platform::MessageKind::MouseUp); }
  bool Type(uint8_t c) {
    platform::Message m;
    m.Kind = platform::MessageKind::Char;
    m.Char = c;
    return Send(m);
  }
  bool Key(uint16_t key) {
    platform::Message m;
    m.Kind = platform::MessageKind::KeyDown;
    m.Key = key;
    return Send(m);
  }

  TTideButton* AddButton(TTideGUIList* list, int left, int top, int width, int height) {
    TTideButton* b = list->Create<TTideButton>();
    b->Left = left;
    b->Top = top;
    b->Width = width;
    b->Height = height;
    return b;
  }

  // Declared in the order they must outlive each other.
  SizedWindow window;
  platform::ManualAppLoop loop;
  platform::ManualClock clock;
  TTideScreen screen;
  TTideImageList images;
  TImageListItem* glyphs = nullptr;
  TTideBitmapFont font;
  TTideGUI gui;
  RecordingDevice* device = nullptr;
};
