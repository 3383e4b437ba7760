// Draws known quads on the real OpenGL device, off screen, and reads the
// pixels back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <epoxy/gl.h>

#include "engine/graphics/tide_renderer.h"
#include "engine/graphics/tide_screen.h"
#include "engine/platform/gl_program_cache.h"
#include "engine/platform/gl_render_device.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/sdl_window.h"

namespace {

class GlRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sdl_ = new platform::SdlPlatform(true);
    window_ = new platform::SdlWindow;
    std::string error;
    ok_ = window_->Open("test", 800, 600, true, &error);
    if (!ok_) std::fprintf(stderr, "no OpenGL: %s\n", error.c_str());
  }
  static void TearDownTestSuite() {
    delete window_;
    delete sdl_;
  }
  void SetUp() override {
    ASSERT_TRUE(ok_) << "headless OpenGL is needed";
    screen.SetWindow(window_);
    screen.Init();
    ASSERT_NE(screen.Device(), nullptr);
    renderer.SetScreen(&screen);
    renderer.Init();
    // 2 x 2: red, green / blue, white.
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    texture = screen.Device()->CreateTexture(2, 2, texels);
    screen.Clear(0, 0, 0, 0);
    screen.BeginScene();
  }
  void TearDown() override {
    if (screen.Device()) screen.Device()->DestroyTexture(texture);
    screen.UnInit();
  }

  // An image-style quad of the whole texture at (x, y), w x h.
  void Quad(float x, float y, float w, float h, uint32_t color = 0xFFFFFFFF, float angle = 0,
            float sx = 1, float sy = 1) {
    renderer.SetCorners(x - 0.5f, y - 0.5f, x + w - 0.5f, y - 0.5f, x + w - 0.5f, y + h - 0.5f, x - 0.5f,
                        y + h - 0.5f);
    renderer.SetTextureCoords(0, 0, 1, 0, 1, 1, 0, 1);
    renderer.SetColors(color, color, color, color);
    if (angle != 0 || sx != 1 || sy != 1) renderer.ScaleRotate(x + w / 2, y + h / 2, angle, sx, sy);
    renderer.SetTexture(texture);
    renderer.Render();
  }

  // An untextured quad at (x, y), w x h.
  void Flat(float x, float y, float w, float h, uint32_t color) {
    renderer.SetCorners(x - 0.5f, y - 0.5f, x + w - 0.5f, y - 0.5f, x + w - 0.5f, y + h - 0.5f, x - 0.5f,
                        y + h - 0.5f);
    renderer.SetTextureCoords(0, 0, 1, 0, 1, 1, 0, 1);
    renderer.SetColors(color, color, color, color);
    renderer.SetTexture(platform::kNoTexture);
    renderer.Render();
  }

  uint32_t Pixel(int x, int y) { return pixels[size_t(y) * 800 + x] & 0xFFFFFF; }
  void Finish() {
    pixels = screen.Device()->ReadBackBuffer();
    screen.EndScene();
  }

  static platform::SdlPlatform* sdl_;
  static platform::SdlWindow* window_;
  static bool ok_;
  TTideScreen screen;
  TTideRenderer renderer;
  platform::TextureHandle texture = 0;
  std::vector<uint32_t> pixels;
};

platform::SdlPlatform* GlRender::sdl_ = nullptr;
platform::SdlWindow* GlRender::window_ = nullptr;
bool GlRender::ok_ = false;

// The screen colour 255 turns every channel of 255 into 254, alpha included,
// so an opaque texel blended in draw mode 0 lands as 254 * 254 / 255 = 253.
constexpr uint32_t kRed = 0xFD0000, kGreen = 0x00FD00, kBlue = 0x0000FD, kWhite = 0xFDFDFD;

}  // namespace

TEST_F(GlRender, ImageQuadCoversExactlyItsPixels) {
  Quad(10, 10, 20, 20);
  Finish();
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(19, 19), kRed);
  EXPECT_EQ(Pixel(20, 10), kGreen);
  EXPECT_EQ(Pixel(29, 10), kGreen);
  EXPECT_EQ(Pixel(10, 29), kBlue);
  EXPECT_EQ(Pixel(29, 29), kWhite);
  EXPECT_EQ(Pixel(9, 10), 0u);
  EXPECT_EQ(Pixel(10, 9), 0u);
  EXPECT_EQ(Pixel(30, 29), 0u);
  EXPECT_EQ(Pixel(29, 30), 0u);
}

TEST_F(GlRender, MirroringRotationAndScale) {
  renderer.MirrorX = true;
  Quad(100, 100, 20, 20);  // mirrored: green on the left
  renderer.MirrorX = false;
  renderer.MirrorY = true;
  Quad(200, 100, 20, 20);  // flipped: blue on top
  renderer.MirrorY = false;
  Quad(300, 100, 20, 20, 0xFFFFFFFF, 90);  // a quarter turn clockwise: red top right
  Quad(400, 100, 20, 20, 0xFFFFFFFF, 0, 2, 1);  // twice as wide about the centre: 390..429
  Finish();
  EXPECT_EQ(Pixel(105, 105), kGreen);
  EXPECT_EQ(Pixel(115, 105), kRed);
  EXPECT_EQ(Pixel(205, 105), kBlue);
  EXPECT_EQ(Pixel(215, 115), kGreen);
  EXPECT_EQ(Pixel(315, 105), kRed);
  EXPECT_EQ(Pixel(305, 105), kBlue);
  EXPECT_EQ(Pixel(392, 105), kRed);
  EXPECT_EQ(Pixel(427, 105), kGreen);
  EXPECT_EQ(Pixel(386, 105), 0u);
  EXPECT_EQ(Pixel(433, 105), 0u);
}

TEST_F(GlRender, BlendModes) {
  auto flat = [&](float x, uint32_t color) {  // untextured 20 x 20 quad
    renderer.SetCorners(x - 0.5f, 9.5f, x + 19.5f, 9.5f, x + 19.5f, 29.5f, x - 0.5f, 29.5f);
    renderer.SetColors(color, color, color, color);
    renderer.SetTexture(platform::kNoTexture);
    renderer.Render();
  };
  flat(10, 0xFF404040);  // 63 * 254 / 255
  screen.SetBlendMode(1);  // one, one: adds
  flat(10, 0xFF202020);
  screen.SetBlendMode(0);
  flat(50, 0x80FFFFFF);  // half-transparent white over black: 254 * 127 / 255
  flat(90, 0xFF808080);
  screen.SetBlendMode(5);  // zero, source colour: multiplies what is there
  flat(90, 0xFF404040);
  screen.SetBlendMode(42);  // unknown modes blend like mode 0
  flat(130, 0x80FFFFFF);
  Finish();
  EXPECT_NEAR(int(Pixel(15, 15) & 0xFF), 63 + 31, 1);
  EXPECT_NEAR(int(Pixel(55, 15) & 0xFF), 126, 1);
  EXPECT_NEAR(int(Pixel(95, 15) & 0xFF), 126 * 63 / 255, 1);
  EXPECT_EQ(Pixel(135, 15), Pixel(55, 15));
}

TEST_F(GlRender, RepeatedFramesKeepTheirPictureAndChangedOnesDrawAgain) {
  auto frame = [&](float x, int blendMode) {
    screen.Clear(0, 0, 0, 0);
    screen.BeginScene();
    screen.SetBlendMode(blendMode);
    Quad(x, 10, 20, 20, 0xFF808080);
    screen.EndScene();
    return screen.Device()->ReadBackBuffer();
  };
  screen.EndScene();  // the fixture's scene
  const auto first = frame(10, 0);
  const auto repeated = frame(10, 0);  // the same calls: nothing is drawn, the picture stays
  EXPECT_EQ(repeated, first);
  EXPECT_NE(first[size_t(15) * 800 + 15] & 0xFFFFFF, 0u);
  const auto moved = frame(40, 0);
  EXPECT_EQ(moved[size_t(15) * 800 + 15] & 0xFFFFFF, 0u);
  EXPECT_NE(moved[size_t(15) * 800 + 45] & 0xFFFFFF, 0u);
  const auto added = frame(40, 1);  // same quad, another blend: drawn again
  EXPECT_NE(added[size_t(15) * 800 + 45], moved[size_t(15) * 800 + 45]);
  screen.BeginScene();  // for the fixture's TearDown
}

// A texture whose texels come later is the picture at its top-left and
// transparent black elsewhere, even where earlier texels were; quads drawn
// before the texels came keep what they drew.
TEST_F(GlRender, TexelsWrittenLaterArePaddedWithTransparentBlack) {
  platform::RenderDevice* device = screen.Device();
  const platform::TextureHandle late = device->ReserveTexture(4, 4);
  const std::vector<uint32_t> white(16, 0xFFFFFFFF);
  device->FillTexture(late, 4, 4, white.data());
  Quad(10, 10, 20, 20);  // drawn before the texels change
  const uint32_t picture[6] = {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
  device->FillTexture(late, 3, 2, picture);
  renderer.SetCorners(99.5f, 99.5f, 139.5f, 99.5f, 139.5f, 139.5f, 99.5f, 139.5f);  // 40 x 40: 10 per texel
  renderer.SetTextureCoords(0, 0, 1, 0, 1, 1, 0, 1);
  renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  renderer.SetTexture(late);
  renderer.Render();
  Finish();
  EXPECT_EQ(Pixel(10, 10), kRed);
  EXPECT_EQ(Pixel(105, 105), kRed);
  EXPECT_EQ(Pixel(125, 105), kGreen);
  EXPECT_EQ(Pixel(105, 115), kBlue);
  EXPECT_EQ(Pixel(135, 105), 0u);  // right of the picture
  EXPECT_EQ(Pixel(105, 125), 0u);  // below it
  EXPECT_EQ(Pixel(135, 135), 0u);
  device->DestroyTexture(late);
}

// A picture opaque throughout, drawn a texel to a pixel, hides what lies
// under it: it is drawn without blending, which shows the same but for the
// one step the screen colour's 254 lets through. One transparent texel, or a
// picture stretched (its filter reaching into the padding), blends as before.
TEST_F(GlRender, OpaquePicturesHideWhatLiesUnderThem) {
  platform::RenderDevice* device = screen.Device();
  auto quad = [&](float x, float y, platform::TextureHandle t, uint32_t color, float u, float v) {
    renderer.SetCorners(x - 0.5f, y - 0.5f, x + 39.5f, y - 0.5f, x + 39.5f, y + 39.5f, x - 0.5f, y + 39.5f);
    renderer.SetTextureCoords(0, 0, u, 0, u, v, 0, v);
    renderer.SetColors(color, color, color, color);
    renderer.SetTexture(t);
    renderer.Render();
  };
  std::vector<uint32_t> red(40 * 40, 0xFFFF0000);
  const platform::TextureHandle solid = device->ReserveTexture(64, 64), holed = device->ReserveTexture(64, 64);
  device->FillTexture(solid, 40, 40, red.data());
  red[size_t(35) * 40 + 5] = 0;  // one transparent texel
  device->FillTexture(holed, 40, 40, red.data());
  for (float x : {100.0f, 200.0f, 300.0f}) quad(x, 100, platform::kNoTexture, 0xFF00FF00, 1, 1);  // green under each
  quad(100, 100, solid, 0xFFFFFFFF, 40.0f / 64, 40.0f / 64);  // covers
  quad(200, 100, solid, 0xFFFFFFFF, 1, 1);  // stretched into the padding: blends
  quad(300, 100, holed, 0xFFFFFFFF, 40.0f / 64, 40.0f / 64);  // blends
  Finish();
  for (int x : {100, 120, 139})
    for (int y : {100, 120, 139}) {
      EXPECT_EQ(Pixel(x, y) & 0xFFFF, 0u) << x << "," << y;  // no green at all
      EXPECT_NEAR(int(Pixel(x, y) >> 16), 0xFE, 1) << x << "," << y;
    }
  EXPECT_NEAR(int(Pixel(205, 105) >> 16), 0xFD, 1);  // the blended red differs by a step at most
  EXPECT_NEAR(int(Pixel(205, 105) >> 8 & 0xFF), 0, 1);
  EXPECT_EQ(Pixel(235, 135) & 0xFF00, 0xFD00u);  // the padding lets the green through
  EXPECT_GT(Pixel(305, 135) & 0xFF00, 0x4000u);  // and so does the hole
  device->DestroyTexture(solid);
  device->DestroyTexture(holed);
}

// What a picture draws is the same whether the device leaves out its fully
// transparent texels or not. Each quad is drawn twice: as given, and with one
// corner moved by a hair, which the device draws whole (it is no longer
// upright); the two must match pixel for pixel, a step of rounding aside.
// The cases are where cutting too much would show: a linear filter reaching
// a texel across into the margin and, at a frame's edge, into the next frame
// of the sheet; a mirrored quad; an adding blend; a frame with nothing in it.
TEST_F(GlRender, TransparentTexelsLeftOutDrawTheSame) {
  platform::RenderDevice* device = screen.Device();
  std::vector<uint32_t> sheet(40 * 40, 0x00FFFFFF);  // two frames of 20 x 40, transparent white
  for (int y = 12; y < 20; ++y)
    for (int x = 8; x < 14; ++x) sheet[size_t(y) * 40 + x] = 0xFFFF0000;
  sheet[size_t(30) * 40 + 2] = 0x800000FF;  // half-transparent blue near the left edge
  for (int y = 0; y < 40; ++y) sheet[size_t(y) * 40 + 20] = 0xFF00FFFF;  // the second frame's first column
  const platform::TextureHandle picture = device->ReserveTexture(64, 64);
  device->FillTexture(picture, 40, 40, sheet.data());
  struct Case {
    float W, H, U0, U1;  // on screen; texels across
    bool Linear, MirrorX;
    int BlendMode;
  };
  const Case cases[] = {
      {40, 40, 0, 40, false, false, 0},   // the whole sheet, a texel to a pixel
      {100, 100, 0, 40, true, false, 0},  // stretched: the filter reaches into the margin
      {60, 120, 0, 20, true, false, 0},   // the first frame: its right edge reaches into the second
      {60, 120, 0, 20, true, true, 2},    // the same mirrored, adding
      {45, 90, 21, 40, true, false, 0},   // nothing shows but the filter's reach of the first column
      {45, 90, 26, 40, true, false, 0},   // nothing at all
  };
  auto draw = [&](const Case& c, float x, float y, float hair) {
    screen.SetLinearFilter(c.Linear);
    screen.SetBlendMode(c.BlendMode);
    renderer.SetCorners(x - 0.5f, y - 0.5f, x + c.W - 0.5f, y - 0.5f + hair, x + c.W - 0.5f, y + c.H - 0.5f,
                        x - 0.5f, y + c.H - 0.5f);
    const float u0 = (c.MirrorX ? c.U1 : c.U0) / 64, u1 = (c.MirrorX ? c.U0 : c.U1) / 64;
    renderer.SetTextureCoords(u0, 0, u1, 0, u1, 40.0f / 64, u0, 40.0f / 64);
    renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    renderer.SetTexture(picture);
    renderer.Render();
  };
  Flat(10, 10, 300, 430, 0xFF00A000);  // the scene under both
  Flat(410, 10, 300, 430, 0xFF00A000);
  for (int i = 0; i < 6; ++i) {
    const float x = 20.0f + 150 * (i % 2), y = 20.0f + 140 * (i / 2);
    draw(cases[i], x, y, 0);
    draw(cases[i], x + 400, y, 1.0f / 1024);
  }
  screen.SetLinearFilter(false);
  screen.SetBlendMode(0);
  Finish();
  int shown = 0;
  for (int y = 10; y < 440; ++y)
    for (int x = 10; x < 310; ++x) {
      const uint32_t cut = Pixel(x, y), whole = Pixel(x + 400, y);
      for (int shift : {0, 8, 16})
        ASSERT_NEAR(int(cut >> shift & 0xFF), int(whole >> shift & 0xFF), 1) << x << "," << y;
      shown += (cut >> 16 & 0xFF) > 0x80;
    }
  EXPECT_GT(shown, 1000);  // the red and the cyan were drawn
  device->DestroyTexture(picture);
}

// A picture with a large opaque interior and a ragged half-transparent edge,
// drawn a texel to a pixel: the interior hides what lies under it (drawn
// without blending, full red as the opaque picture above) and the edge still
// blends over it; the whole matches the picture drawn blended throughout.
TEST_F(GlRender, OpaqueInteriorsHideWhatLiesUnderThemAndTheirEdgesBlend) {
  platform::RenderDevice* device = screen.Device();
  std::vector<uint32_t> framed(200 * 160, 0xFFFF0000);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 200; ++x) {
      const int edge = std::min({x, y, 199 - x, 159 - y});
      if (edge < 6) framed[size_t(y) * 200 + x] = (x + y) % 3 == 0 ? 0u : 0x800000FF;  // ragged
    }
  const platform::TextureHandle picture = device->ReserveTexture(256, 256);
  device->FillTexture(picture, 200, 160, framed.data());
  auto draw = [&](float x, float hair) {
    renderer.SetCorners(x - 0.5f, 99.5f, x + 199.5f, 99.5f + hair, x + 199.5f, 259.5f, x - 0.5f, 259.5f);
    renderer.SetTextureCoords(0, 0, 200.0f / 256, 0, 200.0f / 256, 160.0f / 256, 0, 160.0f / 256);
    renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    renderer.SetTexture(picture);
    renderer.Render();
  };
  for (float x : {100.0f, 400.0f}) Flat(x - 10, 90, 220, 180, 0xFF00FF00);  // green under each
  draw(100, 0);
  draw(400, 1.0f / 1024);  // blended throughout
  Finish();
  for (int x : {110, 200, 289})
    for (int y : {110, 180, 249}) {
      EXPECT_EQ(Pixel(x, y), 0xFE0000u) << x << "," << y;  // not blended: no green, full red
      EXPECT_NEAR(int(Pixel(x + 300, y) >> 16), 0xFD, 1);
    }
  EXPECT_EQ(Pixel(100, 100) & 0xFF00, 0xFD00u);  // a transparent edge texel: the green stays
  EXPECT_GT(Pixel(101, 100) & 0xFF, 0x40u);      // a half-transparent one: blue over green
  EXPECT_GT(Pixel(101, 100) & 0xFF00, 0x4000u);
  for (int y = 90; y < 270; ++y)
    for (int x = 90; x < 310; ++x)
      for (int shift : {0, 8, 16})
        ASSERT_NEAR(int(Pixel(x, y) >> shift & 0xFF), int(Pixel(x + 300, y) >> shift & 0xFF), 1) << x << "," << y;
  device->DestroyTexture(picture);
}

// A picture drawn without blending leaves out what a later such picture
// hides; what shows around it, and what was blended over it in between, stay
// as drawn. The same scene drawn with every corner moved by a hair (nothing
// left out, everything blended) must match within a step.
TEST_F(GlRender, WhatLaterOpaquePicturesHideIsLeftOut) {
  platform::RenderDevice* device = screen.Device();
  const platform::TextureHandle red = device->ReserveTexture(128, 128), green = device->ReserveTexture(128, 128);
  device->FillTexture(red, 120, 100, std::vector<uint32_t>(120 * 100, 0xFFFF0000).data());
  device->FillTexture(green, 80, 64, std::vector<uint32_t>(80 * 64, 0xFF00FF00).data());
  auto picture = [&](platform::TextureHandle t, float x, float y, float w, float h, float hair) {
    renderer.SetCorners(x - 0.5f, y - 0.5f, x + w - 0.5f, y - 0.5f + hair, x + w - 0.5f, y + h - 0.5f, x - 0.5f,
                        y + h - 0.5f);
    renderer.SetTextureCoords(0, 0, w / 128, 0, w / 128, h / 128, 0, h / 128);
    renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    renderer.SetTexture(t);
    renderer.Render();
  };
  for (float x : {100.0f, 400.0f}) {
    const float hair = x > 200 ? 1.0f / 1024 : 0;
    picture(red, x, 100, 120, 100, hair);
    Flat(x + 10, 90, 30, 120, 0x800000FF);  // blended over both pictures
    picture(green, x + 20, 110, 80, 64, hair);
  }
  Finish();
  EXPECT_EQ(Pixel(150, 150), 0x00FE00u);  // the green hides the red and the blue
  EXPECT_NEAR(int(Pixel(105, 105) >> 16), 0xFD, 1);  // red around it
  EXPECT_GT(Pixel(115, 195) & 0xFF, 0x60u);  // blue over red below the green
  for (int y = 85; y < 215; ++y)
    for (int x = 95; x < 225; ++x)
      for (int shift : {0, 8, 16})
        ASSERT_NEAR(int(Pixel(x, y) >> shift & 0xFF), int(Pixel(x + 300, y) >> shift & 0xFF), 1) << x << "," << y;
  device->DestroyTexture(red);
  device->DestroyTexture(green);
}

// Padding larger than one band of zeros: a 100 x 50 picture in a texture of
// 256 x 128 that was all white before.
TEST_F(GlRender, LargePaddingIsClearedToTheEdges) {
  platform::RenderDevice* device = screen.Device();
  const platform::TextureHandle wide = device->ReserveTexture(256, 128);
  const std::vector<uint32_t> white(256 * 128, 0xFFFFFFFF);
  device->FillTexture(wide, 256, 128, white.data());
  const std::vector<uint32_t> red(100 * 50, 0xFFFF0000);
  device->FillTexture(wide, 100, 50, red.data());
  renderer.SetCorners(199.5f, 199.5f, 455.5f, 199.5f, 455.5f, 327.5f, 199.5f, 327.5f);  // one pixel a texel
  renderer.SetTextureCoords(0, 0, 1, 0, 1, 1, 0, 1);
  renderer.SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  renderer.SetTexture(wide);
  renderer.Render();
  Finish();
  EXPECT_EQ(Pixel(200, 200), kRed);
  EXPECT_EQ(Pixel(299, 249), kRed);
  EXPECT_EQ(Pixel(300, 200), 0u);
  EXPECT_EQ(Pixel(455, 249), 0u);
  EXPECT_EQ(Pixel(200, 250), 0u);
  EXPECT_EQ(Pixel(455, 327), 0u);
  EXPECT_EQ(Pixel(250, 320), 0u);
  device->DestroyTexture(wide);
}

// Quads are drawn in the order given whatever the texture and blend changes
// between them, a change and its undoing included, and however many there are.
TEST_F(GlRender, QuadsKeepTheirOrderAcrossStateChangesAndLargeFrames) {
  const uint32_t white = 0xFFFFFFFF;
  const platform::TextureHandle solid = screen.Device()->CreateTexture(2, 2, std::vector<uint32_t>(4, white).data());
  auto flat = [&](float x, float y, float size, uint32_t color, platform::TextureHandle t) {
    renderer.SetCorners(x - 0.5f, y - 0.5f, x + size - 0.5f, y - 0.5f, x + size - 0.5f, y + size - 0.5f, x - 0.5f,
                        y + size - 0.5f);
    renderer.SetTextureCoords(0, 0, 1, 0, 1, 1, 0, 1);
    renderer.SetColors(color, color, color, color);
    renderer.SetTexture(t);
    renderer.Render();
  };
  flat(10, 10, 20, 0xFFFF0000, solid);
  renderer.SetTexture(texture);  // changed and changed back with nothing drawn between
  screen.SetBlendMode(1);
  screen.SetBlendMode(0);
  flat(20, 10, 20, 0xFF0000FF, solid);  // over the red one's right half
  flat(30, 10, 20, 0xFFFFFFFF, texture);  // red, green / blue, white
  flat(40, 10, 20, 0xFFFF0000, solid);
  // Thousands of one-pixel quads in one run, each a shade of its own.
  for (int i = 0; i < 3000; ++i) flat(float(i % 500), float(100 + i / 500), 1, 0xFF000000u | uint32_t(i % 251 + 1), solid);
  Finish();
  // Alpha 254 lets one 255th of what is below show through.
  const auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
    return true;
  };
  EXPECT_EQ(Pixel(15, 15), kRed);
  EXPECT_PRED2(near, Pixel(25, 15), kBlue);
  EXPECT_PRED2(near, Pixel(35, 15), kRed);
  EXPECT_PRED2(near, Pixel(35, 25), kBlue);
  EXPECT_PRED2(near, Pixel(45, 15), kRed);
  for (int i : {0, 1, 1023, 1024, 2047, 2999}) {
    SCOPED_TRACE(i);
    const uint32_t shade = uint32_t(i % 251 + 1) * 254 / 256;  // through the screen colour, then blended
    EXPECT_NEAR(int(Pixel(i % 500, 100 + i / 500)), int(shade * 254 / 255), 1);
  }
  screen.Device()->DestroyTexture(solid);
}

// The shader program kept between runs: the first device files it, later ones
// take it, and a file that is damaged, for another driver or refused by the
// driver still leaves a device that draws as the compiled program does, and a
// good file behind.
TEST_F(GlRender, TheProgramKeptBetweenRunsDrawsAsTheCompiledOne) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("qv_glprogram_" + std::to_string(getpid()))).string();
  const std::string file = folder + "/" + platform::ProgramBinaryFile::kFileName;
  std::filesystem::remove_all(folder);
  auto drawOnANewDevice = [&] {
    screen.Device()->DestroyTexture(texture);
    screen.UnInit();
    screen.Init();
    const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    texture = screen.Device()->CreateTexture(2, 2, texels);
    screen.Clear(0, 0, 0, 0);
    screen.BeginScene();
    Quad(100, 100, 64, 48, 0xC080FF40, 0.7f, 1.5f, 1.0f);
    Finish();
    return pixels;
  };
  auto fileBytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto writeFile = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; };
  const std::vector<uint32_t> compiled = drawOnANewDevice();
  ASSERT_NE(compiled[size_t(124) * 800 + 132] & 0xFFFFFF, 0u) << "the quad is drawn";

  window_->SetProgramCacheFolder(folder);
  EXPECT_EQ(drawOnANewDevice(), compiled);
  const std::string good = fileBytes();
  const std::string key = platform::GlProgramBinaryKey();
  const auto goodBinary =
      platform::ProgramBinaryFile::Decode(key, reinterpret_cast<const uint8_t*>(good.data()), good.size());
  ASSERT_TRUE(goodBinary) << "the first device files its program";
  EXPECT_EQ(drawOnANewDevice(), compiled);
  EXPECT_EQ(fileBytes(), good) << "a good file is taken as it is";

  platform::ProgramBinary refused = *goodBinary;
  for (size_t i = 0; i < refused.Bytes.size(); ++i) refused.Bytes[i] = uint8_t(i * 37);
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"cut short", good.substr(0, good.size() - 9)},
      {"a byte flipped", flipped},
      {"filed under another driver", platform::ProgramBinaryFile::Encode(key + " 2", *goodBinary)},
      {"refused by the driver", platform::ProgramBinaryFile::Encode(key, refused)},
      {"not a program at all", "QVGP"},
  };
  for (const auto& d : damaged) {
    writeFile(d.bytes);
    EXPECT_EQ(drawOnANewDevice(), compiled) << d.what;
    const std::string after = fileBytes();
    EXPECT_TRUE(platform::ProgramBinaryFile::Decode(key, reinterpret_cast<const uint8_t*>(after.data()), after.size()))
        << d.what << ": replaced by a good file";
  }
  window_->SetProgramCacheFolder("");
  std::filesystem::remove_all(folder);
}

// The fixture's window, but handing the device its SDL window as a shown
// window is: whole frames then go straight into it.
class ShownWindow : public platform::Window {
 public:
  explicit ShownWindow(platform::SdlWindow* window) : window_(window) {}
  std::unique_ptr<platform::RenderDevice> CreateRenderDevice(int width, int height, std::string* error) override {
    return platform::CreateGlRenderDevice(window_->Handle(), width, height, error);
  }
  void SetFullScreen(bool) override {}
  bool IsFullScreen() const override { return false; }
  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }

 private:
  platform::SdlWindow* window_;
};

// A whole frame for a window of the picture's size is drawn straight into
// the window, upright. It matches the frame drawn into the back buffer pixel
// for pixel (edges on pixel centres, the filter's half-texel reach, turned
// and blended quads), and the back buffer still gives its picture after it.
TEST_F(GlRender, FramesDrawnStraightIntoTheWindowMatchTheBackBuffer) {
  if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control"))
    GTEST_SKIP() << "the driver cannot turn the clip origin: frames go through the back buffer";
  screen.Device()->DestroyTexture(texture);
  screen.UnInit();
  ShownWindow shown(window_);
  screen.SetWindow(&shown);
  screen.Init();
  ASSERT_NE(screen.Device(), nullptr);
  const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  texture = screen.Device()->CreateTexture(2, 2, texels);
  // Frames that differ in the clear's alpha alone: none repeats the last.
  auto scene = [&](uint8_t alpha) {
    screen.Clear(0, 0, 0, alpha);
    screen.BeginScene();
    screen.SetBlendMode(0);
    screen.SetLinearFilter(true);
    Quad(10, 10, 20, 20);
    Quad(40.25f, 10.5f, 20, 20);
    Quad(100, 100, 64, 48, 0xC0FFFFFF, 30);
    screen.SetLinearFilter(false);
    Quad(200, 100, 20, 20, 0xFFFFFFFF, 0, 1.5f, 1);
    Flat(300, 300, 100, 50, 0x8040A0FF);
    screen.SetBlendMode(1);
    Flat(350, 320, 100, 50, 0xFF203040);
    screen.SetBlendMode(0);
    Flat(0, 590, 800, 10, 0xFF102030);
  };
  scene(0);
  Finish();  // read before the frame ends: drawn into the back buffer
  const std::vector<uint32_t> inBackBuffer = pixels;
  scene(1);
  screen.EndScene();  // a whole frame: drawn into the window
  std::vector<uint32_t> inWindow(size_t(800) * 600);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, inWindow.data());
  int differing = 0, drawn = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint32_t there = inWindow[size_t(599 - y) * 800 + x] & 0xFFFFFF;  // bottom row first
      const uint32_t wanted = inBackBuffer[size_t(y) * 800 + x] & 0xFFFFFF;
      drawn += there != 0;
      if (there != wanted && differing++ < 5)
        ADD_FAILURE() << x << "," << y << ": " << std::hex << there << " against " << wanted;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(drawn, 10000);
  auto colours = [](std::vector<uint32_t> v) {
    for (uint32_t& p : v) p &= 0xFFFFFF;
    return v;
  };
  EXPECT_EQ(colours(screen.Device()->ReadBackBuffer()), colours(inBackBuffer));  // drawn again into the back buffer

  // A frame that does not clear builds on the picture the window shows.
  scene(2);
  Flat(700, 500, 20, 20, 0xFF00FF00);  // only in the window
  screen.EndScene();
  screen.BeginScene();
  Flat(600, 100, 20, 20, 0xFFFF0000);
  Finish();
  EXPECT_GT(Pixel(605, 105) >> 16, 0xF0u);
  EXPECT_GT(Pixel(705, 505) >> 8 & 0xFF, 0xF0u);
  auto added = [](int x, int y) {
    return (x >= 600 && x < 620 && y >= 100 && y < 120) || (x >= 700 && x < 720 && y >= 500 && y < 520);
  };
  int lost = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (!added(x, y) && Pixel(x, y) != (inBackBuffer[size_t(y) * 800 + x] & 0xFFFFFF) && lost++ == 0)
        ADD_FAILURE() << "the frame below lost at " << x << "," << y;
  EXPECT_EQ(lost, 0);
  screen.SetWindow(window_);
  screen.BeginScene();  // for the fixture's TearDown
}
