#pragma once
// A system font opened at a pixel size and rasterised into coverage bitmaps.
// Text is laid out the way the game's original text output did it: the
// character cell is ascent + descent high, the pen moves by whole-pixel
// advance widths, there is no kerning, and the cell's top-left is the point
// text is placed at. Missing bold or italic faces are synthesised.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool AntiAliased = true;  // false: every pixel is either ink (255) or not (0)
};

// An 8-bit coverage picture, row-major, top row first.
struct GrayCanvas {
  GrayCanvas(int width, int height)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, 0) {}
  int Width, Height;
  std::vector<uint8_t> Pixels;
  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  // Fills the part of the rectangle that lies on the canvas.
  void FillRect(int x, int y, int w, int h, uint8_t value);
  // Puts another canvas here with its top-left at (x, y), clipped to this one.
  void CopyFrom(const GrayCanvas& source, int x, int y);
};

// One character's ink: Coverage is Width x Height, placed at (Left, Top)
// from the top-left of its cell.
struct GlyphBitmap {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Advance = 0;
  std::vector<uint8_t> Coverage;
};

// A rectangle of ink from a cell's top-left, right and bottom exclusive.
struct InkBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

class FontFace {
 public:
  // The face the name resolves to with an em of pixelHeight pixels; nullptr
  // when no face can be opened or the size is not positive.
  static std::unique_ptr<FontFace> Open(const std::string& name, int pixelHeight,
                                        const FontStyle& style);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& FamilyName() const { return family_; }
  const std::string& FilePath() const { return file_; }
  int PixelHeight() const { return pixelHeight_; }
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int CellHeight() const { return ascent_ + descent_; }
  const FontStyle& Style() const { return style_; }

  // Characters are Windows-1252 bytes.
  const GlyphBitmap& Glyph(uint8_t code) const;
  int Advance(uint8_t code) const { return Glyph(code).Advance; }
  int TextWidth(std::string_view text) const;
  // Underline and strike-out bars: rows from the cell top, and thickness.
  int UnderlineTop() const { return underlineTop_; }
  int StrikeOutTop() const { return strikeOutTop_; }
  int LineThickness() const { return lineThickness_; }

  // Ink of one character into the canvas with its cell's top-left at (x, y),
  // clipped to the canvas; coverage is kept where it is higher already.
  // Underline and strike-out bars span the advance. Returns the advance.
  int DrawChar(GrayCanvas& canvas, int x, int y, uint8_t code) const;
  // Everything DrawChar inks for a character, bars included; it may start
  // left of the cell, rise above it and reach past the advance.
  InkBox InkOf(uint8_t code) const;
  void DrawText(GrayCanvas& canvas, int x, int y, std::string_view text) const;

 private:
  struct Impl;
  FontFace() = default;
  GlyphBitmap Render(uint8_t code) const;

  std::unique_ptr<Impl> impl_;
  std::string family_, file_;
  int pixelHeight_ = 0, ascent_ = 0, descent_ = 0;
  int underlineTop_ = 0, strikeOutTop_ = 0, lineThickness_ = 1;
  FontStyle style_;
  bool synthBold_ = false, synthItalic_ = false;
  mutable std::array<std::optional<GlyphBitmap>, 256> glyphs_;
};

}  // namespace platform
