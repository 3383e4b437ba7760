#include "engine/graphics/tide_font.h"

#include <algorithm>
#include <vector>

#include "engine/platform/font_face.h"
#include "engine/platform/font_resolve.h"

namespace {
constexpr int kPadding = 1;     // empty texels around every glyph so neighbours never bleed in
constexpr int kWhiteBlock = 4;  // solid block sampled at its centre for bars
}  // namespace

TTideFont::~TTideFont() {
  ReleaseFont();
  if (screen_) screen_->RemoveResourceClient(this);
}

void TTideFont::SetTideScreen(TTideScreen* screen) {
  if (screen == screen_) return;
  // The selected face stays (widths are still known); only the atlas belongs
  // to the old screen's device, and the new screen's device gets its own.
  ReleaseAtlas();
  if (screen_) screen_->RemoveResourceClient(this);
  screen_ = screen;
  if (screen_) screen_->AddResourceClient(this);
  if (face_ && screen_ && screen_->Device()) BuildAtlas(*screen_->Device());
}

bool TTideFont::SetFont(const std::string& name, int32_t size, const TFontStyles& style) {
  // Screens select their font every frame: the same font again only resets the colour.
  const bool same = face_ && name == fontName_ && size == fontSize_ && style.Bold == fontStyle_.Bold &&
                    style.Italic == fontStyle_.Italic && style.Underline == fontStyle_.Underline &&
                    style.StrikeOut == fontStyle_.StrikeOut &&
                    (!screen_ || atlasDevice_ == screen_->Device());
  if (same) {
    SetColor(0xFFFFFFFF);
    return true;
  }
  fontName_ = name;
  fontSize_ = size;
  fontStyle_ = style;
  SetColor(0xFFFFFFFF);
  ReleaseFont();
  RestoreFont();
  return true;
}

void TTideFont::SetColor(uint32_t color) {
  color_ = color;
  Red = static_cast<uint8_t>(color >> 16);
  Green = static_cast<uint8_t>(color >> 8);
  Blue = static_cast<uint8_t>(color);
  Alpha = static_cast<uint8_t>(color >> 24);
}

void TTideFont::RestoreFont() {
  if (fontName_.empty() && fontSize_ == 0) return;  // no font selected yet
  platform::FontStyle style;
  style.Bold = fontStyle_.Bold;
  style.Italic = fontStyle_.Italic;
  style.Underline = fontStyle_.Underline;
  style.StrikeOut = fontStyle_.StrikeOut;
  face_ = platform::FontFace::Open(fontName_, platform::PointsToPixels(fontSize_), style);
  if (face_ && screen_ && screen_->Device()) BuildAtlas(*screen_->Device());
}

void TTideFont::ReleaseFont() {
  ReleaseAtlas();
  face_.reset();
}

void TTideFont::ReleaseAtlas() {
  // The atlas lives on the device that made it; a device that is gone took it along.
  if (atlas_ != platform::kNoTexture && screen_ && screen_->Device() == atlasDevice_) {
    atlasDevice_->DestroyTexture(atlas_);
  }
  atlas_ = platform::kNoTexture;
  atlasDevice_ = nullptr;
}

void TTideFont::BuildAtlas(platform::RenderDevice& device) {
  // Shelf packing of every character's ink; the width doubles until all fit
  // in a square-or-flatter power-of-two texture.
  int width = 256, height = 0;
  for (;;) {
    int x = kWhiteBlock + 2 * kPadding, y = kPadding, shelf = kWhiteBlock + kPadding;
    bool fits = true;
    for (int code = 0; code < 256; ++code) {
      const platform::GlyphBitmap& g = face_->Glyph(static_cast<uint8_t>(code));
      if (g.Width == 0 || g.Height == 0) continue;
      if (g.Width + 2 * kPadding > width) {
        fits = false;
        break;
      }
      if (x + g.Width + kPadding > width) {
        x = kPadding;
        y += shelf + kPadding;
        shelf = 0;
      }
      atlasGlyphs_[code] = {x, y};
      x += g.Width + kPadding;
      shelf = std::max(shelf, g.Height);
    }
    height = y + shelf + kPadding;
    if (fits && height <= width) break;
    width *= 2;
  }
  int pow2 = 1;
  while (pow2 < height) pow2 *= 2;
  height = pow2;

  // White texels whose alpha is the coverage: the vertex colour tints them.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
  whiteX_ = kPadding;
  whiteY_ = kPadding;
  for (int y = 0; y < kWhiteBlock; ++y)
    for (int x = 0; x < kWhiteBlock; ++x)
      pixels[static_cast<size_t>(whiteY_ + y) * width + whiteX_ + x] = 0xFFFFFFFF;
  for (int code = 0; code < 256; ++code) {
    const platform::GlyphBitmap& g = face_->Glyph(static_cast<uint8_t>(code));
    for (int y = 0; y < g.Height; ++y) {
      for (int x = 0; x < g.Width; ++x) {
        const uint32_t coverage = g.Coverage[static_cast<size_t>(y) * g.Width + x];
        if (coverage == 0) continue;
        pixels[static_cast<size_t>(atlasGlyphs_[code].Y + y) * width + atlasGlyphs_[code].X + x] =
            (coverage << 24) | 0x00FFFFFF;
      }
    }
  }
  atlas_ = device.CreateTexture(width, height, pixels.data());
  atlasDevice_ = &device;
  atlasWidth_ = width;
  atlasHeight_ = height;
}

void TTideFont::TextOut(int32_t x, int32_t y, std::string_view text) {
  TextOutColor(x, y, text, Red, Green, Blue, Alpha);
}

void TTideFont::DrawBar(platform::RenderDevice& device, float left, float top, float width,
                        float height, uint32_t color) {
  const float u = (whiteX_ + kWhiteBlock * 0.5f) / atlasWidth_;
  const float v = (whiteY_ + kWhiteBlock * 0.5f) / atlasHeight_;
  platform::Vertex quad[4];
  const float xs[4] = {left, left + width, left + width, left};
  const float ys[4] = {top, top, top + height, top + height};
  for (int i = 0; i < 4; ++i) {
    quad[i].X = xs[i];
    quad[i].Y = ys[i];
    quad[i].Color = color;
    quad[i].U = u;
    quad[i].V = v;
  }
  device.DrawQuad(quad);
}

void TTideFont::TextOutColor(int32_t x, int32_t y, std::string_view text, uint8_t r, uint8_t g,
                             uint8_t b, uint8_t a) {
  if (!face_ || !screen_ || atlas_ == platform::kNoTexture) return;
  platform::RenderDevice* device = screen_->Device();
  if (device != atlasDevice_ || !screen_->InScene()) return;

  // Text is blended over the picture in draw mode 0 whatever mode the last
  // draw left; that mode and its exact factors are put back afterwards.
  const int previousMode = screen_->BlendModeCache();
  const platform::BlendFactor previousSrc = screen_->BlendSource(), previousDst = screen_->BlendDestination();
  screen_->SetBlendMode(0);
  device->BindTexture(atlas_);
  const uint32_t color = MakeColor(r, g, b, a);
  // Pixel centres lie on whole coordinates: a texel-exact quad starts half a pixel before.
  const float left = x - 0.5f, top = y - 0.5f;
  int pen = 0;
  for (const char c : text) {
    const uint8_t code = static_cast<uint8_t>(c);
    const platform::GlyphBitmap& glyph = face_->Glyph(code);
    if (glyph.Width > 0 && glyph.Height > 0) {
      const float x0 = left + pen + glyph.Left, y0 = top + glyph.Top;
      const float x1 = x0 + glyph.Width, y1 = y0 + glyph.Height;
      const float u0 = float(atlasGlyphs_[code].X) / atlasWidth_;
      const float v0 = float(atlasGlyphs_[code].Y) / atlasHeight_;
      const float u1 = float(atlasGlyphs_[code].X + glyph.Width) / atlasWidth_;
      const float v1 = float(atlasGlyphs_[code].Y + glyph.Height) / atlasHeight_;
      platform::Vertex quad[4];
      quad[0] = {x0, y0, 0, 1, color, u0, v0};
      quad[1] = {x1, y0, 0, 1, color, u1, v0};
      quad[2] = {x1, y1, 0, 1, color, u1, v1};
      quad[3] = {x0, y1, 0, 1, color, u0, v1};
      device->DrawQuad(quad);
    }
    pen += glyph.Advance;
  }
  const float thickness = static_cast<float>(face_->LineThickness());
  if (fontStyle_.Underline) DrawBar(*device, left, top + face_->UnderlineTop(), pen, thickness, color);
  if (fontStyle_.StrikeOut) DrawBar(*device, left, top + face_->StrikeOutTop(), pen, thickness, color);
  screen_->SetBlendMode(previousMode);
  screen_->SetBlendFactors(previousSrc, previousDst);
}

int32_t TTideFont::TextWidth(std::string_view text) const {
  return face_ ? face_->TextWidth(text) : 0;
}
