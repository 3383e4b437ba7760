// How sprites reach the screen: position, view offset, culling, patterns and
// scale, recorded by the test back end.
#include <gtest/gtest.h>

#include "engine/graphics/image_list.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/dialogs.h"
#include "engine/sprite/tide_sprite.h"
#include "tests/sprite/test_images.h"

namespace {

// The window and screen record every quad drawn, and SetUp leaves a scene begun with the gun
// texture loaded, so each test can draw and then read device->Quads.
struct SpriteDraw : testing::Test {
  RecordingWindow window;
  TTideScreen screen;
  TTideImageList images;
  TTideSprite engine;
  RecordingDevice* device = nullptr;

  void SetUp() override {
    // Dialogs are switched to headless mode before anything can raise a message.
    platform::SetHeadlessDialogs(true);
    screen.SetWindow(&window);
    screen.Init();
    // screen.Init creates the device on the window, and the recorded quads are read from that
    // device.
    device = window.LastDevice;
    ASSERT_NE(device, nullptr);
    images.SetTideScreen(&screen);
    // 64 x 32 picture, 32 x 32 tiles: two patterns on a 64 x 32 texture.
    FillTestImage(images.ImageList().Add(), "gun", 64, 32, 32, 32);
    // Textures are made only for images present at this point; images added later have none, and
    // two tests rely on that.
    images.LoadTextures();
    screen.BeginScene();
  }

  TSprite* MakeGun(float x, float y) {
    TSprite* s = engine.Make<TSprite>();
    s->SetImage(images.ImageList().Find("gun"));
    s->SetX(x);
    s->SetY(y);
    return s;
  }

  // The left and top of the last quad (the corners carry a half-pixel shift).
  std::pair<float, float> LastTopLeft() const {
    const auto& v = device->Quads.back().Vertices[0];
    // Adding the half pixel back turns the corner vertex into the pixel position the sprite was
    // placed at.
    return {v.X + 0.5f, v.Y + 0.5f};
  }
};

TEST_F(SpriteDraw, DrawsAtTheRoundedPositionPlusOffsetMinusTheView) {
  TSprite* s = MakeGun(10.4f, 20.5f);
  s->DrawOffsetX = 0.2f;
  // X is 10.4 plus the 0.2 offset, 10.6, which rounds to 11; Y 20.5 rounds to 21.
  s->Draw();
  ASSERT_EQ(device->Quads.size(), 1u);
  EXPECT_EQ(LastTopLeft(), std::make_pair(11.0f, 21.0f));
  // Vertex 2 sits one 32-pixel tile width to the right.
  EXPECT_FLOAT_EQ(device->Quads.back().Vertices[2].X, 11.0f + 32);
  engine.ViewX = 5;
  engine.ViewY = -2.5f;
  s->Draw();
  // X is 11 minus the view's 5.
  EXPECT_EQ(LastTopLeft(), std::make_pair(6.0f, 24.0f));  // 21 + 2.5 rounds away from zero
  s->ScreenFixed = true;
  // ScreenFixed ignores the view, so the quad returns to 11, 21.
  s->Draw();
  EXPECT_EQ(LastTopLeft(), std::make_pair(11.0f, 21.0f));
}

struct CullCase {
  int32_t x1, y1, x2, y2;  // DrawArea
  float x, y;
  bool drawn;
};

class SpriteCull : public SpriteDraw, public testing::WithParamInterface<CullCase> {};

// By the cases: a sprite flush against an edge of the area is drawn, one pixel further out is not,
// and a 0,0,0,0 area culls nothing while 0,0,0,1 does.
TEST_P(SpriteCull, SkipsOnlySpritesWhollyOutsideTheDrawArea) {
  const CullCase c = GetParam();
  engine.DrawAreaX1 = c.x1;
  engine.DrawAreaY1 = c.y1;
  engine.DrawAreaX2 = c.x2;
  engine.DrawAreaY2 = c.y2;
  MakeGun(c.x, c.y);
  engine.Draw();
  // The only sprite produces either exactly one quad or none.
  EXPECT_EQ(device->Quads.size(), c.drawn ? 1u : 0u);
}

// The sprite is 32 x 32; touching the area's edge still draws.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteCull,
                         testing::Values(CullCase{0, 0, 565, 600, -32, 0, true},
                                         CullCase{0, 0, 565, 600, -33, 0, false},
                                         CullCase{0, 0, 565, 600, 565, 600, true},
                                         CullCase{0, 0, 565, 600, 566, 0, false},
                                         CullCase{0, 0, 565, 600, 0, 601, false},
                                         CullCase{0, 0, 0, 0, -5000, 9000, true},
                                         CullCase{0, 0, 0, 1, -5000, 0, false}));

TEST_F(SpriteDraw, AnIndexAtOrPastThePatternCountDrawsTheLastPattern) {
  TSprite* s = MakeGun(0, 0);
  // The gun has two patterns, so index 1 is the last one, and 2 and 7 must fall back to it.
  for (int32_t index : {1, 2, 7}) {
    s->SetPatternIndex(index);
    s->Draw();
    // U from 0.5 to 1.0 is the right half of the 64-wide texture, which holds pattern 1.
    EXPECT_FLOAT_EQ(device->Quads.back().Vertices[0].U, 0.5f) << index;
    EXPECT_FLOAT_EQ(device->Quads.back().Vertices[1].U, 1.0f) << index;
  }
}

TEST_F(SpriteDraw, ZeroScaleDrawsAtScaleOne) {
  TSprite* s = MakeGun(100, 50);
  // With the rotation centre in the middle, a real zero scale would shrink the quad to a point, so
  // matching corners show that zero means one.
  s->RotCenterX = s->RotCenterY = 0.5f;
  s->Draw();
  const RecordingDevice::Quad unscaled = device->Quads.back();
  s->ScaleX = 0;
  s->ScaleY = 0;
  s->Draw();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(device->Quads.back().Vertices[i].X, unscaled.Vertices[i].X) << i;
    EXPECT_FLOAT_EQ(device->Quads.back().Vertices[i].Y, unscaled.Vertices[i].Y) << i;
  }
}

// Two drawable sprites at Z 5 and Z 1, plus an invisible one, one without an image and one whose
// image has no texture; only the first two may produce quads.
TEST_F(SpriteDraw, TheDrawPassGoesUpInZAndSkipsWhatCannotBeDrawn) {
  MakeGun(1, 0)->SetZ(5);
  MakeGun(2, 0)->SetZ(1);
  MakeGun(3, 0)->Visible = false;
  engine.Make<TSprite>();  // no image
  // An image whose texture was never made has no renderer: a message, no quad.
  FillTestImage(images.ImageList().Add(), "late", 8, 8, 8, 8);
  engine.Make<TSprite>()->SetImage(images.ImageList().Find("late"));
  engine.Draw();
  ASSERT_EQ(device->Quads.size(), 2u);
  // The Z 1 sprite at X 2 is drawn first, its corner shifted by half a pixel to 1.5; the Z 5
  // sprite at X 1 follows at 0.5.
  EXPECT_FLOAT_EQ(device->Quads[0].Vertices[0].X, 1.5f);
  EXPECT_FLOAT_EQ(device->Quads[1].Vertices[0].X, 0.5f);
}

// Two kinds of sprite whose picture has no texture yet.
struct TNoListShip : TSprite {
  using TSprite::TSprite;
  // Each type gets its own ClassName because the missing-list report is issued once per class
  // name.
  const char* ClassName() const override { return "TNoListShip"; }
};
struct TNoListFort : TSprite {
  using TSprite::TSprite;
  const char* ClassName() const override { return "TNoListFort"; }
};

// Three sprites of two classes share a picture without a texture; over three frames this gives two
// reports, and only the gun is drawn.
TEST_F(SpriteDraw, APictureWithoutItsListIsReportedOncePerClassAndTheRestIsDrawn) {
  FillTestImage(images.ImageList().Add(), "late", 8, 8, 8, 8);
  TImageListItem* late = images.ImageList().Find("late");
  engine.Make<TNoListShip>()->SetImage(late);
  engine.Make<TNoListShip>()->SetImage(late);
  engine.Make<TNoListFort>()->SetImage(late);
  MakeGun(1, 0);
  // The report is read from stderr, which is captured here.
  testing::internal::CaptureStderr();
  for (int frame = 0; frame < 3; ++frame) engine.Draw();
  const std::string said = testing::internal::GetCapturedStderr();
  size_t count = 0;
  for (size_t at = said.find("No TideImageList"); at != std::string::npos; at = said.find("No TideImageList", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << said;
  EXPECT_EQ(device->Quads.size(), 3u);  // the gun, every frame
}

}  // namespace
