// Which pairs touch: rectangles, the PixelCheck / PixelCheckOnly rules, and
// the pixel-exact test's texel mapping, mirroring and scan limits.
#include <gtest/gtest.h>

#include "engine/sprite/pixel_collision.h"
#include "tests/sprite/probe_sprite.h"
#include "tests/sprite/test_images.h"

namespace {

using Lines = std::vector<std::string>;

constexpr uint32_t kSolid = 0xFF804020;

// A picture of w x h texels where only the texels chosen by `solid` are set.
template <class Pred>
std::vector<uint32_t> Texels(int w, int h, Pred solid) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (solid(x, y)) pixels[static_cast<size_t>(y) * w + x] = kSolid;
  return pixels;
}

struct PairCase {
  const char* what;
  TRect a, b;  // Left, Top, Right, Bottom
  bool pixelA, pixelB, onlyA, onlyB;
  Lines expected;
};

class CollisionPair : public testing::TestWithParam<PairCase> {};

// Both sprites carry fully solid 32 x 32 pictures, so a pair sent to the pixel
// test hits at the first scanned texel of the overlap.
TEST_P(CollisionPair, DecidesWhetherAndWhereTheyTouch) {
  const PairCase c = GetParam();
  auto picture = MakeTestImage("solid", 32, 32, 32, 32);
  ProbeLog log;  // outlives the engine, whose sprites write to it
  TTideSprite engine;
  auto make = [&](const char* name, int32_t z, const TRect& r, bool pixel, bool only) {
    TProbe* s = engine.Make<TProbe>(&log, name, z);
    s->SetImage(picture.get());
    s->Box(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    s->PixelCheck = pixel;
    s->PixelCheckOnly = only;
  };
  make("a", 0, c.a, c.pixelA, c.onlyA);
  make("b", 1, c.b, c.pixelB, c.onlyB);
  engine.Collision();
  EXPECT_EQ(log.Lines, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionPair,
    testing::Values(
        PairCase{"edges touching", {0, 0, 10, 10}, {10, 0, 20, 10}, false, false, false, false, {}},
        PairCase{"corner touching", {0, 0, 10, 10}, {10, 10, 20, 20}, false, false, false, false, {}},
        PairCase{"rectangles only", {0, 0, 10, 10}, {9, 3, 19, 13}, false, false, false, false,
                 {"a hits b at 0,0", "b hits a at 0,0"}},
        PairCase{"one-sided PixelCheck uses rectangles", {0, 0, 10, 10}, {9, 3, 19, 13}, true,
                 false, false, false, {"a hits b at 0,0", "b hits a at 0,0"}},
        PairCase{"PixelCheckOnly without both PixelChecks never touches", {0, 0, 10, 10},
                 {2, 2, 12, 12}, true, false, false, true, {}},
        PairCase{"PixelCheckOnly alone never touches", {0, 0, 10, 10}, {2, 2, 12, 12}, false,
                 false, true, false, {}},
        PairCase{"both PixelCheck", {0, 0, 10, 10}, {2, 3, 12, 13}, true, true, false, false,
                 {"a hits b at 2,3", "b hits a at 0,0"}},
        PairCase{"PixelCheckOnly with both PixelChecks", {4, 0, 14, 10}, {0, 3, 10, 13}, true,
                 true, true, false, {"a hits b at 0,3", "b hits a at 4,0"}},
        PairCase{"one pixel wide", {0, 0, 10, 10}, {9, 0, 19, 10}, true, true, false, false, {}},
        PairCase{"one pixel high", {0, 0, 10, 10}, {0, 9, 10, 19}, true, true, false, false, {}},
        PairCase{"two by two scans one texel", {0, 0, 10, 10}, {8, 8, 18, 18}, true, true, false,
                 false, {"a hits b at 8,8", "b hits a at 0,0"}}));

struct MappingCase {
  bool mirrorX, mirrorY;
  int solidColumn, solidRow;  // the only solid column / row of sprite A's picture (-1: all)
  bool hits;
  int hitX, hitY;             // screen position of the hit
};

class TexelMapping : public testing::TestWithParam<MappingCase> {};

// Sprite A: an 8 x 4 picture at (0, 0). Sprite B: a solid 16 x 16 picture at
// (-4, -4) covering A, so only A's texels decide. Unmirrored, screen column x
// reads texel x + 1; mirrored, texel 7 - x. The last column (x = 7) and row
// (y = 3) are never scanned.
TEST_P(TexelMapping, MapsScreenPixelsToTexels) {
  const MappingCase c = GetParam();
  auto pictureA = MakeTestImage("a", 8, 4, 8, 4, Texels(8, 4, [&](int x, int y) {
                                  return (c.solidColumn < 0 || x == c.solidColumn) &&
                                         (c.solidRow < 0 || y == c.solidRow);
                                }));
  auto pictureB = MakeTestImage("b", 16, 16, 16, 16);
  TTideSprite engine;
  TSprite* a = engine.Make<TSprite>();
  a->SetImage(pictureA.get());
  a->MirrorX = c.mirrorX;
  a->MirrorY = c.mirrorY;
  a->PixelCheck = true;
  TSprite* b = engine.Make<TSprite>();
  b->SetImage(pictureB.get());
  b->SetX(-4);
  b->SetY(-4);
  b->PixelCheck = true;
  TRect overlap;
  ASSERT_TRUE(IntersectRect(a->CollisionRect, b->CollisionRect, &overlap));
  TPixelHit hit;
  ASSERT_EQ(PixelCollide(*a, *b, overlap, &hit), c.hits);
  if (!c.hits) return;
  EXPECT_EQ(hit.AX, c.hitX);
  EXPECT_EQ(hit.AY, c.hitY);
  EXPECT_EQ(hit.BX, c.hitX + 4);
  EXPECT_EQ(hit.BY, c.hitY + 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, TexelMapping,
                         testing::Values(MappingCase{false, false, 3, -1, true, 2, 0},
                                         MappingCase{false, false, 0, -1, false, 0, 0},
                                         MappingCase{true, false, 3, -1, true, 4, 0},
                                         MappingCase{true, false, 7, -1, true, 0, 0},
                                         MappingCase{true, false, 0, -1, false, 0, 0},
                                         MappingCase{false, false, -1, 2, true, 0, 1},
                                         MappingCase{false, false, -1, 0, false, 0, 0},
                                         MappingCase{false, true, -1, 1, true, 0, 2},
                                         MappingCase{false, true, -1, 0, false, 0, 0},
                                         MappingCase{true, true, 6, 3, true, 1, 0}));

TEST(PixelTest, ReadsThePatternAndTreatsTexelsOutsideThePictureAsEmpty) {
  // Two 8 x 4 patterns stacked; only the second is solid.
  auto strip = MakeTestImage("strip", 8, 8, 8, 4, Texels(8, 8, [](int, int y) { return y >= 4; }));
  auto solid = MakeTestImage("solid", 16, 16, 16, 16);
  TTideSprite engine;
  TSprite* a = engine.Make<TSprite>();
  a->SetImage(strip.get());
  a->PixelCheck = true;
  TSprite* b = engine.Make<TSprite>();
  b->SetImage(solid.get());
  b->SetX(-4);
  b->SetY(-4);
  b->PixelCheck = true;
  const TRect overlap{0, 0, 8, 4};
  TPixelHit hit;
  EXPECT_FALSE(PixelCollide(*a, *b, overlap, &hit));  // pattern 0 is empty...
  a->SetPatternIndex(0);
  a->PatternTop = 1;  // ...but its last scanned row reads one texel further, into pattern 1
  EXPECT_TRUE(PixelCollide(*a, *b, overlap, &hit));
  EXPECT_EQ(hit.AY, 2);
  a->SetPatternIndex(1);
  EXPECT_TRUE(PixelCollide(*a, *b, overlap, &hit));
  EXPECT_EQ(hit.AY, 0);
  // One past the last pattern points below the picture: nothing to touch.
  a->SetPatternIndex(2);
  EXPECT_EQ(a->PatternTop, 8);
  EXPECT_FALSE(PixelCollide(*a, *b, overlap, &hit));
  // Far out of range in every direction stays safe.
  a->PatternLeft = -100000;
  a->PatternTop = 100000;
  a->MirrorX = true;
  EXPECT_FALSE(PixelCollide(*a, *b, overlap, &hit));
}

TEST(PixelTest, ASpriteTouchesItselfAndNothingWithoutAPicture) {
  auto solid = MakeTestImage("solid", 16, 16, 16, 16);
  TTideSprite engine;
  TSprite* a = engine.Make<TSprite>();
  a->SetImage(solid.get());
  a->PixelCheck = true;
  TSprite* bare = engine.Make<TSprite>();
  bare->PixelCheck = true;
  bare->SetWidth(16);
  bare->SetHeight(16);
  const TRect overlap{0, 0, 10, 10};
  TPixelHit hit;
  EXPECT_TRUE(PixelCollide(*a, *a, overlap, &hit));
  EXPECT_FALSE(PixelCollide(*a, *bare, overlap, &hit));
}

}  // namespace
