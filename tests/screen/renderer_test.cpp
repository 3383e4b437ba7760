#include <gtest/gtest.h>

#include "engine/graphics/recording_device.h"
#include "engine/graphics/tide_renderer.h"
#include "engine/graphics/tide_screen.h"

namespace {

struct RendererFixture : ::testing::Test {
  RecordingWindow window;
  TTideScreen screen;
  TTideRenderer renderer;
  void SetUp() override {
    screen.SetWindow(&window);
    screen.Init();
    renderer.SetScreen(&screen);
    renderer.Init();
  }
};

// What an image draw does: every corner minus 0.5, then the half-pixel correction.
void SetImageCorners(TTideRenderer& r, float x, float y, float w, float h) {
  r.SetCorners(x - 0.5f, y - 0.5f, x + w - 0.5f, y - 0.5f, x + w - 0.5f, y + h - 0.5f, x - 0.5f,
               y + h - 0.5f);
}

}  // namespace

TEST_F(RendererFixture, ImageQuadGetsHalfPixelOnLeftAndTopOnly) {
  SetImageCorners(renderer, 10, 20, 32, 16);
  const auto& v = renderer.Vertices();
  const float expected[4][2] = {{9.5f, 19.5f}, {42, 19.5f}, {42, 36}, {9.5f, 36}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].X, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].Y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].Z, 0.0f);
    EXPECT_FLOAT_EQ(v[i].RHW, 1.0f);
  }
}

TEST_F(RendererFixture, MirrorFlagsPickTheCornersWhenCoordinatesAreSet) {
  // Stored corners T1..T4 as distinct U values; V carries the index too.
  const struct {
    bool X, Y;
    int Order[4];
  } cases[] = {{false, false, {1, 2, 3, 4}}, {true, false, {2, 1, 4, 3}},
               {false, true, {4, 3, 2, 1}},  {true, true, {3, 4, 1, 2}}};
  for (const auto& c : cases) {
    renderer.MirrorX = c.X;
    renderer.MirrorY = c.Y;
    renderer.SetTextureCoords(1, 1, 2, 2, 3, 3, 4, 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(renderer.Vertices()[i].U, float(c.Order[i])) << c.X << c.Y << i;
  }
  // Setting a flag alone changes nothing until coordinates are set again.
  renderer.MirrorX = false;
  renderer.MirrorY = false;
  EXPECT_FLOAT_EQ(renderer.Vertices()[0].U, 3.0f);
}

TEST_F(RendererFixture, ScaleRotateTurnsClockwiseAboutTheCentre) {
  renderer.SetCorners(10, 0, 20, 0, 20, 10, 10, 10);  // after correction: x 10..20.5, y 0..10.5
  renderer.ScaleRotate(10, 0, 90, 2, 1);
  // The top-right corner (20.5, 0) is 10.5 right of the centre: scaled by 2 and turned
  // 90 degrees clockwise on screen it lands 21 below it.
  EXPECT_NEAR(renderer.Vertices()[1].X, 10.0f, 1e-4);
  EXPECT_NEAR(renderer.Vertices()[1].Y, 21.0f, 1e-4);
  // The bottom-left corner (10, 10.5) turns to the left of the centre.
  EXPECT_NEAR(renderer.Vertices()[3].X, -0.5f, 1e-4);
  EXPECT_NEAR(renderer.Vertices()[3].Y, 0.0f, 1e-4);
}

TEST_F(RendererFixture, RenderPassesThroughTheScreenColourAndOnlyInsideAScene) {
  renderer.SetColors(0xFFFFFFFF, 0x80402010, 0x00000000, 0xFFFFFFFF);
  renderer.Render();  // no scene open: the device ignores it
  EXPECT_TRUE(window.LastDevice->Quads.empty());
  screen.BeginScene();
  renderer.SetColors(0xFFFFFFFF, 0x80402010, 0x00000000, 0xFFFFFFFF);
  renderer.Render();
  screen.EndScene();
  ASSERT_EQ(window.LastDevice->Quads.size(), 1u);
  const auto& q = window.LastDevice->Quads[0];
  EXPECT_EQ(q.Vertices[0].Color, 0xFEFEFEFEu);  // 255 * 255 >> 8 = 254 in every channel
  EXPECT_EQ(q.Vertices[1].Color, 0x7F3F1F0Fu);
  EXPECT_EQ(q.Vertices[2].Color, 0u);
}
