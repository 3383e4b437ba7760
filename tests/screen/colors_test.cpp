/*
 * Pins the colour helpers' rounding, their packing and their conversion to platform colour values.
 */
#include <gtest/gtest.h>

#include "engine/graphics/colors.h"

TEST(Colors, RoundToIntRoundsHalvesAwayFromZero) {
  const struct {
    double In;
    int32_t Out;
  } cases[] = {
      {0.0, 0},     {0.5, 1},       {1.5, 2},   {2.5, 3},       {-0.5, -1}, {-2.5, -3},
      {0.49, 0},    {0.49995, 1},   {0.4999, 0}, {-0.49995, -1}, {1.2, 1},   {-1.7, -2},
      {123456.5, 123457},
  };
  // The pairs 0.4999 to 0 and 0.49995 to 1 fix where rounding up begins just below one half.
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.In), c.Out) << c.In;
}

TEST(Colors, PackingAndPlatformColours) {
  // MakeColor takes red, green, blue and alpha, and packs alpha into the top byte.
  EXPECT_EQ(MakeColor(0x12, 0x34, 0x56, 0x78), 0x78123456u);
  EXPECT_EQ(BlackColor(), 0xFF000000u);
  EXPECT_EQ(ColorToD3D(0x00563412), 0xFF123456u);  // 0x00BBGGRR -> opaque 0xFFRRGGBB
  EXPECT_EQ(ColorToD3D(0x00FFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(ColorToD3D(0x01000000), 0x01000000u);  // larger values pass unchanged
  EXPECT_EQ(ColorToD3D(-1), 0xFFFFFFFFu);
  EXPECT_EQ(ColorToARGB(0x00563412, 0x80), 0x80123456u);
  // A system colour (window background, white by default) resolves first.
  EXPECT_EQ(ColorToARGB(int32_t(0xFF000005), 0xFF), 0xFFFFFFFFu);
}
