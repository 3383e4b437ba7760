#pragma once
// TTideBitmapFont: text as one textured quad per character. The glyphs are
// either the tiles of an image-list picture (image-list mode) or a texture
// the font renders itself from an installed system font (system-font mode,
// BuildFromFont). The GUI's widgets write their captions and texts with it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/graphics/tide_renderer.h"
#include "engine/graphics/tide_screen.h"

class TImageListItem;
class TTideImageList;

enum TBitmapFontPositionMode { pmTopLeft, pmCenter };

// Style bits of BuildFromFont.
enum TBitmapFontStyle : int32_t {
  bfsBold = 1,
  bfsItalic = 2,
  bfsUnderline = 4,
  bfsStrikeOut = 8,
  bfsPlain = 16,       // no anti-aliasing
  bfsFixedCells = 32,  // every glyph in the cell of "W"
};

class TTideBitmapFont : public TDeviceResourceClient {
 public:
  // The 95 printable characters from space to "~", in code order.
  static const std::string& DefaultCharacters();

  TTideBitmapFont();
  ~TTideBitmapFont() override;
  TTideBitmapFont(const TTideBitmapFont&) = delete;
  TTideBitmapFont& operator=(const TTideBitmapFont&) = delete;

  const std::string& FontName() const { return fontName_; }
  TTideScreen* TideScreen() const { return screen_; }
  // Joins the screen's resource notifications (leaves the old screen's).
  void SetTideScreen(TTideScreen* screen);
  TTideImageList* TideImageList() const { return imageList_; }
  void SetTideImageList(TTideImageList* list);
  int32_t TideImageIndex() const { return imageIndex_; }
  void SetTideImageIndex(int32_t index);
  const std::string& Characters() const { return characters_; }
  void SetCharacters(const std::string& text);

  // Default text colour; widgets copy it when they are made (low byte counts).
  int32_t Red() const { return red_; }
  int32_t Green() const { return green_; }
  int32_t Blue() const { return blue_; }
  int32_t Alpha() const { return alpha_; }
  void SetRed(int32_t v) { red_ = v; }
  void SetGreen(int32_t v) { green_ = v; }
  void SetBlue(int32_t v) { blue_ = v; }
  void SetAlpha(int32_t v) { alpha_ = v; }
  uint32_t PackedColor() const;

  int32_t LineSpace = 10;
  float CenterX = 0.0f, CenterY = 0.0f;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  float Rotation = 0.0f;
  float CharRotation = 0.0f;
  int32_t Spacing = 0;
  TBitmapFontPositionMode PositionMode = pmTopLeft;

  // Device resources: Initialize after the device is made or reset.
  void Initialize();
  void Finalize();
  Kind ResourceKind() const override { return BitmapFont; }
  void ReleaseResources() override { Finalize(); }
  void RestoreResources() override { Initialize(); }

  // Renders the characters of a system font (size in points, style bits
  // above) into the font's own texture and switches to system-font mode.
  void BuildFromFont(const std::string& faceName, const std::string& characters, int32_t size,
                     int32_t style);

  // Text is Windows-1252; a carriage return starts a new line. Colours are
  // packed ARGB for the top-left, top-right, bottom-right and bottom-left
  // corner of every glyph; draw mode -1 keeps the screen's blend mode.
  void TextOut(float x, float y, float angle, float scaleX, float scaleY, uint32_t color,
               std::string_view text, int32_t drawMode);
  void TextOutColors(float x, float y, float angle, float scaleX, float scaleY, uint32_t c1,
                     uint32_t c2, uint32_t c3, uint32_t c4, std::string_view text,
                     int32_t drawMode);
  int32_t TextWidth(std::string_view text) const;
  int32_t TextHeight() const;

  // The glyph tables, for widgets and tests.
  struct GlyphRect {
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0;
  };
  struct GlyphSize {
    int32_t Width = 0, Height = 0;
  };
  // Where a glyph's quad lies about the pen, in pixels. Own-texture glyphs
  // cover their whole ink, which may start left of the pen, rise above the
  // cell or reach past the advance; picture glyphs cover their cell.
  struct GlyphInk {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
  };
  int32_t CellWidth() const { return cellWidth_; }
  int32_t CellHeight() const { return cellHeight_; }
  int32_t TextureWidth() const { return textureWidth_; }
  int32_t TextureHeight() const { return textureHeight_; }
  float TextureScale() const { return textureScale_; }
  bool OwnTexture() const { return ownTexture_; }
  platform::TextureHandle Texture() const { return texture_; }
  int32_t CharIndex(uint8_t code) const { return charIndex_[code]; }
  const GlyphRect& GlyphRectOf(int32_t glyph) const { return glyphRects_[glyph & 255]; }
  const GlyphSize& GlyphSizeOf(int32_t glyph) const { return glyphSizes_[glyph & 255]; }
  const GlyphInk& GlyphInkOf(int32_t glyph) const { return glyphInks_[glyph & 255]; }

 private:
  void ReleaseOwnTexture();
  // The texture glyphs come from now, or none.
  platform::TextureHandle GlyphTexture() const;
  TImageListItem* GlyphImage() const;

  std::string fontName_;
  TTideScreen* screen_ = nullptr;
  TTideImageList* imageList_ = nullptr;
  int32_t imageIndex_ = 0;
  std::string characters_;
  int32_t red_ = 255, green_ = 255, blue_ = 255, alpha_ = 255;

  TTideRenderer renderer_;
  int32_t textureWidth_ = 0, textureHeight_ = 0;
  std::array<GlyphRect, 256> glyphRects_{};
  std::array<GlyphSize, 256> glyphSizes_{};
  std::array<GlyphInk, 256> glyphInks_{};
  float textureScale_ = 1.0f;
  bool ownTexture_ = false;
  platform::TextureHandle texture_ = platform::kNoTexture;
  platform::RenderDevice* textureDevice_ = nullptr;
  std::array<int32_t, 256> charIndex_{};
  int32_t cellWidth_ = 0, cellHeight_ = 0;
};
