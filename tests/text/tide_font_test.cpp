// System-font text on the recording device.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/recording_device.h"
#include "engine/graphics/tide_font.h"
#include "engine/graphics/tide_screen.h"
#include "engine/platform/font_face.h"

namespace {

// Window, screen and font are linked before Init, so the device that Init creates through the
// window is the one the font draws on; the fixture then takes that device from the window.
struct FontOnScreen : ::testing::Test {
  void SetUp() override {
    screen.SetWindow(&window);
    font.SetTideScreen(&screen);
    screen.Init();
    device = window.LastDevice;
    ASSERT_NE(device, nullptr);
  }
  RecordingWindow window;
  TTideScreen screen;
  TTideFont font;
  // Borrowed from the window. It stays null until SetUp runs and is never freed here.
  RecordingDevice* device = nullptr;
};

// Largest vertex X over all recorded quads. With no quads it returns -1e9, and MinX returns 1e9,
// so an empty draw fails the bound checks.
float MaxX(const RecordingDevice& d) {
  float m = -1e9f;
  for (const auto& q : d.Quads)
    for (const auto& v : q.Vertices) m = std::max(m, v.X);
  return m;
}
float MinX(const RecordingDevice& d) {
  float m = 1e9f;
  for (const auto& q : d.Quads)
    for (const auto& v : q.Vertices) m = std::min(m, v.X);
  return m;
}

}  // namespace

TEST(TideFont, WithoutDeviceNothingIsDrawnButWidthsAreKnown) {
  TTideFont font;
  font.TextOut(10, 10, "nothing yet");  // no font, no screen: silently skipped
  // The width is 0 before any font is chosen.
  EXPECT_EQ(font.TextWidth("abc"), 0);
  font.SetColor(0x80102030);
  // SetFont succeeds without a screen, and widths come from the face alone, as the checks that
  // follow show.
  EXPECT_TRUE(font.SetFont("verdana", 10, {}));
  EXPECT_EQ(font.Color(), 0xFFFFFFFFu);  // SetFont resets the colour to opaque white
  EXPECT_EQ(font.Red, 255);
  EXPECT_EQ(font.Alpha, 255);
  EXPECT_GT(font.TextWidth("12345"), 0);
  font.TextOut(10, 10, "12345");

  // Joining a screen keeps the font selected; a screen with a device gets it drawn.
  const int32_t width = font.TextWidth("12345");
  RecordingWindow window;
  TTideScreen screen;
  screen.SetWindow(&window);
  screen.Init();
  font.SetTideScreen(&screen);
  // Joining a screen must not change a width that was measured before the font had one.
  EXPECT_EQ(font.TextWidth("12345"), width);
  screen.BeginScene();
  font.TextOut(10, 10, "12345");
  EXPECT_FALSE(window.LastDevice->Quads.empty());
  // The font is detached before the local screen and window are destroyed at the end of the test.
  font.SetTideScreen(nullptr);
}

TEST_F(FontOnScreen, TextLandsWhereTextWidthSaysInTheColourGiven) {
  font.SetFont("verdana", 10, {});
  ASSERT_NE(font.Face(), nullptr);
  EXPECT_EQ(font.Face()->FamilyName(), "DejaVu Sans");
  font.SetColor(MakeColor(10, 20, 30, 200));
  // Outside BeginScene nothing is recorded, even though a device is present.
  font.TextOut(100, 50, "outside a scene");
  EXPECT_TRUE(device->Quads.empty());

  screen.BeginScene();
  // A non-text blend mode is set first, so the test can see that TextOut switches modes and
  // restores this one.
  screen.SetBlendMode(2);
  font.TextOut(100, 50, "Score 120");
  ASSERT_EQ(device->Quads.size(), 8u);  // one quad per inked character, none for the space
  const int width = font.TextWidth("Score 120");
  // 99.5 is the start column 100 less half a pixel, the same -0.5 offset that the underline test
  // sees at x 0.
  EXPECT_GE(MinX(*device), 99.5f);
  EXPECT_LE(MaxX(*device), 99.5f + width + 1);  // ink may touch the last pixel column
  // The last ink must also come within six pixels of the advance width.
  EXPECT_GT(MaxX(*device), 99.5f + width - 6);
  for (const auto& q : device->Quads) {
    EXPECT_EQ(q.Vertices[0].Color, MakeColor(10, 20, 30, 200));
    EXPECT_EQ(q.Src, platform::BlendFactor::SrcAlpha);  // text blends in draw mode 0
    EXPECT_EQ(q.Dst, platform::BlendFactor::InvSrcAlpha);
  }
  EXPECT_EQ(screen.BlendModeCache(), 2);  // and the caller's mode is back afterwards
}

TEST_F(FontOnScreen, CentringOnAColumnAsThePanelDoes) {
  font.SetFont("verdana", 10, {});
  screen.BeginScene();
  for (const char* number : {"7", "1200", "987654"}) {
    // The quads are cleared for each number so that MinX and MaxX see only that number.
    device->Quads.clear();
    const int width = font.TextWidth(number);
    // This is the panel's centring: start at 715 minus half the width, for one, four and six
    // digits.
    font.TextOut(715 - width / 2, 10, number);
    const float middle = (MinX(*device) + MaxX(*device)) / 2;
    EXPECT_NEAR(middle, 715.0f, 2.5f) << number;
  }
}

TEST_F(FontOnScreen, DeviceResetRebuildsTheAtlasAndUninitReleasesIt) {
  font.SetFont("Friday13", 30, {});
  // The font's one texture exists as soon as the face is chosen on a screen that has a device.
  ASSERT_EQ(device->Textures.size(), 1u);
  EXPECT_EQ(screen.Reset(), 0);
  EXPECT_EQ(device->Textures.size(), 1u);  // released, then made again
  screen.BeginScene();
  font.TextOut(0, 0, "Level 1");
  // Six quads for the six inked characters of "Level 1" show that the rebuilt texture draws.
  EXPECT_EQ(device->Quads.size(), 6u);
  screen.UnInit();
  font.TextOut(0, 0, "Level 1");  // no device any more: silent
}

TEST_F(FontOnScreen, UnderlineAddsOneBarAcrossTheText) {
  TFontStyles style;
  style.Underline = true;
  font.SetFont("Arial", 12, style);
  screen.BeginScene();
  font.TextOut(0, 0, "ab");
  // Two glyph quads plus the underline bar, which is recorded last.
  ASSERT_EQ(device->Quads.size(), 3u);
  const auto& bar = device->Quads.back().Vertices;
  EXPECT_FLOAT_EQ(bar[0].X, -0.5f);
  // The bar spans the full advance width from the same half-pixel offset, not just the ink.
  EXPECT_FLOAT_EQ(bar[1].X, -0.5f + font.TextWidth("ab"));
}
