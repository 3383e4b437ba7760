/*
 * Rasterises Windows-1252 characters from a FreeType face whose file ResolveFont picks, and caches
 * one coverage bitmap per byte. Open derives the cell metrics and bar rows from the face's OS/2
 * table when it has one, else from FreeType's scaled metrics, and notes which of bold and italic
 * must be synthesised. Glyph renders a character on its first request, and DrawChar, InkOf and
 * TextWidth all read through that cache.
 */
#include "engine/platform/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "engine/platform/text_codec.h"
#include "engine/platform/font_resolve.h"

namespace platform {

// Owns the FreeType library and face; the face is released before the library it was made from.
struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {
// Font units to pixels at the face's size, halves rounded up.
int Scale(long units, int pixelHeight, int unitsPerEm) {
  // A non-positive em gives 0 rather than a division by zero. Rounding mirrors around zero: at em
  // 2048 and 16 pixels, 100 units is 1600, (1600+1024)/2048 = 1, and -100 gives -1.
  if (unitsPerEm <= 0) return 0;
  const long long scaled = static_cast<long long>(units) * pixelHeight;
  return static_cast<int>(scaled >= 0 ? (scaled + unitsPerEm / 2) / unitsPerEm
                                      : -((-scaled + unitsPerEm / 2) / unitsPerEm));
}
// Synthetic italic leans the glyph by about 12 degrees, as system text does.
constexpr FT_Fixed kItalicShear = 0x0366A;
}  // namespace

void GrayCanvas::FillRect(int x, int y, int w, int h, uint8_t value) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, Width), y1 = std::min(y + h, Height);
  for (int row = y0; row < y1; ++row) {
    std::fill(Pixels.begin() + static_cast<size_t>(row) * Width + x0,
              Pixels.begin() + static_cast<size_t>(row) * Width + x1, value);
  }
}

// Copies pixel by pixel and skips whatever falls off this canvas; source pixels overwrite, unlike
// DrawChar's max blending.
void GrayCanvas::CopyFrom(const GrayCanvas& source, int x, int y) {
  for (int row = 0; row < source.Height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= Height) continue;
    for (int col = 0; col < source.Width; ++col) {
      const int tx = x + col;
      if (tx >= 0 && tx < Width) Pixels[static_cast<size_t>(ty) * Width + tx] = source.At(col, row);
    }
  }
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& name, int pixelHeight,
                                         const FontStyle& style) {
  if (pixelHeight <= 0) return nullptr;
  const ResolvedFont resolved = ResolveFont(name, style.Bold, style.Italic);
  if (resolved.File.empty()) return nullptr;

  std::unique_ptr<FontFace> font(new FontFace());
  font->impl_ = std::make_unique<Impl>();
  Impl& impl = *font->impl_;
  // Any FreeType failure returns nullptr; destroying the unique_ptr frees the Impl, which releases
  // whatever library or face was already made.
  if (FT_Init_FreeType(&impl.library) != 0) return nullptr;
  if (FT_New_Face(impl.library, resolved.File.c_str(), resolved.Index, &impl.face) != 0) {
    return nullptr;
  }
  if (!FT_IS_SCALABLE(impl.face) || FT_Set_Pixel_Sizes(impl.face, 0, pixelHeight) != 0) {
    return nullptr;
  }
  FT_Select_Charmap(impl.face, FT_ENCODING_UNICODE);

  font->family_ = resolved.Family;
  font->file_ = resolved.File;
  font->pixelHeight_ = pixelHeight;
  font->style_ = style;
  // The face's own tables say whether it is a bold or italic cut; what is
  // missing is synthesised.
  const FT_Face face = impl.face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // A face counts as bold by its style flag or by an OS/2 weight class of 600 or more; version
  // 0xFFFF marks an OS/2 table that is not there.
  const bool faceBold = (face->style_flags & FT_STYLE_FLAG_BOLD) ||
                        (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600);
  const bool faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  font->synthBold_ = style.Bold && !faceBold;
  font->synthItalic_ = style.Italic && !faceItalic;

  // The cell spans the face's Windows ascent and descent when it has them,
  // so glyphs sit where the original text output put them.
  const int em = face->units_per_EM;
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    font->ascent_ = Scale(os2->usWinAscent, pixelHeight, em);
    font->descent_ = Scale(os2->usWinDescent, pixelHeight, em);
  } else {
    // FreeType's size metrics are 26.6 fixed point; adding 63 and shifting by 6 rounds up, so 1000
    // (15.6 px) becomes 16.
    font->ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    font->descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  }
  font->lineThickness_ = std::max(1, Scale(face->underline_thickness, pixelHeight, em));
  // underline_position is negative below the baseline, so subtracting it moves the bar below the
  // ascent row, centred by half its thickness: ascent 13, position -2 px, thickness 1 gives row
  // 15.
  font->underlineTop_ = font->ascent_ - Scale(face->underline_position, pixelHeight, em) -
                        font->lineThickness_ / 2;
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
    font->strikeOutTop_ = font->ascent_ - Scale(os2->yStrikeoutPosition, pixelHeight, em);
  } else {
    // With no OS/2 strike-out position, the bar sits a third of the ascent above the baseline:
    // ascent 12 puts it at row 8.
    font->strikeOutTop_ = font->ascent_ - font->ascent_ / 3;
  }
  return font;
}

const GlyphBitmap& FontFace::Glyph(uint8_t code) const {
  // glyphs_ is mutable so const drawing can fill the cache lazily.
  if (!glyphs_[code]) glyphs_[code] = Render(code);
  return *glyphs_[code];
}

GlyphBitmap FontFace::Render(uint8_t code) const {
  GlyphBitmap glyph;
  const FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, Cp1252ToUnicode(code));
  const FT_Int32 target = style_.AntiAliased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  // FT_LOAD_NO_BITMAP forces an outline so the synthetic styles can transform it; a failed load
  // leaves an empty glyph with zero advance.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | target) != 0) return glyph;

  FT_GlyphSlot slot = face->glyph;
  FT_Pos advance = slot->advance.x;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (synthItalic_) {
      // In 16.16 fixed point this maps x to x + k*y, so ink higher above the baseline moves
      // further right.
      FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (synthBold_) {
      // One pixel wider, as synthesised bold system text is.
      FT_Outline_EmboldenXY(&slot->outline, 64, 0);
      advance += 64;
    }
  }
  // Rounds the 26.6 advance to the nearest pixel: 600 gives (600+32)>>6 = 9.
  glyph.Advance = static_cast<int>((advance + 32) >> 6);
  if (FT_Render_Glyph(slot, style_.AntiAliased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
    return glyph;
  }

  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.Left = slot->bitmap_left;
  // bitmap_top counts up from the baseline; subtracting it from the ascent gives rows down from
  // the cell top.
  glyph.Top = ascent_ - slot->bitmap_top;
  glyph.Width = static_cast<int>(bitmap.width);
  glyph.Height = static_cast<int>(bitmap.rows);
  glyph.Coverage.assign(static_cast<size_t>(glyph.Width) * glyph.Height, 0);
  for (int y = 0; y < glyph.Height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < glyph.Width; ++x) {
      uint8_t value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Mono bitmaps pack eight pixels per byte, most significant bit first; a set bit becomes
        // full coverage.
        value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        value = row[x];
      }
      glyph.Coverage[static_cast<size_t>(y) * glyph.Width + x] = value;
    }
  }
  return glyph;
}

int FontFace::TextWidth(std::string_view text) const {
  int width = 0;
  for (const char c : text) width += Advance(static_cast<uint8_t>(c));
  return width;
}

int FontFace::DrawChar(GrayCanvas& canvas, int x, int y, uint8_t code) const {
  const GlyphBitmap& glyph = Glyph(code);
  for (int row = 0; row < glyph.Height; ++row) {
    const int cy = y + glyph.Top + row;
    if (cy < 0 || cy >= canvas.Height) continue;
    for (int col = 0; col < glyph.Width; ++col) {
      const int cx = x + glyph.Left + col;
      if (cx < 0 || cx >= canvas.Width) continue;
      uint8_t& pixel = canvas.Pixels[static_cast<size_t>(cy) * canvas.Width + cx];
      // Max blending lets overlapping neighbours keep the stronger ink.
      pixel = std::max(pixel, glyph.Coverage[static_cast<size_t>(row) * glyph.Width + col]);
    }
  }
  // Bars span the advance from the pen, so consecutive characters join into one line.
  if (style_.Underline) canvas.FillRect(x, y + underlineTop_, glyph.Advance, lineThickness_, 255);
  if (style_.StrikeOut) canvas.FillRect(x, y + strikeOutTop_, glyph.Advance, lineThickness_, 255);
  return glyph.Advance;
}

InkBox FontFace::InkOf(uint8_t code) const {
  const GlyphBitmap& glyph = Glyph(code);
  InkBox box;
  // The first non-empty rectangle sets the box outright, so the default empty box at the origin is
  // never merged in.
  const auto add = [&box](int left, int top, int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (box.Empty()) {
      box = {left, top, left + width, top + height};
      return;
    }
    box.Left = std::min(box.Left, left);
    box.Top = std::min(box.Top, top);
    box.Right = std::max(box.Right, left + width);
    box.Bottom = std::max(box.Bottom, top + height);
  };
  add(glyph.Left, glyph.Top, glyph.Width, glyph.Height);
  // Bars start at the pen (x 0), not at the glyph's left edge, as DrawChar draws them.
  if (style_.Underline) add(0, underlineTop_, glyph.Advance, lineThickness_);
  if (style_.StrikeOut) add(0, strikeOutTop_, glyph.Advance, lineThickness_);
  return box;
}

void FontFace::DrawText(GrayCanvas& canvas, int x, int y, std::string_view text) const {
  for (const char c : text) x += DrawChar(canvas, x, y, static_cast<uint8_t>(c));
}

}  // namespace platform
