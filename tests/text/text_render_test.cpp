// Text on the real OpenGL device, off screen: the system font and the bitmap
// font draw their chosen faces, and their ink ends where TextWidth says.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/png_codec.h"
#include "engine/graphics/tide_font.h"
#include "engine/graphics/tide_screen.h"
#include "engine/gui/tide_bitmap_font.h"
#include "engine/platform/font_face.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/sdl_window.h"

namespace {

// FindInk compares only the low 24 bits with this value, so it must equal the colour passed to
// Clear below (0x14, 0x28, 0x50); alpha in the read-back pixels is ignored.
constexpr uint32_t kBackground = 0x142850;  // dark blue, the colour cleared to

// Columns holding ink in the rows [top, bottom).
struct InkSpan {
  // Left starts huge and Right at -1, so the first inked pixel sets both. A band with no ink keeps
  // the span inverted: the Left checks still pass, but the Right checks and the panel's midpoint
  // check fail.
  int Left = 1 << 30, Right = -1;
};
// Rows are read as row-major with a fixed 800 pixels per row, matching the window opened below, so
// bottom must not exceed 600.
InkSpan FindInk(const std::vector<uint32_t>& pixels, int top, int bottom) {
  InkSpan span;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < 800; ++x) {
      if ((pixels[size_t(y) * 800 + x] & 0xFFFFFF) == kBackground) continue;
      span.Left = std::min(span.Left, x);
      span.Right = std::max(span.Right, x);
    }
  }
  return span;
}

}  // namespace

TEST(TextRender, SystemAndBitmapFontsInkWhereTheirWidthsSay) {
  platform::SdlPlatform sdl(true);
  platform::SdlWindow window;
  std::string error;
  // FindInk and the saved picture assume this 800 by 600 size. Without an OpenGL context the test
  // stops here and reports the window's error.
  ASSERT_TRUE(window.Open("text", 800, 600, true, &error)) << "headless OpenGL is needed: " << error;
  TTideScreen screen;
  screen.SetWindow(&window);
  screen.Init();
  ASSERT_NE(screen.Device(), nullptr);
  screen.SetLinearFilter(true);  // as the game runs

  TTideFont caption;
  caption.SetTideScreen(&screen);
  // The test then checks which family was actually chosen, so a missing face fails here rather
  // than showing up as unexpected pixels.
  caption.SetFont("Friday13", 35, {});
  ASSERT_NE(caption.Face(), nullptr);
  EXPECT_EQ(caption.Face()->FamilyName(), "Blankenburg_UNZ1A");
  caption.SetColor(MakeColor(255, 220, 120, 255));

  TTideFont panel;
  panel.SetTideScreen(&screen);
  panel.SetFont("verdana", 10, {});

  TTideBitmapFont letters;
  letters.SetTideScreen(&screen);
  letters.Initialize();
  letters.BuildFromFont("Staccato222 BT", TTideBitmapFont::DefaultCharacters(), 20, 0);
  // The test stops here unless the build has left the bitmap font with its own texture.
  ASSERT_TRUE(letters.OwnTexture());

  const std::string level = "Level 1", line = "Enter your name: Jack", score = "Score 12345";
  // Same colour as kBackground, so every pixel that differs from it counts as ink.
  screen.Clear(0x14, 0x28, 0x50, 0xFF);
  screen.BeginScene();
  caption.TextOut(100, 100, level);
  letters.TextOut(100, 250, 0, 1, 1, MakeColor(255, 255, 255, 255), line, 0);
  // Centres the score on column 715 by starting half its width to the left; for example, a width
  // of 80 starts at 675.
  panel.TextOut(715 - panel.TextWidth(score) / 2, 400, score);
  std::vector<uint32_t> pixels = screen.Device()->ReadBackBuffer();
  screen.EndScene();

  // Each band is one cell tall from its text's top (y 100, 250, 400), so each text is measured on
  // its own.
  const InkSpan captionInk = FindInk(pixels, 100, 100 + caption.Face()->CellHeight());
  EXPECT_GE(captionInk.Left, 100);
  // The ink may run at most one pixel past TextWidth and may stop at most nine pixels short of it.
  EXPECT_LT(captionInk.Right, 100 + caption.TextWidth(level) + 2);
  EXPECT_GT(captionInk.Right, 100 + caption.TextWidth(level) - 10);

  const InkSpan lineInk = FindInk(pixels, 250, 250 + letters.CellHeight());
  EXPECT_GE(lineInk.Left, 100);
  EXPECT_LT(lineInk.Right, 100 + letters.TextWidth(line) + 2);
  EXPECT_GT(lineInk.Right, 100 + letters.TextWidth(line) - 12);

  const InkSpan panelInk = FindInk(pixels, 400, 400 + panel.Face()->CellHeight());
  // Half the sum of the outermost inked columns gives the visual middle, which must lie within 2.5
  // pixels of the centring column.
  EXPECT_NEAR((panelInk.Left + panelInk.Right) / 2.0, 715.0, 2.5);

  // The picture, for a person to look at.
  oil::DecodedPicture picture{800, 600, pixels};
  // Alpha is forced to opaque so the saved PNG does not turn transparent where the read-back alpha
  // is low.
  for (uint32_t& p : picture.Pixels) p |= 0xFF000000u;
  const std::vector<uint8_t> png = oil::EncodePng(picture);
  std::ofstream("text_render.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  screen.UnInit();
}
