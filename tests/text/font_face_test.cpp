// Face resolution and rasterisation of system fonts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/font_face.h"
#include "engine/platform/font_resolve.h"

using namespace platform;

// Each game face name must resolve to the listed family and file. A missing file is reported as a
// failure and its case skipped, so the other cases are still checked.
TEST(FontResolve, GameFacesResolveToTheirStandIns) {
  struct Case {
    const char* asked;
    const char* family;
    const char* file;  // the face's Debian package installs this file
  } const cases[] = {
      {"Staccato222 BT", "Kaushan Script", "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf"},
      {"Friday13", "Blankenburg_UNZ1A", "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf"},
      {"verdana", "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Arial", "Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
  };
  for (const Case& c : cases) {
    if (!std::filesystem::exists(c.file)) {
      ADD_FAILURE() << c.file << " is missing: run scripts/install-deps";
      continue;
    }
    const ResolvedFont font = ResolveFont(c.asked, false, false);
    EXPECT_EQ(font.Family, c.family) << c.asked;
    EXPECT_EQ(font.File, c.file) << c.asked;
  }
}

// Bold Arial must pick the bold file. An unknown name must still resolve to some file rather than
// an empty path.
TEST(FontResolve, BoldArialFindsTheBoldFaceAndUnknownNamesStillMatch) {
  const ResolvedFont bold = ResolveFont("Arial", true, false);
  EXPECT_EQ(bold.Family, "Liberation Sans");
  EXPECT_EQ(bold.File, "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf");
  const ResolvedFont unknown = ResolveFont("No Such Face 12345", false, false);
  EXPECT_FALSE(unknown.File.empty());
}

// Pixels are points × 96 / 72 rounded to nearest: 10 pt gives 13.33, so 13; 20 pt gives 26.67, so
// 27. MulDiv(-20, 96, 72) is -26.67, which rounds to -27.
TEST(FontResolve, PointsBecomePixelsAtNinetySixDotsPerInch) {
  EXPECT_EQ(PointsToPixels(10), 13);
  EXPECT_EQ(PointsToPixels(12), 16);
  EXPECT_EQ(PointsToPixels(20), 27);
  EXPECT_EQ(PointsToPixels(35), 47);
  EXPECT_EQ(MulDiv(-20, 96, 72), -27);
  EXPECT_EQ(MulDiv(3, 1, 2), 2);  // halves away from zero
}

// TextWidth must equal the plain sum of advances, so any kerning or extra spacing would fail it;
// the empty string must measure 0.
TEST(FontFace, WidthIsTheSumOfAdvancesAndInkStaysInsideIt) {
  auto face = FontFace::Open("Arial", 16, FontStyle{});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->FamilyName(), "Liberation Sans");
  EXPECT_EQ(face->TextWidth("Level 1"), face->Advance('L') + face->Advance('e') + face->Advance('v') +
                                            face->Advance('e') + face->Advance('l') +
                                            face->Advance(' ') + face->Advance('1'));
  EXPECT_EQ(face->TextWidth(""), 0);
  EXPECT_GT(face->CellHeight(), 16);  // the cell is taller than the em

  GrayCanvas canvas(64, 32);
  face->DrawText(canvas, 2, 3, "HH");
  // The bounds start outside the canvas, so the first inked texel sets each one.
  int minX = 64, maxX = -1, minY = 32, maxY = -1;
  for (int y = 0; y < canvas.Height; ++y) {
    for (int x = 0; x < canvas.Width; ++x) {
      if (canvas.At(x, y) > 0) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  }
  // With the text drawn at (2, 3), every inked texel must lie right of and below that origin,
  // within the width of "HH" and above the origin plus Ascent.
  EXPECT_GE(minX, 2);
  EXPECT_LT(maxX, 2 + face->TextWidth("HH"));
  EXPECT_GE(minY, 3);
  EXPECT_LT(maxY, 3 + face->Ascent());  // capitals sit on the baseline
}

TEST(FontFace, PlainRenderingHasNoGreyAndSynthesisedBoldIsWider) {
  FontStyle plain;
  plain.AntiAliased = false;
  auto face = FontFace::Open("verdana", 20, plain);
  ASSERT_NE(face, nullptr);
  // With anti-aliasing off, every coverage value must be exactly 0 or 255.
  for (const uint8_t value : face->Glyph('a').Coverage) EXPECT_TRUE(value == 0 || value == 255);

  FontStyle bold;
  bold.Bold = true;
  auto script = FontFace::Open("Staccato222 BT", 20, FontStyle{});
  auto boldScript = FontFace::Open("Staccato222 BT", 20, bold);  // the face has no bold cut
  ASSERT_NE(script, nullptr);
  ASSERT_NE(boldScript, nullptr);
  // Synthesised bold must widen the advance by exactly one pixel.
  EXPECT_EQ(boldScript->Advance('a'), script->Advance('a') + 1);
}

TEST(FontFace, UnderlineDrawsABarAcrossTheAdvanceAndBadSizesOpenNothing) {
  FontStyle underline;
  underline.Underline = true;
  auto face = FontFace::Open("Arial", 16, underline);
  ASSERT_NE(face, nullptr);
  GrayCanvas canvas(32, 32);
  // A space has no ink, so only the underline bar is drawn. Columns 0 and advance − 1 on
  // UnderlineTop must be full, and the column just past the advance must be empty.
  const int advance = face->DrawChar(canvas, 0, 0, ' ');
  ASSERT_GT(advance, 0);
  EXPECT_EQ(canvas.At(0, face->UnderlineTop()), 255);
  EXPECT_EQ(canvas.At(advance - 1, face->UnderlineTop()), 255);
  EXPECT_EQ(canvas.At(advance, face->UnderlineTop()), 0);

  // A size of zero or a negative size opens no face.
  EXPECT_EQ(FontFace::Open("Arial", 0, FontStyle{}), nullptr);
  EXPECT_EQ(FontFace::Open("Arial", -5, FontStyle{}), nullptr);
}

