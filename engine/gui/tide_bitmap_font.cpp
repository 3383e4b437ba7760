#include "engine/gui/tide_bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/colors.h"
#include "engine/platform/font_face.h"
#include "engine/platform/font_resolve.h"

namespace {
// The game's Round: halves to even.
int32_t Round(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// Gap between glyphs on the own texture, so filtering never mixes neighbours.
constexpr int kGlyphGap = 2;
// Dots per inch the point sizes are measured in.
constexpr int kDotsPerInch = 96;
// The own texture grows up to this side when the glyphs do not fit the usual one.
constexpr int kLargestOwnTexture = 4096;
}  // namespace

const std::string& TTideBitmapFont::DefaultCharacters() {
  static const std::string characters = [] {
    std::string s;
    for (int c = 32; c <= 126; ++c) s += static_cast<char>(c);
    return s;
  }();
  return characters;
}

TTideBitmapFont::TTideBitmapFont() { charIndex_.fill(-1); }

TTideBitmapFont::~TTideBitmapFont() {
  ReleaseOwnTexture();
  if (screen_) screen_->RemoveResourceClient(this);
}

void TTideBitmapFont::SetTideScreen(TTideScreen* screen) {
  if (screen == screen_) return;
  ReleaseOwnTexture();
  if (screen_) screen_->RemoveResourceClient(this);
  screen_ = screen;
  if (screen_) screen_->AddResourceClient(this);
}

uint32_t TTideBitmapFont::PackedColor() const {
  return MakeColor(static_cast<uint8_t>(red_), static_cast<uint8_t>(green_),
                   static_cast<uint8_t>(blue_), static_cast<uint8_t>(alpha_));
}

void TTideBitmapFont::ReleaseOwnTexture() {
  // The texture lives on the device that made it; a device that is gone took it along.
  if (texture_ != platform::kNoTexture && screen_ && screen_->Device() == textureDevice_) {
    textureDevice_->DestroyTexture(texture_);
  }
  texture_ = platform::kNoTexture;
  textureDevice_ = nullptr;
}

void TTideBitmapFont::Initialize() {
  if (!screen_ || !screen_->Device()) return;
  renderer_.SetScreen(screen_);
  renderer_.Init();
  ownTexture_ = false;
  SetTideImageIndex(imageIndex_);
  SetCharacters(characters_);
  if (!imageList_) BuildFromFont("Arial", DefaultCharacters(), 12, bfsBold);
}

void TTideBitmapFont::Finalize() {
  renderer_.Release();
  // After a reset the font starts again from the image list (or builds its
  // default face), so its own texture is not needed past this point; freeing
  // it here also keeps it from outliving its device.
  ReleaseOwnTexture();
  ownTexture_ = false;
}

void TTideBitmapFont::SetCharacters(const std::string& text) {
  characters_ = text.empty() ? DefaultCharacters() : text;
  charIndex_.fill(-1);
  // The glyph tables hold 256 glyphs: a character whose first place lies past
  // them (only possible after repeats) has no glyph rather than a stray one.
  const size_t places = std::min<size_t>(characters_.size(), glyphRects_.size());
  for (size_t p = places; p-- > 0;) {
    // Walking backwards lets the first occurrence of a repeated character win.
    charIndex_[static_cast<uint8_t>(characters_[p])] = static_cast<int32_t>(p);
  }
  if (charIndex_[32] < 0) charIndex_[32] = 0;
}

void TTideBitmapFont::BuildFromFont(const std::string& faceName, const std::string& characters,
                                    int32_t size, int32_t style) {
  ReleaseOwnTexture();
  fontName_ = faceName;
  textureScale_ = 1.0f;

  const bool fixedCells = (style & bfsFixedCells) != 0;
  const bool italic = (style & bfsItalic) != 0;
  int side = 256;
  if (fixedCells) {
    const double wanted =
        std::sqrt(double(characters.size()) * 2.0 * double(size + 1) * double(size + 1));
    const int rounded = Round(wanted);
    side = 1;
    while (side < rounded) side *= 2;
  } else if (size > 40) {
    side = 1024;
  } else if (size > 20) {
    side = 512;
  }
  // Every device here takes textures of these sizes, so the texture never has
  // to shrink and TextureScale stays 1.
  textureWidth_ = side;
  textureHeight_ = side;

  platform::FontStyle fontStyle;
  fontStyle.Bold = (style & bfsBold) != 0;
  fontStyle.Italic = italic;
  fontStyle.Underline = (style & bfsUnderline) != 0;
  fontStyle.StrikeOut = (style & bfsStrikeOut) != 0;
  fontStyle.AntiAliased = (style & bfsPlain) == 0;
  const int pixelHeight =
      platform::MulDiv(size, static_cast<int>(std::trunc(kDotsPerInch * textureScale_)), 72);
  const auto face = platform::FontFace::Open(faceName, pixelHeight, fontStyle);
  platform::RenderDevice* device = screen_ ? screen_->Device() : nullptr;
  std::vector<uint32_t> texels(static_cast<size_t>(side) * side, 0);
  if (!face) {
    // The empty texture stays; the font remains in its previous mode.
    if (device) {
      texture_ = device->CreateTexture(side, side, texels.data());
      textureDevice_ = device;
    }
    return;
  }

  // The reference cell: "W" when every glyph gets the same cell, else "a".
  const int referenceWidth = face->TextWidth(fixedCells ? "W" : "a");
  const int referenceHeight = face->CellHeight();
  cellWidth_ = referenceWidth;
  cellHeight_ = referenceHeight;

  // The advance cell of every character: it moves the pen and measures text.
  const size_t count = characters.size() % 256;
  std::vector<uint8_t> codes(characters.begin(), characters.begin() + static_cast<ptrdiff_t>(count));
  for (const uint8_t code : codes) {
    int width = referenceWidth, height = referenceHeight;
    if (!fixedCells) {
      width = face->Advance(code);
      height = face->CellHeight();
      if (italic) {
        width += 1;
        height += 2;
      }
    }
    glyphSizes_[code] = {width, height};
  }

  // The texture holds each glyph's whole ink, not its cell: a brush or
  // italic face inks left of the pen, above the cell and past the advance,
  // and a cell would cut those strokes off. Glyphs go left to right with a
  // gap, row by row; a set that does not fit takes the next larger texture.
  std::vector<platform::InkBox> inks(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) inks[i] = face->InkOf(codes[i]);
  std::vector<std::pair<int, int>> places;
  const auto layOut = [&](int textureSide) {
    places.assign(codes.size(), {-1, -1});  // -1: not placed
    int penX = 0, penY = 0, rowHeight = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
      const platform::InkBox& ink = inks[i];
      if (ink.Empty()) continue;
      if (penX > 0 && penX + ink.Width() + kGlyphGap > textureSide) {
        penX = 0;
        penY += rowHeight + kGlyphGap;
        rowHeight = 0;
      }
      if (penX + ink.Width() > textureSide || penY + ink.Height() > textureSide) return false;
      places[i] = {penX, penY};
      rowHeight = std::max(rowHeight, ink.Height());
      penX += ink.Width() + kGlyphGap;
    }
    return true;
  };
  while (!layOut(side) && side < kLargestOwnTexture) side *= 2;
  textureWidth_ = side;
  textureHeight_ = side;
  texels.assign(static_cast<size_t>(side) * side, 0);

  platform::GrayCanvas canvas(side, side);
  for (size_t i = 0; i < codes.size(); ++i) {
    const uint8_t code = codes[i];
    const platform::InkBox& ink = inks[i];
    if (ink.Empty() || places[i].first < 0) {
      // Nothing to show (a space), or no room even in the largest texture:
      // the pen still moves by the advance.
      glyphRects_[code] = {};
      glyphInks_[code] = {};
      continue;
    }
    const auto [x, y] = places[i];
    platform::GrayCanvas glyph(ink.Width(), ink.Height());
    face->DrawChar(glyph, -ink.Left, -ink.Top, code);
    canvas.CopyFrom(glyph, x, y);
    glyphRects_[code] = {float(x) / side, float(y) / side, float(x + ink.Width()) / side,
                         float(y + ink.Height()) / side};
    // Half a pixel back, as pictures are drawn, so each texel lands on one pixel.
    glyphInks_[code] = {ink.Left - 0.5f, ink.Top - 0.5f, ink.Right - 0.5f, ink.Bottom - 0.5f};
  }

  // Sixteen levels of coverage become the alpha of white texels.
  for (size_t i = 0; i < texels.size(); ++i) {
    const uint32_t level = canvas.Pixels[i] >> 4;
    texels[i] = level > 0 ? ((level * 17) << 24) | 0x00FFFFFF : 0;
  }
  if (device) {
    texture_ = device->CreateTexture(side, side, texels.data());
    textureDevice_ = device;
  }
  ownTexture_ = true;
  SetCharacters(characters);
  // Glyphs of the own texture are looked up by character code.
  for (int i = 0; i < 256; ++i) charIndex_[i] = i;
}

void TTideBitmapFont::TextOut(float x, float y, float angle, float scaleX, float scaleY,
                              uint32_t color, std::string_view text, int32_t drawMode) {
  TextOutColors(x, y, angle, scaleX, scaleY, color, color, color, color, text, drawMode);
}

void TTideBitmapFont::TextOutColors(float x, float y, float angle, float scaleX, float scaleY,
                                    uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                    std::string_view text, int32_t drawMode) {
  if (!screen_ || !screen_->Device() || !renderer_.Device()) return;
  // The draw mode is the caller's request whether or not a glyph gets drawn:
  // later draws that keep the current mode rely on it.
  if (drawMode != -1) screen_->SetBlendMode(drawMode);
  // Without glyphs there is nothing to put on the screen (untextured quads
  // would only show boxes).
  const platform::TextureHandle texture = GlyphTexture();
  if (texture == platform::kNoTexture) return;

  float penX = x, penY = y;
  if (PositionMode == pmCenter) {
    penX = x - Round(double(text.size()) * 0.5 * cellWidth_);
    penY = y - Round(cellHeight_ * 0.25);
  }
  renderer_.SetTexture(texture);
  // Scale and rotation act on the whole string, about the centre point.
  const float centreX = x + CenterX, centreY = y + CenterY;
  const float sx = scaleX * textureScale_, sy = scaleY * textureScale_;

  for (const char ch : text) {
    const uint8_t code = static_cast<uint8_t>(ch);
    if (code == 13) {
      penY += cellHeight_ + LineSpace;
      penX = x;
      continue;
    }
    const int32_t glyph = charIndex_[code];
    if (glyph < 0) continue;
    const GlyphSize& size = glyphSizes_[glyph];
    const float w = static_cast<float>(size.Width), h = static_cast<float>(size.Height);
    // A space only moves the pen; so does a glyph without ink or never rendered.
    const GlyphInk& ink = glyphInks_[glyph];
    if (code != 32 && !ink.Empty()) {
      const GlyphRect& r = glyphRects_[glyph];
      const float x1 = penX + ink.Left, y1 = penY + ink.Top;
      const float x2 = penX + ink.Right, y2 = penY + ink.Bottom;
      renderer_.SetCorners(x1, y1, x2, y1, x2, y2, x1, y2);
      renderer_.SetColors(c1, c2, c3, c4);
      renderer_.SetTextureCoords(r.U1, r.V1, r.U2, r.V1, r.U2, r.V2, r.U1, r.V2);
      // The glyph turns about the middle of its cell, wherever its ink reaches.
      renderer_.Rotate(penX + w * 0.5f, penY + h * 0.5f, CharRotation);
      renderer_.ScaleRotate(centreX, centreY, angle, sx, sy);
      renderer_.Render();
    }
    penX += w + Spacing;
  }
}

int32_t TTideBitmapFont::TextWidth(std::string_view text) const {
  int32_t width = 0;
  for (const char ch : text) {
    const int32_t glyph = charIndex_[static_cast<uint8_t>(ch)];
    if (glyph >= 0) width += Round(glyphSizes_[glyph].Width * double(ScaleX));
  }
  return width == 0 ? 1 : width;
}

int32_t TTideBitmapFont::TextHeight() const {
  const int32_t height = Round(cellHeight_ * double(ScaleY));
  return height == 0 ? 1 : height;
}
