// Reading BMP files: the file header, the info header in its several sizes,
// the palette or the bit-field masks, then the rows.
#include <bit>

#include "engine/graphics/bmp_codec.h"
#include "engine/graphics/byte_cursor.h"

namespace oil {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // the old header with 16-bit sizes
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// One channel of a bit-field pixel: its mask, and how to bring it to 8 bits.
struct Channel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint32_t Max = 0;

  explicit Channel(uint32_t mask = 0) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Max = mask >> Shift;
  }
  uint8_t Extract(uint32_t pixel, uint8_t whenAbsent) const {
    if (Mask == 0) return whenAbsent;
    const uint32_t v = (pixel & Mask) >> Shift;
    if (Max == 255) return static_cast<uint8_t>(v);
    // Scales any width of field to 0..255, rounding; wide fields keep their top bits.
    return static_cast<uint8_t>((static_cast<uint64_t>(v) * 255 + Max / 2) / Max);
  }
};

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture* out, std::string* error) {
  // The picture's memory is kept for reuse (its contents are not).
  out->Width = out->Height = 0;
  out->Pixels.clear();
  if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
    return Fail(error, "not a BMP file (no \"BM\" file header)");
  const uint32_t pixelOffset = LoadU32(data + 10);
  const uint32_t headerSize = LoadU32(data + kFileHeaderSize);
  if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize)
    return Fail(error, "unknown BMP info header size");
  if (headerSize > size - kFileHeaderSize) return Fail(error, "BMP info header is cut off");
  const uint8_t* info = data + kFileHeaderSize;

  int64_t width, height;
  uint32_t bitsPerPixel, compression = kRgb, colorsUsed = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  size_t paletteEntrySize = 4;
  size_t afterHeader = kFileHeaderSize + headerSize;
  if (headerSize == kCoreHeaderSize) {
    width = LoadU16(info + 4);
    height = static_cast<int16_t>(LoadU16(info + 6));
    bitsPerPixel = LoadU16(info + 10);
    paletteEntrySize = 3;
  } else {
    width = static_cast<int32_t>(LoadU32(info + 4));
    height = static_cast<int32_t>(LoadU32(info + 8));
    bitsPerPixel = LoadU16(info + 14);
    compression = LoadU32(info + 16);
    colorsUsed = LoadU32(info + 32);
    if (compression == kBitFields || compression == kAlphaBitFields) {
      const int maskCount = compression == kAlphaBitFields ? 4 : 3;
      if (headerSize >= kInfoHeaderSize + 4 * maskCount) {
        for (int i = 0; i < maskCount; ++i) masks[i] = LoadU32(info + kInfoHeaderSize + 4 * i);
        if (headerSize >= kInfoHeaderSize + 16) masks[3] = LoadU32(info + kInfoHeaderSize + 12);
      } else {
        // The plain info header: the masks follow it.
        if (size - afterHeader < 4u * maskCount) return Fail(error, "BMP colour masks are cut off");
        for (int i = 0; i < maskCount; ++i) masks[i] = LoadU32(data + afterHeader + 4 * i);
        afterHeader += 4u * maskCount;
      }
    }
  }
  if (compression == kRle8 || compression == kRle4)
    return Fail(error, "run-length compressed BMP files are not supported");
  if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
    return Fail(error, "unknown BMP compression");
  const bool bitFields = compression != kRgb;
  if (bitFields && bitsPerPixel != 16 && bitsPerPixel != 32)
    return Fail(error, "BMP colour masks need 16 or 32 bits per pixel");

  switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return Fail(error, "unsupported BMP bits per pixel");
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return Fail(error, "BMP size out of range");

  // The palette of an indexed picture: the colours used, or all 2^bits.
  uint32_t palette[256] = {};
  if (bitsPerPixel <= 8) {
    const uint32_t fullCount = 1u << bitsPerPixel;
    const uint32_t count = colorsUsed == 0 || colorsUsed > fullCount ? fullCount : colorsUsed;
    if ((size - afterHeader) / paletteEntrySize < count) return Fail(error, "BMP palette is cut off");
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = data + afterHeader + i * paletteEntrySize;
      palette[i] = 0xFF000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
    }
    // Indices past the palette's end read as opaque black.
    for (uint32_t i = count; i < 256; ++i) palette[i] = 0xFF000000u;
  }

  Channel red, green, blue, alpha;
  if (bitFields) {
    red = Channel(masks[0]);
    green = Channel(masks[1]);
    blue = Channel(masks[2]);
    alpha = Channel(masks[3]);
  } else if (bitsPerPixel == 16) {
    red = Channel(0x7C00);
    green = Channel(0x03E0);
    blue = Channel(0x001F);
  } else if (bitsPerPixel == 32) {
    // The fourth byte of a plain 32-bit pixel is unused: the picture is opaque.
    red = Channel(0x00FF0000);
    green = Channel(0x0000FF00);
    blue = Channel(0x000000FF);
  }

  // Rows are padded to 4 bytes; every one of them must be in the file
  // before the picture is allocated.
  const uint64_t stride = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  if (pixelOffset > size || stride * static_cast<uint64_t>(height) > size - pixelOffset)
    return Fail(error, "BMP pixel data is cut off");

  out->Width = static_cast<int32_t>(width);
  out->Height = static_cast<int32_t>(height);
  out->Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data + pixelOffset + row * stride;
    const int64_t y = topDown ? row : height - 1 - row;
    uint32_t* dst = out->Pixels.data() + y * width;
    for (int64_t x = 0; x < width; ++x) {
      switch (bitsPerPixel) {
        case 1: dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
        case 4: dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
        case 8: dst[x] = palette[src[x]]; break;
        case 24: {
          const uint8_t* p = src + 3 * x;
          dst[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
          break;
        }
        default: {
          const uint32_t v = bitsPerPixel == 16 ? LoadU16(src + 2 * x) : LoadU32(src + 4 * x);
          dst[x] = (uint32_t(alpha.Extract(v, 255)) << 24) | (uint32_t(red.Extract(v, 0)) << 16) |
                   (uint32_t(green.Extract(v, 0)) << 8) | blue.Extract(v, 0);
        }
      }
    }
  }
  return true;
}

}  // namespace oil
