// Writing BMP files: bottom-up rows, 24-bit plain or 32-bit with an alpha mask.
#include "engine/graphics/bmp_codec.h"

namespace oil {
namespace {

// Values are written little-endian, low byte first, as LoadU16 and LoadU32 read them back.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const DecodedPicture& picture, bool withAlpha) {
  const uint32_t headerSize = withAlpha ? 56 : 40;  // with alpha: the masks sit in the header
  const uint32_t bits = withAlpha ? 32 : 24;
  // Each row is padded to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes, and (72 + 31) /
  // 32 * 4 gives 12.
  const uint32_t stride = (uint32_t(picture.Width) * bits + 31) / 32 * 4;
  const uint32_t pixelOffset = 14 + headerSize;
  const uint32_t imageSize = stride * uint32_t(picture.Height);

  std::vector<uint8_t> b;
  b.reserve(pixelOffset + imageSize);
  b.push_back('B');
  b.push_back('M');
  // The file size comes first, then both reserved 16-bit fields as one zero word, then the offset
  // where the pixels begin.
  Put32(b, pixelOffset + imageSize);
  Put32(b, 0);
  Put32(b, pixelOffset);
  Put32(b, headerSize);
  Put32(b, uint32_t(picture.Width));
  Put32(b, uint32_t(picture.Height));
  Put16(b, 1);
  Put16(b, bits);
  // Compression 3 is the bit-field kind, and DecodeBmp finds all four masks inside a 56-byte
  // header.
  Put32(b, withAlpha ? 3 : 0);
  Put32(b, imageSize);
  Put32(b, 2835);  // 72 dots per inch
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  if (withAlpha) {
    Put32(b, 0x00FF0000);
    Put32(b, 0x0000FF00);
    Put32(b, 0x000000FF);
    Put32(b, 0xFF000000);
  }
  // Rows are bottom-up, last row first, which the positive height tells the reader.
  for (int32_t y = picture.Height - 1; y >= 0; --y) {
    const size_t rowStart = b.size();
    for (int32_t x = 0; x < picture.Width; ++x) {
      const uint32_t p = picture.At(x, y);
      // A 0xAARRGGBB pixel goes out as blue, green, red, then alpha.
      b.push_back(static_cast<uint8_t>(p));
      b.push_back(static_cast<uint8_t>(p >> 8));
      b.push_back(static_cast<uint8_t>(p >> 16));
      if (withAlpha) b.push_back(static_cast<uint8_t>(p >> 24));
    }
    while (b.size() - rowStart < stride) b.push_back(0);
  }
  return b;
}

}  // namespace oil
