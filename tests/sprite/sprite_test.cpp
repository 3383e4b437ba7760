// A sprite's own state: defaults, the position and size setters with their
// corner fields and collision rectangle, patterns and colours.
#include <gtest/gtest.h>

#include "engine/sprite/tide_sprite.h"
#include "tests/sprite/test_images.h"

namespace {

TEST(Sprite, StartsWithTheGameDefaults) {
  TTideSprite engine;
  TSprite* s = engine.Make<TSprite>();
  EXPECT_STREQ(s->ClassName(), "TSprite");
  EXPECT_EQ(s->Engine, &engine);
  EXPECT_EQ(s->X2, 10);
  EXPECT_EQ(s->Y2, 0);
  EXPECT_EQ(s->X3, 10);
  EXPECT_EQ(s->Y3, 10);
  EXPECT_EQ(s->X4, 0);
  EXPECT_EQ(s->Y4, 10);
  EXPECT_EQ(s->Width, 10);
  EXPECT_EQ(s->Height, 10);
  EXPECT_EQ(s->CollisionRect.Right, 0);  // the rectangle follows only the setters
  EXPECT_EQ(s->Color1, 0xFFFFFFFFu);
  EXPECT_EQ(s->Alpha, 255);
  EXPECT_EQ(s->ScaleX, 1.0f);
  EXPECT_TRUE(s->Visible);
  EXPECT_FALSE(s->Collisioned || s->PixelCheck || s->PixelCheckOnly || s->Deaded);
  EXPECT_EQ(s->Image, nullptr);
  EXPECT_EQ(engine.Count(), 1);
}

struct PositionCase {
  float value;
  int32_t size;
  float far;          // X2 and X3 (or Y3 and Y4)
  int32_t low, high;  // CollisionRect Left/Right (or Top/Bottom)
  float center;
};

class SpritePosition : public testing::TestWithParam<PositionCase> {};

TEST_P(SpritePosition, SetXAndSetYKeepCornersRectangleAndCentre) {
  const PositionCase c = GetParam();
  TTideSprite engine;
  TSprite* s = engine.Make<TSprite>();
  s->SetWidth(c.size);
  s->SetHeight(c.size);
  s->SetX(c.value);
  s->SetY(c.value);
  EXPECT_EQ(s->X, c.value);
  EXPECT_EQ(s->X2, c.far);
  EXPECT_EQ(s->X3, c.far);
  EXPECT_EQ(s->X4, c.value);
  EXPECT_EQ(s->CollisionRect.Left, c.low);
  EXPECT_EQ(s->CollisionRect.Right, c.high);
  EXPECT_EQ(s->CenterX, c.center);
  EXPECT_EQ(s->Y2, c.value);
  EXPECT_EQ(s->Y3, c.far);
  EXPECT_EQ(s->Y4, c.far);
  EXPECT_EQ(s->CollisionRect.Top, c.low);
  EXPECT_EQ(s->CollisionRect.Bottom, c.high);
  EXPECT_EQ(s->CenterY, c.center);
}

// RoundToInt takes halves away from zero: 2.5 -> 3, -2.5 -> -3.
INSTANTIATE_TEST_SUITE_P(Cases, SpritePosition,
                         testing::Values(PositionCase{2.5f, 10, 12.5f, 3, 13, 7.5f},
                                         PositionCase{-2.5f, 10, 7.5f, -3, 7, 2.5f},
                                         PositionCase{100.25f, 7, 107.25f, 100, 107, 103.75f},
                                         PositionCase{0.0f, 0, 0.0f, 0, 0, 0.0f}));

TEST(Sprite, SetWidthAndHeightMoveOnlyTheRectangleEdge) {
  TTideSprite engine;
  TSprite* s = engine.Make<TSprite>();
  s->SetX(4);
  s->SetY(6);
  s->SetWidth(30);
  s->SetHeight(20);
  EXPECT_EQ(s->CollisionRect.Right, 34);
  EXPECT_EQ(s->CollisionRect.Bottom, 26);
  // Corners and centre wait for the next SetX / SetY.
  EXPECT_EQ(s->X2, 14);
  EXPECT_EQ(s->Y3, 16);
  EXPECT_EQ(s->CenterX, 9);
  s->SetX(4);
  EXPECT_EQ(s->X2, 34);
  EXPECT_EQ(s->CenterX, 19);
}

TEST(Sprite, SetImageTakesTheTileSizeAndRecomputesThePosition) {
  TTideSprite engine;
  auto image = MakeTestImage("ship", 100, 40, 20, 16);
  TSprite* s = engine.Make<TSprite>();
  s->SetX(10.5f);
  s->SetY(-1);
  s->SetImage(image.get());
  EXPECT_EQ(s->Image, image.get());
  EXPECT_EQ(s->Width, 20);
  EXPECT_EQ(s->Height, 16);
  EXPECT_EQ(s->X3, 30.5f);
  EXPECT_EQ(s->Y3, 15);
  EXPECT_EQ(s->CollisionRect.Left, 11);
  EXPECT_EQ(s->CollisionRect.Right, 31);
  EXPECT_EQ(s->CollisionRect.Top, -1);
  EXPECT_EQ(s->CollisionRect.Bottom, 15);
  EXPECT_EQ(s->CenterY, 7);
}

struct PatternCase {
  int32_t value;
  int32_t stored;  // PatternIndex after SetPatternIndex
  int32_t left, top;
  int32_t clamped;  // PatternIndex after GetPatternRect
  TRect rect;
};

class SpritePattern : public testing::TestWithParam<PatternCase> {};

// 100 x 40 picture, 20 x 20 tiles: 5 columns, 2 rows, 10 patterns.
TEST_P(SpritePattern, SetPatternIndexKeepsTheCountAndGetPatternRectClamps) {
  const PatternCase c = GetParam();
  TTideSprite engine;
  auto image = MakeTestImage("bird", 100, 40, 20, 20);
  TSprite* s = engine.Make<TSprite>();
  s->SetImage(image.get());
  s->SetPatternIndex(c.value);
  EXPECT_EQ(s->PatternIndex, c.stored);
  EXPECT_EQ(s->PatternLeft, c.left);
  EXPECT_EQ(s->PatternTop, c.top);
  TRect rect;
  s->GetPatternRect(&rect);
  EXPECT_EQ(s->PatternIndex, c.clamped);
  EXPECT_EQ(rect.Left, c.rect.Left);
  EXPECT_EQ(rect.Top, c.rect.Top);
  EXPECT_EQ(rect.Right, c.rect.Right);
  EXPECT_EQ(rect.Bottom, c.rect.Bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePattern,
    testing::Values(PatternCase{7, 7, 40, 20, 7, {40, 20, 60, 40}},
                    // One past the last pattern is kept (animations test for it).
                    PatternCase{10, 10, 0, 40, 9, {80, 20, 100, 40}},
                    // Further out is stored as the count; the offsets stay those of 15.
                    PatternCase{15, 10, 0, 60, 9, {80, 20, 100, 40}},
                    // No lower clamp when setting; the rectangle starts at 0.
                    PatternCase{-1, -1, -20, 0, 0, {0, 0, 20, 20}}));

TEST(Sprite, PatternsOfAnImageWithoutWholeTilesDoNotDivideByZero) {
  TTideSprite engine;
  auto image = MakeTestImage("sliver", 10, 10, 20, 20);  // tile wider than the picture
  TSprite* s = engine.Make<TSprite>();
  s->SetImage(image.get());
  s->SetPatternIndex(3);
  EXPECT_EQ(s->PatternIndex, 0);
  EXPECT_EQ(s->PatternLeft, 0);
  TRect rect;
  s->GetPatternRect(&rect);
  EXPECT_EQ(rect.Right, 0);
}

TEST(Sprite, ColourComponentsRebuildAllCornersFromTheirLowBytes) {
  TTideSprite engine;
  TSprite* s = engine.Make<TSprite>();
  s->Color3 = 0x12345678;
  s->SetRed(300);
  EXPECT_EQ(s->Red, 300);
  for (uint32_t c : {s->Color1, s->Color2, s->Color3, s->Color4}) EXPECT_EQ(c, 0xFF2CFFFFu);
  s->SetAlpha(0);
  s->SetBlue(-1);
  EXPECT_EQ(s->Color4, 0x002CFFFFu);
}

TEST(Sprite, AssignCopiesLookAndStateButKeepsTheStoredCornerColours) {
  TTideSprite engine;
  auto image = MakeTestImage("fort", 64, 32, 32, 32);
  TSprite* source = engine.Make<TSprite>();
  source->SetName("fort1");
  source->SetImage(image.get());
  source->SetX(12.5f);
  source->SetZ(40);
  source->SetRed(10);
  source->Color2 = 0x80112233;
  source->SetPatternIndex(1);
  source->MirrorX = true;
  source->Collisioned = true;
  source->ScaleY = 2;
  TSprite* copy = engine.Make<TSprite>();
  copy->Assign(*source);
  EXPECT_EQ(copy->Name, "fort1");
  EXPECT_EQ(copy->Color1, 0xFF0AFFFFu);
  EXPECT_EQ(copy->Color2, 0x80112233u);
  EXPECT_EQ(copy->PatternIndex, 1);
  EXPECT_EQ(copy->PatternLeft, 0);  // the pattern is set before the image is

  EXPECT_EQ(copy->Width, 32);
  EXPECT_EQ(copy->CollisionRect.Left, 13);
  EXPECT_EQ(copy->CollisionRect.Right, 45);
  EXPECT_TRUE(copy->MirrorX && copy->Collisioned);
  EXPECT_EQ(copy->ScaleY, 2);
  // SetZ re-sorted the copy: it now lies before its source (same Z, newer).
  EXPECT_EQ(engine.Items(0), copy);
  EXPECT_EQ(engine.Items(1), source);
}

}  // namespace
