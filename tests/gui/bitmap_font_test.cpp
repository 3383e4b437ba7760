// The bitmap font: glyph tables in both modes, the own texture, text layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/font_face.h"
#include "engine/platform/font_resolve.h"
#include "tests/gui/gui_fixtures.h"

namespace {

// What a vertex colour becomes after the screen's colour (255 in every channel).
uint32_t OnScreen(uint32_t c) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= (((c >> shift) & 0xFF) * 255 >> 8) << shift;
  return out;
}

struct BitmapFontTest : GuiScene {
  void SetUp() override {
    GuiScene::SetUp();
    screen.BeginScene();
  }
  const RecordingDevice::Quad& QuadAt(size_t i) { return device->Quads.at(i); }
};

}  // namespace

TEST_F(BitmapFontTest, SetCharactersFirstOccurrenceWinsAndSpaceFallsBackToGlyphZero) {
  struct Case {
    std::string characters;
    char ch;
    int glyph;
  } const cases[] = {
      {"AAB", 'A', 0}, {"AAB", 'B', 2}, {"AAB", ' ', 0},  {"AAB", 'C', -1},
      {"x y", ' ', 1}, {"", ' ', 0},    {"", 'A', 33},    {"", '~', 94},
  };
  for (const Case& c : cases) {
    font.SetCharacters(c.characters);
    EXPECT_EQ(font.CharIndex(static_cast<uint8_t>(c.ch)), c.glyph) << c.characters << " " << c.ch;
  }
  font.SetCharacters("");
  EXPECT_EQ(font.Characters(), TTideBitmapFont::DefaultCharacters());

  // "B" first stands at place 300, past the 256 glyphs: it has no glyph, and
  // measuring or writing it reads nothing outside the tables.
  font.SetCharacters(std::string(300, 'A') + "B");
  EXPECT_EQ(font.CharIndex('B'), -1);
  EXPECT_EQ(font.TextWidth("B"), 1);
  font.TextOut(0, 0, 0, 1, 1, 0xFFFFFFFF, "B", 0);
  EXPECT_TRUE(device->Quads.empty());
}

TEST_F(BitmapFontTest, WidthAndHeightFollowTheCellsAndNeverReachZero) {
  struct Case {
    std::string text;
    float scale;
    int width;
  } const cases[] = {
      {"", 1.0f, 1},        {"AB", 1.0f, 32},  {"A\x01" "B", 1.0f, 32},  // no glyph: nothing
      {"AB", 1.5f, 48},     {"AB", 0.03125f, 1},                        // 0.5 rounds to 0
      {"A B", 1.0f, 48},
  };
  for (const Case& c : cases) {
    font.ScaleX = c.scale;
    EXPECT_EQ(font.TextWidth(c.text), c.width) << c.text << " at " << c.scale;
  }
  EXPECT_EQ(font.TextHeight(), 16);
  font.ScaleY = 0.01f;
  EXPECT_EQ(font.TextHeight(), 1);
}

TEST_F(BitmapFontTest, ImageListGlyphsAreTheCellsRowByRow) {
  EXPECT_FALSE(font.OwnTexture());
  EXPECT_EQ(font.FontName(), "font");
  EXPECT_EQ(font.CellWidth(), 16);
  EXPECT_EQ(glyphs->TextureWidth, 256);
  const float t = 1.0f / 256;
  struct Case {
    int glyph;
    float u1, v1;
  } const cases[] = {{0, 0, 0}, {11, 16 * t, 16 * t}, {99, 144 * t, 144 * t}, {255, 0, 160 * t}};
  for (const Case& c : cases) {
    const auto& r = font.GlyphRectOf(c.glyph);
    EXPECT_FLOAT_EQ(r.U1, c.u1) << c.glyph;
    EXPECT_FLOAT_EQ(r.V1, c.v1) << c.glyph;
    EXPECT_FLOAT_EQ(r.U2, c.u1 + 16 * t) << c.glyph;
    EXPECT_FLOAT_EQ(r.V2, c.v1 + 16 * t) << c.glyph;
    EXPECT_EQ(font.GlyphSizeOf(c.glyph).Width, 16);
  }
  font.SetTideImageIndex(7);  // past the last picture: tables stay
  EXPECT_EQ(font.CellWidth(), 16);
}

TEST_F(BitmapFontTest, PenSkipsUnknownCharactersAndSpacesDrawNothing) {
  const uint32_t color = MakeColor(200, 100, 50, 255);
  font.Spacing = 3;
  font.TextOut(100, 50, 0, 1, 1, color, "A\x01 B", 0);
  ASSERT_EQ(device->Quads.size(), 2u);
  const auto& a = QuadAt(0).Vertices;
  EXPECT_FLOAT_EQ(a[0].X, 100);
  EXPECT_FLOAT_EQ(a[0].Y, 50);
  EXPECT_FLOAT_EQ(a[2].X, 116.5f);
  EXPECT_FLOAT_EQ(a[2].Y, 66.5f);
  EXPECT_EQ(a[0].Color, OnScreen(color));
  EXPECT_EQ(QuadAt(0).Texture, glyphs->Texture);
  // "A" and the space each move the pen by a cell plus the spacing.
  EXPECT_FLOAT_EQ(QuadAt(1).Vertices[0].X, 100 + 2 * (16 + 3));
}

TEST_F(BitmapFontTest, CentredTextStartsItsSecondLineAtTheUnadjustedX) {
  font.PositionMode = pmCenter;
  font.TextOut(200, 100, 0, 1, 1, 0xFFFFFFFF, "AB\rC", 0);
  ASSERT_EQ(device->Quads.size(), 3u);
  // Four characters, the return included: 200 - Round(4 * 0.5 * 16); 100 - Round(16 * 0.25).
  EXPECT_FLOAT_EQ(QuadAt(0).Vertices[0].X, 168);
  EXPECT_FLOAT_EQ(QuadAt(0).Vertices[0].Y, 96);
  EXPECT_FLOAT_EQ(QuadAt(2).Vertices[0].X, 200);
  EXPECT_FLOAT_EQ(QuadAt(2).Vertices[0].Y, 96 + 16 + 10);
}

TEST_F(BitmapFontTest, ScaleAndRotationActOnTheStringAndCharRotationOnEachGlyph) {
  font.TextOut(100, 50, 0, 2, 2, 0xFFFFFFFF, "AB", -1);
  ASSERT_EQ(device->Quads.size(), 2u);
  EXPECT_FLOAT_EQ(QuadAt(0).Vertices[0].X, 100);  // the origin stays put
  EXPECT_FLOAT_EQ(QuadAt(1).Vertices[0].X, 132);  // the pen moved in unscaled pixels
  EXPECT_FLOAT_EQ(QuadAt(1).Vertices[2].Y, 50 + 2 * 16.5f);

  device->Quads.clear();
  font.CenterX = 8;
  font.CenterY = 8;
  font.TextOut(100, 50, 90, 1, 1, 0xFFFFFFFF, "A", -1);
  EXPECT_NEAR(QuadAt(0).Vertices[0].X, 116, 1e-4);  // turned clockwise about (108, 58)
  EXPECT_NEAR(QuadAt(0).Vertices[0].Y, 50, 1e-4);

  device->Quads.clear();
  font.CenterX = font.CenterY = 0;
  font.CharRotation = 180;
  font.TextOut(100, 50, 0, 1, 1, 0xFFFFFFFF, "A", -1);
  EXPECT_NEAR(QuadAt(0).Vertices[0].X, 116, 1e-4);  // about the glyph's own centre (108, 58)
  EXPECT_NEAR(QuadAt(0).Vertices[0].Y, 66, 1e-4);
}

TEST_F(BitmapFontTest, DrawModeMinusOneKeepsTheScreensBlendMode) {
  screen.SetBlendMode(5);
  font.TextOut(0, 0, 0, 1, 1, 0xFFFFFFFF, "A", -1);
  EXPECT_EQ(screen.BlendModeCache(), 5);
  font.TextOut(0, 0, 0, 1, 1, 0xFFFFFFFF, "A", 1);
  EXPECT_EQ(screen.BlendModeCache(), 1);

  // A font with no glyph picture draws nothing but still takes the mode asked for.
  font.SetTideImageList(nullptr);
  font.SetTideImageIndex(0);
  TTideImageList empty;
  font.SetTideImageList(&empty);
  device->Quads.clear();
  font.TextOut(0, 0, 0, 1, 1, 0xFFFFFFFF, "A", 3);
  EXPECT_TRUE(device->Quads.empty());
  EXPECT_EQ(screen.BlendModeCache(), 3);
  font.SetTideImageList(nullptr);
}

TEST_F(BitmapFontTest, TextureSideFollowsTheSizeAndTheFixedCellRule) {
  struct Case {
    int size, style;
    std::string characters;
    int side;
  } const cases[] = {
      {20, 0, "", 256},
      {21, 0, "", 512},
      {41, 0, "", 1024},
      {10, bfsFixedCells, std::string(95, 'x'), 256},  // Round(sqrt(95 * 2 * 121)) = 152
      {10, bfsFixedCells, "0123456789", 64},            // Round(sqrt(10 * 2 * 121)) = 49
  };
  for (const Case& c : cases) {
    font.BuildFromFont("Arial", c.characters.empty() ? TTideBitmapFont::DefaultCharacters() : c.characters,
                       c.size, c.style);
    EXPECT_EQ(font.TextureWidth(), c.side) << c.size;
    ASSERT_TRUE(device->Textures.count(font.Texture())) << c.size;
    EXPECT_EQ(device->Textures.at(font.Texture()).Width, c.side) << c.size;
    EXPECT_EQ(device->Textures.at(font.Texture()).Height, c.side) << c.size;
  }
  EXPECT_EQ(device->Textures.size(), 2u);  // the picture's and the newest own texture
}

TEST_F(BitmapFontTest, GlyphsAreLaidOutByTheirInkWithTwoPixelGapsAndWrap) {
  const auto face = platform::FontFace::Open("Arial", platform::PointsToPixels(20), {});
  ASSERT_NE(face, nullptr);
  font.BuildFromFont("Arial", "ab", 20, 0);
  EXPECT_TRUE(font.OwnTexture());
  EXPECT_EQ(font.FontName(), "Arial");
  const int wa = face->Advance('a'), wb = face->Advance('b'), h = face->CellHeight();
  EXPECT_EQ(font.CellWidth(), wa);  // the reference cell is "a"
  EXPECT_EQ(font.CellHeight(), h);
  // The advance cell moves the pen; the texture holds the ink.
  EXPECT_EQ(font.GlyphSizeOf('b').Width, wb);
  EXPECT_EQ(font.GlyphSizeOf('b').Height, h);
  const platform::InkBox a = face->InkOf('a'), b = face->InkOf('b');
  const float s = 256.0f;
  EXPECT_FLOAT_EQ(font.GlyphRectOf('a').U1, 0);
  EXPECT_FLOAT_EQ(font.GlyphRectOf('a').U2, a.Width() / s);
  EXPECT_FLOAT_EQ(font.GlyphRectOf('b').U1, (a.Width() + 2) / s);
  EXPECT_FLOAT_EQ(font.GlyphRectOf('b').V2, b.Height() / s);
  EXPECT_FLOAT_EQ(font.GlyphInkOf('b').Left, b.Left - 0.5f);
  EXPECT_FLOAT_EQ(font.GlyphInkOf('b').Bottom, b.Bottom - 0.5f);
  EXPECT_EQ(font.CharIndex('z'), 'z');  // own-texture glyphs are found by code

  // Italic advance cells are one wider and two higher.
  font.BuildFromFont("Arial", "ab", 20, bfsItalic);
  EXPECT_EQ(font.GlyphSizeOf('a').Height, font.CellHeight() + 2);

  // Too wide for the row: the next glyph starts a new one below the tallest ink.
  font.BuildFromFont("Arial", std::string(12, 'W'), 40, 0);
  const auto big = platform::FontFace::Open("Arial", platform::PointsToPixels(40), {});
  const platform::InkBox w = big->InkOf('W');
  ASSERT_GT(12 * (w.Width() + 2), 512);
  EXPECT_FLOAT_EQ(font.GlyphRectOf('W').V1 * 512, float(w.Height() + 2));  // the last W

  // More ink than the usual texture holds: the texture grows rather than
  // losing glyphs.
  font.BuildFromFont("Arial", std::string(250, 'W'), 20, 0);
  EXPECT_GT(font.TextureWidth(), 256);
  EXPECT_EQ(device->Textures.at(font.Texture()).Width, font.TextureWidth());
  EXPECT_LE(font.GlyphRectOf('W').V2, 1.0f);  // the last W is on the texture
}

// What the screen shows of the quads drawn so far, as sixteen levels of
// coverage: each pixel whose centre a quad covers takes the texel under it
// (quads that are not turned, as text is drawn; the device's rules: a vertex
// at X lies on the centre of pixel X, left and top edges belong to the quad).
platform::GrayCanvas Shown(const RecordingDevice& device, int width, int height) {
  platform::GrayCanvas shown(width, height);
  for (const auto& q : device.Quads) {
    const auto& tex = device.Textures.at(q.Texture);
    const auto& tl = q.Vertices[0];
    const auto& br = q.Vertices[2];
    for (int y = 0; y < height; ++y) {
      if (y < tl.Y || y >= br.Y) continue;
      const float v = tl.V + (y - tl.Y) / (br.Y - tl.Y) * (br.V - tl.V);
      for (int x = 0; x < width; ++x) {
        if (x < tl.X || x >= br.X) continue;
        const float u = tl.U + (x - tl.X) / (br.X - tl.X) * (br.U - tl.U);
        const int tx = int(std::floor(u * tex.Width)), ty = int(std::floor(v * tex.Height));
        if (tx < 0 || ty < 0 || tx >= tex.Width || ty >= tex.Height) continue;
        const uint32_t level = (tex.Pixels[size_t(ty) * tex.Width + tx] >> 24) / 17;
        uint8_t& p = shown.Pixels[size_t(y) * width + x];
        p = std::max<uint8_t>(p, uint8_t(level));
      }
    }
  }
  return shown;
}

TEST_F(BitmapFontTest, EveryGlyphShowsTheWholeInkTheFaceRenders) {
  const struct {
    const char* Face;
    int Size, Style;
  } fonts[] = {
      {"Staccato222 BT", 20, 0},  // the brush face of the name entry and the options
      {"Arial", 20, bfsItalic},
      {"Arial", 12, bfsBold | bfsUnderline},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(std::string(f.Face) + " " + std::to_string(f.Size));
    font.BuildFromFont(f.Face, TTideBitmapFont::DefaultCharacters(), f.Size, f.Style);
    platform::FontStyle style;
    style.Bold = (f.Style & bfsBold) != 0;
    style.Italic = (f.Style & bfsItalic) != 0;
    style.Underline = (f.Style & bfsUnderline) != 0;
    const auto face = platform::FontFace::Open(f.Face, platform::PointsToPixels(f.Size), style);
    ASSERT_NE(face, nullptr);
    for (const char c : TTideBitmapFont::DefaultCharacters().substr(1)) {
      device->Quads.clear();
      font.TextOut(40, 40, 0, 1, 1, 0xFFFFFFFF, std::string(1, c), 0);
      const platform::GrayCanvas shown = Shown(*device, 120, 120);
      platform::GrayCanvas ink(120, 120);
      face->DrawChar(ink, 40, 40, static_cast<uint8_t>(c));
      int wrong = 0;
      for (size_t i = 0; i < ink.Pixels.size(); ++i) wrong += shown.Pixels[i] != ink.Pixels[i] >> 4;
      EXPECT_EQ(wrong, 0) << "\"" << c << "\" differs in " << wrong << " pixels";
    }
  }
  // The advances stay: the pen moves by them, whatever the ink does.
  font.BuildFromFont("Staccato222 BT", TTideBitmapFont::DefaultCharacters(), 20, 0);
  const auto brush = platform::FontFace::Open("Staccato222 BT", platform::PointsToPixels(20), {});
  EXPECT_EQ(font.TextWidth("Pilot Hello"), brush->TextWidth("Pilot Hello"));
}

TEST_F(BitmapFontTest, OwnTextureHasSixteenAlphaLevelsOfWhite) {
  font.BuildFromFont("Staccato222 BT", TTideBitmapFont::DefaultCharacters(), 20, 0);
  const auto& texels = device->Textures.at(font.Texture()).Pixels;
  int inked = 0;
  for (const uint32_t t : texels) {
    if (t == 0) continue;
    ++inked;
    EXPECT_EQ(t & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ((t >> 24) % 17, 0u);
  }
  EXPECT_GT(inked, 500);
}

TEST_F(BitmapFontTest, TwoHundredFiftySixCharactersRenderNoGlyph) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  font.BuildFromFont("Arial", all, 12, 0);
  EXPECT_TRUE(font.OwnTexture());
  for (const uint32_t t : device->Textures.at(font.Texture()).Pixels) ASSERT_EQ(t, 0u);
  // Glyphs that were not rendered keep the cells of the picture font before;
  // they now sample the empty texture and show nothing.
  EXPECT_EQ(font.GlyphSizeOf('A').Width, 16);
  device->Quads.clear();
  font.TextOut(0, 0, 0, 1, 1, 0xFFFFFFFF, "ABC", 0);
  for (const auto& q : device->Quads) EXPECT_EQ(q.Texture, font.Texture());
}

TEST_F(BitmapFontTest, AFaceThatCannotBeMadeLeavesAnEmptyTextureAndTheOldMode) {
  font.BuildFromFont("Arial", "abc", 0, 0);
  EXPECT_FALSE(font.OwnTexture());
  EXPECT_EQ(font.FontName(), "Arial");
  EXPECT_EQ(device->Textures.at(font.Texture()).Width, 256);
}

TEST_F(BitmapFontTest, EveryDeviceResetGoesBackToTheImageList) {
  font.BuildFromFont("Staccato222 BT", "", 20, 0);
  EXPECT_TRUE(font.OwnTexture());
  EXPECT_EQ(screen.Reset(), 0);
  EXPECT_FALSE(font.OwnTexture());
  EXPECT_EQ(font.FontName(), "font");
  EXPECT_EQ(device->Textures.size(), 1u);  // the own texture went with the reset
}

TEST(BitmapFontAlone, WithoutAnImageListInitializeBuildsBoldArial) {
  RecordingWindow window;
  TTideScreen screen;
  TTideBitmapFont font;
  font.TextOut(0, 0, 0, 1, 1, 0xFFFFFFFF, "no device", 0);
  screen.SetWindow(&window);
  font.SetTideScreen(&screen);
  screen.Init();
  EXPECT_TRUE(font.OwnTexture());
  EXPECT_EQ(font.FontName(), "Arial");
  const auto bold = platform::FontFace::Open("Arial", platform::PointsToPixels(12), {.Bold = true});
  EXPECT_EQ(font.CellWidth(), bold->Advance('a'));
  EXPECT_EQ(font.Characters(), TTideBitmapFont::DefaultCharacters());
}
