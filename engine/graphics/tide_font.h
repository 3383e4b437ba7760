#pragma once
// TTideFont: text in an installed system font, written straight onto the
// screen's device (the side-panel numbers, the high-score table, captions).
// Each font keeps a glyph atlas on the device for drawing and the face itself
// for measuring, so TextWidth always agrees with what TextOut draws.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/tide_screen.h"

namespace platform {
class FontFace;
}

struct TFontStyles {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};

class TTideFont : public TDeviceResourceClient {
 public:
  TTideFont() = default;
  ~TTideFont() override;
  TTideFont(const TTideFont&) = delete;
  TTideFont& operator=(const TTideFont&) = delete;

  TTideScreen* TideScreen() const { return screen_; }
  // Joins the screen's resource notifications (leaves the old screen's).
  void SetTideScreen(TTideScreen* screen);

  const std::string& FontName() const { return fontName_; }
  int32_t FontSize() const { return fontSize_; }
  const TFontStyles& FontStyle() const { return fontStyle_; }

  // The colour TextOut uses; the game also writes the channels directly.
  uint8_t Red = 255, Blue = 255, Green = 255, Alpha = 255;
  uint32_t Color() const { return color_; }

  // Selects a face (size in points) and resets the colour to opaque white.
  bool SetFont(const std::string& name, int32_t size, const TFontStyles& style);
  void SetColor(uint32_t color);

  // Text is Windows-1252; its top-left lands at (x, y), nothing is clipped.
  // Silently draws nothing while there is no font, no device or no open scene.
  void TextOut(int32_t x, int32_t y, std::string_view text);
  void TextOutColor(int32_t x, int32_t y, std::string_view text, uint8_t r, uint8_t g, uint8_t b,
                    uint8_t a);
  // Width in pixels of what TextOut draws for the text; 0 without a font.
  int32_t TextWidth(std::string_view text) const;

  // Builds the face and, when the screen has a device, the glyph atlas.
  void RestoreFont();
  void ReleaseFont();

  Kind ResourceKind() const override { return Font; }
  void ReleaseResources() override { ReleaseFont(); }
  void RestoreResources() override { RestoreFont(); }

  // The face actually used (a stand-in for the name asked for); null without a font.
  const platform::FontFace* Face() const { return face_.get(); }

 private:
  struct AtlasGlyph {
    int X = 0, Y = 0;  // ink position in the atlas
  };
  void BuildAtlas(platform::RenderDevice& device);
  void ReleaseAtlas();
  void DrawBar(platform::RenderDevice& device, float left, float top, float width, float height,
               uint32_t color);

  TTideScreen* screen_ = nullptr;
  std::string fontName_;
  int32_t fontSize_ = 0;
  TFontStyles fontStyle_;
  uint32_t color_ = 0xFFFFFFFF;

  std::unique_ptr<platform::FontFace> face_;
  platform::RenderDevice* atlasDevice_ = nullptr;
  platform::TextureHandle atlas_ = platform::kNoTexture;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::array<AtlasGlyph, 256> atlasGlyphs_{};
  int whiteX_ = 0, whiteY_ = 0;  // a block of solid texels for underline and strike-out bars
};
