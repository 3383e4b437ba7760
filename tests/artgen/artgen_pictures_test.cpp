// The drawn pictures keep the rules the game relies on: sizes, clean
// transparency, solid hit areas where things must collide, open passages
// where shots must pass, menu lettering that keeps inside its frame, and the
// same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/png_codec.h"
#include "tools/artgen/menu_layout.h"
#include "tools/artgen/picture.h"
#include "tools/artgen/picture_table.h"
#include "tools/artgen/png_encode.h"

// Drawing text loads fontconfig, which keeps its configuration until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace artgen {
namespace {

// A view of one pattern cell inside a picture sheet. It holds references to the sheet and its
// table row, so it reads texels in place.
struct Tile {
  const Image& Sheet;
  const PictureSize& Size;
  int Pattern;
  // Pattern k sits at column k % cols and row k / cols. For example, with 4 columns, pattern 6
  // maps tile texel (x, y) to sheet texel (2·TileWidth + x, TileHeight + y).
  uint8_t Alpha(int x, int y) const {
    const int cols = Columns(Size);
    return Sheet.Alpha((Pattern % cols) * Size.TileWidth + x, (Pattern / cols) * Size.TileHeight + y);
  }
  bool Solid(int x, int y) const { return Alpha(x, y) > 0; }
  // Counts texels with nonzero alpha over the whole tile.
  int SolidCount() const {
    int n = 0;
    for (int y = 0; y < Size.TileHeight; ++y)
      for (int x = 0; x < Size.TileWidth; ++x) n += Solid(x, y);
    return n;
  }
};

Tile TileOf(const std::string& name, int pattern) {
  return {Picture(name), *FindPictureSize(name), pattern};
}

// Looks for a solid texel in the (2·radius+1)² square centred on (cx, cy), skipping any part that
// falls outside the tile. A radius of 2 searches a 5×5 square.
bool SolidNear(const Tile& t, int cx, int cy, int radius) {
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if (x >= 0 && y >= 0 && x < t.Size.TileWidth && y < t.Size.TileHeight && t.Solid(x, y))
        return true;
  return false;
}

TEST(PictureTable, ListsEveryPictureOnceWithWholeTiles) {
  const auto& sizes = PictureSizes();
  // The table must hold exactly 100 pictures, with font first.
  ASSERT_EQ(sizes.size(), 100u);
  EXPECT_STREQ(sizes[0].Name, "font");
  std::set<std::string> names;
  for (const PictureSize& p : sizes) {
    SCOPED_TRACE(p.Name);
    EXPECT_TRUE(names.insert(p.Name).second) << "duplicate";
    ASSERT_GT(p.TileWidth, 0);
    ASSERT_GT(p.TileHeight, 0);
    // Each sheet must divide into whole tiles, and its column count times its row count must equal
    // Patterns, so there are no empty or missing cells.
    EXPECT_EQ(p.Width % p.TileWidth, 0);
    EXPECT_EQ(p.Height % p.TileHeight, 0);
    EXPECT_EQ(Columns(p) * (p.Height / p.TileHeight), p.Patterns) << "sheet holds exactly the patterns";
  }
}

TEST(Pictures, AreDrawnAtTheirSizeWithCleanTransparencyAndBorders) {
  for (const PictureSize& p : PictureSizes()) {
    SCOPED_TRACE(p.Name);
    const Image& img = Picture(p.Name);
    ASSERT_EQ(img.Width, p.Width);
    ASSERT_EQ(img.Height, p.Height);
    int solid = 0;
    for (size_t i = 0; i < img.Rgba.size(); i += 4) {
      if (img.Rgba[i + 3] == 0) {
        // a transparent texel with colour bits left would count as solid
        ASSERT_EQ(img.Rgba[i] | img.Rgba[i + 1] | img.Rgba[i + 2], 0);
      } else {
        ++solid;
      }
    }
    EXPECT_GT(solid, 0) << "every picture shows something";
    // Pictures that IsOpaquePicture names must have every texel nonzero in alpha.
    if (IsOpaquePicture(p.Name)) {
      EXPECT_EQ(solid, img.Width * img.Height);
    }
    const std::string name = p.Name;
    // Every multi-pattern sheet except font and minimap must leave each tile's outermost row and
    // column fully transparent.
    if (p.Patterns > 1 && name != "font" && name != "minimap") {
      for (int k = 0; k < p.Patterns; ++k) {
        const Tile t{img, p, k};
        for (int x = 0; x < p.TileWidth; ++x)
          ASSERT_FALSE(t.Solid(x, 0) || t.Solid(x, p.TileHeight - 1)) << "pattern " << k;
        for (int y = 0; y < p.TileHeight; ++y)
          ASSERT_FALSE(t.Solid(0, y) || t.Solid(p.TileWidth - 1, y)) << "pattern " << k;
      }
    }
  }
}

// Checks four pictures of different kinds. Each is encoded, compared with a fresh render's
// encoding, and decoded back with the game's own decoder.
TEST(Pictures, EncodeToStraightAlphaPngsTheGameDecodesBack) {
  for (const char* name : {"player", "bomb", "scr_hiscr", "font"}) {
    SCOPED_TRACE(name);
    const Image& img = Picture(name);
    const std::vector<uint8_t> png = EncodePng(img);
    // Encoding a new RenderPicture of the same size must give identical bytes.
    EXPECT_EQ(png, EncodePng(RenderPicture(*FindPictureSize(name)))) << "same bytes every run";
    oil::DecodedPicture decoded;
    std::string error;
    ASSERT_TRUE(oil::DecodePng(png.data(), png.size(), &decoded, &error)) << error;
    ASSERT_EQ(decoded.Width, img.Width);
    for (int y = 0; y < img.Height; ++y)
      for (int x = 0; x < img.Width; ++x) {
        const uint8_t* p = img.At(x, y);
        // The decoder returns packed ARGB, with alpha in the top byte followed by R, G and B. For
        // example, the texel (10, 20, 30, 255) must decode to 0xFF0A141E.
        const uint32_t argb = (uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
        ASSERT_EQ(decoded.At(x, y), argb) << x << "," << y;
      }
  }
}

TEST(Pictures, InvisibleHitAreasAreSolidWhereTheyCollide) {
  const Tile wall = TileOf("lastwall", 0);
  // Every texel of the tile must be solid: 1500 × 16 = 24000.
  EXPECT_EQ(wall.SolidCount(), 1500 * 16);
  const Tile disc = TileOf("islandround", 0);
  // The disc must be solid at its centre and near its edge midpoints, and empty in opposite
  // corners.
  EXPECT_TRUE(disc.Solid(70, 70));
  EXPECT_TRUE(disc.Solid(70, 2));
  EXPECT_TRUE(disc.Solid(2, 70));
  EXPECT_FALSE(disc.Solid(0, 0));
  EXPECT_FALSE(disc.Solid(139, 139));
  // The solid count must lie within 300 of π·70², about 15394.
  EXPECT_NEAR(disc.SolidCount(), M_PI * 70 * 70, 300);
}

TEST(Pictures, MineKeepsOneSilhouetteInAllPatterns) {
  const Tile first = TileOf("bomb", 0);
  // Patterns 1 to 7 must match pattern 0 texel for texel over the 48×48 tile, and the centre must
  // be solid.
  for (int k = 1; k < 8; ++k) {
    const Tile t = TileOf("bomb", k);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) ASSERT_EQ(first.Solid(x, y), t.Solid(x, y)) << k << " " << x << "," << y;
  }
  EXPECT_TRUE(first.Solid(24, 24));
}

TEST(Pictures, DamageStagesStaySolid) {
  // pieces that take hits keep solid texels to the last stage, so the next
  // hit still registers
  for (const char* name : {"forthouse", "zaborleft", "zaborright", "zaborup", "zabordown",
                           "megafortleftside1", "megafortrightside4", "megafortgunleft",
                           "fortminigun", "money"}) {
    const PictureSize& p = *FindPictureSize(name);
    for (int k = 0; k < p.Patterns; ++k)
      EXPECT_GT(TileOf(name, k).SolidCount(), 30) << name << " pattern " << k;
  }
}

TEST(Pictures, SpinningCoinIsNeverThinnerThanSixPixels) {
  for (int k = 0; k < 6; ++k) {
    const Tile t = TileOf("money", k);
    int widest = 0;
    // For each of the six coin patterns, the row with the most solid texels must reach at least 6.
    for (int y = 0; y < 32; ++y) {
      int row = 0;
      for (int x = 0; x < 32; ++x) row += t.Solid(x, y);
      widest = std::max(widest, row);
    }
    EXPECT_GE(widest, 6) << "pattern " << k;
  }
}

using Rgba = std::array<double, 4>;  // straight colour 0-255, alpha 0-1

// A picture's texel as the game samples it at pixel (x, y) of the picture's
// place: its quad runs from half a pixel before the first texel to the end of
// the last, and the texture (straight alpha) is filtered linearly.
Rgba Shown(const Image& img, int x, int y) {
  // Maps the pixel centre onto a texture stretched over W + 0.5 pixels. For W = 4, pixel 0 gives u
  // ≈ −0.056, which clamps to texel 0, and pixel 3 gives u ≈ 2.611, which blends texels 2 and 3.
  const double u = (x + 0.5) * img.Width / (img.Width + 0.5) - 0.5;
  const double v = (y + 0.5) * img.Height / (img.Height + 0.5) - 0.5;
  const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
  const double fu = u - u0, fv = v - v0;
  Rgba out{};
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      // Clamping repeats edge texels, so samples just outside the image take the nearest edge
      // colour.
      const int tx = std::clamp(u0 + dx, 0, img.Width - 1), ty = std::clamp(v0 + dy, 0, img.Height - 1);
      // Bilinear weight of the corner (dx, dy). The four weights always sum to 1.
      const double w = (dx ? fu : 1 - fu) * (dy ? fv : 1 - fv);
      const uint8_t* p = img.At(tx, ty);
      for (int c = 0; c < 3; ++c) out[c] += w * p[c];
      // Colour is blended straight, without premultiplying, and alpha is scaled to 0–1.
      out[3] += w * p[3] / 255.0;
    }
  return out;
}

// Composites top over an opaque under layer. Under's alpha is ignored and the result is always
// opaque.
Rgba Over(const Rgba& top, const Rgba& under) {
  Rgba out{};
  for (int c = 0; c < 3; ++c) out[c] = top[3] * top[c] + (1 - top[3]) * under[c];
  out[3] = 1;
  return out;
}

TEST(Pictures, HighScoreFrameHasAFullyTransparentWindow) {
  const Tile t = TileOf("scr_hiscr", 0);
  // The 360×180 window must have zero alpha in every texel.
  for (int y = 94; y < 274; ++y)
    for (int x = 50; x < 410; ++x) ASSERT_EQ(t.Alpha(x, y), 0) << x << "," << y;
  // the place and score columns are written on the frame beside it
  EXPECT_EQ(t.Alpha(40, 180), 255);
  EXPECT_EQ(t.Alpha(420, 180), 255);
  // The rows run across the window's edges, so the frame must meet the
  // window without a seam as the game shows it: over the background, drawn
  // half a pixel larger than its texels and filtered linearly.
  const Image& back = Picture("mainback");
  // Scans a band 10 pixels wider than the window on every side, so the window's edges are covered.
  for (int y = 84; y < 284; ++y)
    for (int x = 40; x < 420; ++x) {
      // The frame is composited over the background sampled at an offset of (260, 190). Each
      // colour channel must stay within 2 of the bare background.
      const Rgba seen = Over(Shown(t.Sheet, x, y), Shown(back, x + 260, y + 190));
      const Rgba plain = Shown(back, x + 260, y + 190);
      for (int c = 0; c < 3; ++c)
        ASSERT_NEAR(seen[c], plain[c], 2.0) << "seam at " << x << "," << y;
    }
}

std::string Show(const Box& b) {
  std::ostringstream out;
  out << "[" << b.X0 << "-" << b.X1 << " x " << b.Y0 << "-" << b.Y1 << "]";
  return out.str();
}

TEST(MenuPictures, LetteringStaysInsideItsFrameAndClearOfAllElse) {
  const std::vector<std::string> names = MenuLayoutNames();
  for (const char* name : {"mainback", "scr_help", "scr_help2", "scr_help3", "scr_help4", "scr_opt",
                           "scr_hiscr", "scr_clearhiscr", "scr_ExitTheGame", "scr_exitgame",
                           "scr_gameover", "scr_youlose", "scr_send", "scr_levcompl",
                           "scr_stagecompl", "worldmap"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is laid out";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const MenuLayout& l = *FindMenuLayout(name);
    const PictureSize& p = *FindPictureSize(name);
    // The layout's inner frame must lie within the picture's bounds.
    ASSERT_TRUE(l.Inner.Inside(Box{0, 0, double(p.Width), double(p.Height)}));
    EXPECT_FALSE(l.Texts.empty());
    // every line and every small picture, each with its box
    std::vector<std::pair<std::string, Box>> items;
    for (const LaidText& t : l.Texts) items.push_back({"\"" + t.Text + "\"", t.Ink});
    for (const LaidPicture& pic : l.Pictures) items.push_back({"picture " + pic.Name, pic.Area});
    // Each pair of items is checked once, by comparing item i only with later items.
    for (size_t i = 0; i < items.size(); ++i) {
      const auto& [what, box] = items[i];
      EXPECT_GT(box.X1 - box.X0, 0) << what;
      EXPECT_TRUE(box.Inside(l.Inner)) << what << " " << Show(box) << " runs over the frame "
                                       << Show(l.Inner);
      for (size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(box.Overlaps(items[j].second)) << what << " " << Show(box) << " overlaps "
                                                    << items[j].first << " " << Show(items[j].second);
      // No item may overlap any of the layout's Plain areas.
      for (const KeptPlain& k : l.Plain)
        EXPECT_FALSE(box.Overlaps(k.Area))
            << what << " " << Show(box) << " covers the " << k.What << " " << Show(k.Area);
    }
  }
}

TEST(Pictures, SplashLogoKeepsEverythingInsideItsPicture) {
  // Nothing is cut by the picture's edge: its outermost texels are empty.
  const Tile logo = TileOf("logo", 0);
  const int w = logo.Size.TileWidth, h = logo.Size.TileHeight;
  for (int x = 0; x < w; ++x) {
    ASSERT_EQ(logo.Alpha(x, 0), 0) << x << ",0";
    ASSERT_EQ(logo.Alpha(x, h - 1), 0) << x << "," << h - 1;
  }
  for (int y = 0; y < h; ++y) {
    ASSERT_EQ(logo.Alpha(0, y), 0) << "0," << y;
    ASSERT_EQ(logo.Alpha(w - 1, y), 0) << w - 1 << "," << y;
  }
}

TEST(Pictures, WorldMapIsletsKeepInsideTheChartFrame) {
  const MenuLayout& map = *FindMenuLayout("worldmap");
  int islets = 0;
  for (const KeptPlain& k : map.Plain) {
    // rfind(…, 0) == 0 is a prefix test, so only Plain entries whose names start with "islet"
    // count. There must be exactly 12.
    if (k.What.rfind("islet", 0) != 0) continue;
    ++islets;
    EXPECT_TRUE(k.Area.Inside(map.Inner)) << k.What << " " << Show(k.Area) << " crosses the frame "
                                          << Show(map.Inner);
  }
  EXPECT_EQ(islets, 12);
  // The inner frame line is drawn whole, all round.
  const Image& img = Picture("worldmap");
  // A texel counts as dark when its red channel is below 120. The loops trace the rectangle from
  // (20, 20) to (779, 579).
  const auto dark = [&](int x, int y) { return img.At(x, y)[0] < 120; };
  for (int x = 20; x < 780; ++x) {
    ASSERT_TRUE(dark(x, 20)) << x << " at the top";
    ASSERT_TRUE(dark(x, 579)) << x << " at the bottom";
  }
  for (int y = 20; y < 580; ++y) {
    ASSERT_TRUE(dark(20, y)) << y << " on the left";
    ASSERT_TRUE(dark(779, y)) << y << " on the right";
  }
}

TEST(Pictures, FortressPassageStaysOpenWater) {
  const struct {
    const char* Left;
    const char* Right;
    // Passage is the clear width in pixels for each left/right pair.
    int Passage;
  } halves[] = {{"megafortleftside1", "megafortrightside1", 37},
                {"megafortleftside2", "megafortrightside2", 42},
                {"megafortleftside3", "megafortrightside3", 32},
                {"megafortleftside4", "megafortrightside4", 37}};
  for (const auto& h : halves) {
    const PictureSize& p = *FindPictureSize(h.Left);
    for (int k = 0; k < 6; ++k) {
      const Tile left = TileOf(h.Left, k), right = TileOf(h.Right, k);
      for (int y = 0; y < 115; ++y)
        for (int x = 0; x < h.Passage; ++x) {
          // Columns are counted from the left half's right edge and the right half's left edge. In
          // all six patterns, the first Passage columns of the top 115 rows must be empty.
          ASSERT_FALSE(left.Solid(p.TileWidth - 1 - x, y)) << h.Left << " " << k;
          ASSERT_FALSE(right.Solid(x, y)) << h.Right << " " << k;
        }
      // the wall body is solid where shots count
      EXPECT_TRUE(left.Solid(120, 150)) << h.Left << " " << k;
      EXPECT_TRUE(right.Solid(p.TileWidth - 120, 150)) << h.Right << " " << k;
    }
  }
}

TEST(Pictures, OpenGatesLeaveThePassageClear) {
  // Pattern 3 is tested as open and pattern 0 as shut. The span x = 20–159 must be clear when open
  // and solid along y = 25 when shut.
  const Tile open = TileOf("gates1", 3), shut = TileOf("gates1", 0);
  for (int y = 0; y < 80; ++y)
    for (int x = 20; x < 160; ++x) ASSERT_FALSE(open.Solid(x, y)) << x << "," << y;
  for (int x = 20; x < 160; x += 10) EXPECT_TRUE(shut.Solid(x, 25)) << x;
  EXPECT_TRUE(open.Solid(10, 40));
  EXPECT_TRUE(open.Solid(170, 40));
}

TEST(Pictures, GunsAreDrawnWhereTheBallsLeave) {
  const struct {
    const char* Ship;
    int X, Y;
  } muzzles[] = {{"player", 32, 27},     {"player", 68, 27},     {"enemyship1", 91, 121},
                 {"enemyship1", 41, 121}, {"enemyship2", 76, 103}, {"enemyship2", 66, 119},
                 {"enemyship2", 41, 119}, {"enemyship2", 29, 103}, {"enemyship3", 74, 147},
                 {"enemyship3", 36, 147}, {"fortpushki", 38, 10},  {"fortminigun", 12, 38}};
  for (const auto& m : muzzles)
    EXPECT_TRUE(SolidNear(TileOf(m.Ship, 0), m.X, m.Y, 2)) << m.Ship << " " << m.X << "," << m.Y;
}

TEST(Pictures, HealthBarIsUniformAlongItsLength) {
  const Image& bar = Picture("blood");
  // Every column must equal column 0 in the same row, in all four channels.
  for (int y = 0; y < bar.Height; ++y)
    for (int x = 1; x < bar.Width; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(bar.At(x, y)[c], bar.At(0, y)[c]) << x << "," << y;
}

TEST(Pictures, SeaJoinsTopToBottom) {
  const Image& sea = Picture("more");
  double diff = 0;
  for (int x = 0; x < sea.Width; ++x)
    for (int c = 0; c < 3; ++c)
      diff += std::abs(int(sea.At(x, 0)[c]) - int(sea.At(x, sea.Height - 1)[c]));
  // neighbouring rows inside the picture differ about as much as the seam
  double inside = 0;
  for (int x = 0; x < sea.Width; ++x)
    for (int c = 0; c < 3; ++c) inside += std::abs(int(sea.At(x, 300)[c]) - int(sea.At(x, 301)[c]));
  // The top-to-bottom difference must stay below 2.5 times the difference between rows 300 and
  // 301, plus one per column. The extra term keeps the test from failing when the interior is
  // almost flat.
  EXPECT_LT(diff, inside * 2.5 + sea.Width);
}

}  // namespace
}  // namespace artgen
