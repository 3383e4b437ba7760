// The BMP and PNG decoders: every layout the archive may hold decodes to the
// same 0xAARRGGBB pixels, and hostile headers fail before any allocation.
#include <gtest/gtest.h>
#include <png.h>

#include <zlib.h>

#include <csetjmp>
#include <fstream>
#include <functional>

#include "engine/graphics/bmp_codec.h"
#include "engine/graphics/png_codec.h"
#include "tests/archive/archive_fixtures.h"

using fixtures::MakePicture;
using fixtures::StreamBuilder;

namespace {

// A PNG file of any colour type, depth and interlace, from raw libpng rows.
struct PngSpec {
  // The fields mirror what WritePng passes to libpng: IHDR values first, then optional PLTE and
  // tRNS data.
  PngSpec(int w, int h, int type, int depth, bool adam7 = false)
      : width(w), height(h), colorType(type), bitDepth(depth), interlaced(adam7) {}
  int width, height, colorType, bitDepth;
  bool interlaced;
  std::vector<png_color> palette;
  // Alpha for the first palette entries only; under the PNG rules, entries past the end of this
  // list stay opaque.
  std::vector<png_byte> paletteAlpha;
  bool rgbKey = false;
  // Read only when rgbKey is set, in which case it becomes the tRNS colour of an RGB or grey file.
  png_color_16 key{};
};

// libpng write callback. The io pointer is the vector that WritePng registers with
// png_set_write_fn, so every chunk libpng emits is appended to that file.
void AppendBytes(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

std::vector<uint8_t> WritePng(const PngSpec& spec, const std::vector<std::vector<png_byte>>& rows) {
  std::vector<uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng longjmps here on any write error. The structs are freed and an empty vector is
  // returned, which the decoder then rejects.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, AppendBytes, nullptr);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
  if (!spec.paletteAlpha.empty())
    png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
  if (spec.rgbKey) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&spec.key));
  std::vector<png_bytep> pointers;
  // const_cast is needed because png_set_rows takes non-const pointers. The rows must outlive
  // png_write_png, which they do as the caller's argument.
  for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  png_set_rows(png, info, pointers.data());
  // With PNG_TRANSFORM_IDENTITY the rows are written exactly as given, so each row must already be
  // packed to spec.bitDepth, for example by PackRow.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

// Packs samples of `bits` bits into a row, most significant first.
std::vector<png_byte> PackRow(const std::vector<uint32_t>& samples, int bits) {
  // Rounds the bit count up to whole bytes. For example, 3 samples of 2 bits take 6 bits, so one
  // byte.
  std::vector<png_byte> row((samples.size() * bits + 7) / 8);
  for (size_t i = 0; i < samples.size(); ++i) {
    if (bits == 16) {
      row[2 * i] = png_byte(samples[i] >> 8);
      row[2 * i + 1] = png_byte(samples[i]);
    } else {
      const size_t bit = i * bits;
      // With bits = 2 and i = 1, bit is 2 and the shift is 8 - 2 - 2 = 4, so the sample lands in
      // bits 5..4 of byte 0. With 8 bits the shift is 0 and each sample fills its own byte.
      row[bit / 8] |= png_byte(samples[i] << (8 - bits - bit % 8));
    }
  }
  return row;
}

oil::DecodedPicture DecodePngOrFail(const std::vector<uint8_t>& file) {
  oil::DecodedPicture out;
  std::string error;
  EXPECT_TRUE(oil::DecodePng(file.data(), file.size(), &out, &error)) << error;
  return out;
}

// Grey samples of every depth scale to 0..255; 16-bit ones come down to 8.
TEST(PngDecoder, GreyOfEveryDepthWithAndWithoutAlpha) {
  for (int bits : {1, 2, 4, 8, 16}) {
    SCOPED_TRACE(bits);
    // The samples hit both ends of the range, the middle and the smallest nonzero step. With bits
    // = 1, max/2 is 0, so the list is 0, 1, 0, 1.
    const uint32_t max = (1u << bits) - 1;
    const std::vector<uint32_t> samples = {0, max, max / 2, 1};
    PngSpec spec{4, 1, PNG_COLOR_TYPE_GRAY, bits};
    const oil::DecodedPicture p = DecodePngOrFail(WritePng(spec, {PackRow(samples, bits)}));
    ASSERT_EQ(p.Pixels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      // Rounded scaling to 8 bits. For 2-bit samples max is 3, so sample 1 gives (255 + 1) / 3 =
      // 85.
      const uint32_t g = (samples[i] * 255 + max / 2) / max;
      EXPECT_EQ(p.Pixels[i], 0xFF000000u | g << 16 | g << 8 | g) << i;
    }
  }
  for (int bits : {8, 16}) {
    // Multiplying by 257 makes the high and low bytes equal, so v * 257 reduces to exactly v
    // whether the decoder keeps the high byte or rounds.
    const uint32_t one = bits == 16 ? 257 : 1;  // 16-bit samples that come down exactly
    PngSpec spec{2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, bits};
    const oil::DecodedPicture p =
        DecodePngOrFail(WritePng(spec, {PackRow({10 * one, 0, 200 * one, 128 * one}, bits)}));
    // Alpha 0 still keeps the grey 10 in the colour bytes, so the expected pixels are not
    // premultiplied.
    EXPECT_EQ(p.Pixels[0], 0x000A0A0Au);
    EXPECT_EQ(p.Pixels[1], 0x80C8C8C8u);
  }
}

TEST(PngDecoder, TruecolourEightAndSixteenBitsWithAndWithoutAlphaAndKey) {
  for (int bits : {8, 16}) {
    SCOPED_TRACE(bits);
    const uint32_t one = bits == 16 ? 257 : 1;
    PngSpec rgb{2, 1, PNG_COLOR_TYPE_RGB, bits};
    rgb.rgbKey = true;
    rgb.key.red = png_uint_16(1 * one);
    rgb.key.green = png_uint_16(2 * one);
    rgb.key.blue = png_uint_16(3 * one);
    oil::DecodedPicture p =
        DecodePngOrFail(WritePng(rgb, {PackRow({1 * one, 2 * one, 3 * one, 9 * one, 8 * one, 7 * one}, bits)}));
    EXPECT_EQ(p.Pixels[0], 0x00010203u);  // the tRNS colour is fully transparent
    // The second pixel differs from the key, so it stays opaque.
    EXPECT_EQ(p.Pixels[1], 0xFF090807u);
    PngSpec rgba{1, 1, PNG_COLOR_TYPE_RGBA, bits};
    p = DecodePngOrFail(WritePng(rgba, {PackRow({0x12 * one, 0x34 * one, 0x56 * one, 0x78 * one}, bits)}));
    // RGBA samples 12, 34, 56, 78 come out with alpha in the top byte, as 0xAARRGGBB.
    EXPECT_EQ(p.Pixels[0], 0x78123456u);
  }
}

TEST(PngDecoder, PaletteOfEveryDepthWithTransparency) {
  for (int bits : {1, 2, 4, 8}) {
    SCOPED_TRACE(bits);
    PngSpec spec{3, 1, PNG_COLOR_TYPE_PALETTE, bits};
    spec.palette = {{10, 20, 30}, {40, 50, 60}};
    spec.paletteAlpha = {0};  // entry 0 transparent, entry 1 opaque
    const oil::DecodedPicture p = DecodePngOrFail(WritePng(spec, {PackRow({1, 0, 1}, bits)}));
    // Index 1 is (40,50,60) = 0x28,0x32,0x3C, made opaque because it lies past the single tRNS
    // entry. Index 0 keeps its colour 0x0A141E under alpha 0.
    EXPECT_EQ(p.Pixels, (std::vector<uint32_t>{0xFF28323Cu, 0x000A141Eu, 0xFF28323Cu}));
  }
}

TEST(PngDecoder, InterlacedDecodesLikeStraight) {
  const oil::DecodedPicture source = MakePicture(13, 9, true, 3);
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < source.Height; ++y) {
    std::vector<uint32_t> samples;
    for (int x = 0; x < source.Width; ++x) {
      const uint32_t px = source.At(x, y);
      // Splits each 0xAARRGGBB pixel into the R, G, B, A sample order that libpng expects for RGBA
      // rows.
      samples.insert(samples.end(), {px >> 16 & 0xFF, px >> 8 & 0xFF, px & 0xFF, px >> 24});
    }
    rows.push_back(PackRow(samples, 8));
  }
  PngSpec spec{13, 9, PNG_COLOR_TYPE_RGBA, 8, true};
  // 13 x 9 is not a multiple of the 8 x 8 Adam7 grid, so the later passes cover partial blocks.
  EXPECT_EQ(DecodePngOrFail(WritePng(spec, rows)).Pixels, source.Pixels);
}

TEST(PngDecoder, RefusesDamageAndSizesItsDataCannotHold) {
  std::vector<uint8_t> good = oil::EncodePng(MakePicture(4, 4));
  // A header claiming 8000 x 8000 pixels over a few bytes of data.
  std::vector<uint8_t> huge = good;
  // Bytes 16..23 hold the IHDR width and height as big-endian 32-bit values after the 8-byte
  // signature and the chunk length and type. 0x1F40 is 8000.
  huge[16] = 0;
  huge[17] = 0;
  huge[18] = 0x1F;
  huge[19] = 0x40;
  huge[20] = 0;
  huge[21] = 0;
  huge[22] = 0x1F;
  huge[23] = 0x40;
  std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);  // IEND missing
  std::vector<uint8_t> badSignature = good;
  // Byte 1 of the PNG signature is 'P'.
  badSignature[1] = 'Q';
  // Each broken file must fail with a message and leave the output picture empty.
  for (const auto* file : {&huge, &noEnd, &badSignature}) {
    oil::DecodedPicture out;
    std::string error;
    EXPECT_FALSE(oil::DecodePng(file->data(), file->size(), &out, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(out.Pixels.empty());
  }
}

// The peak resident memory of this process since the last reset, in bytes.
size_t ResetPeakMemory() {
  // On Linux, writing "5" to clear_refs resets the VmHWM peak to the current resident size. The
  // function always returns 0.
  std::ofstream("/proc/self/clear_refs") << "5";
  return 0;
}
size_t PeakMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return size_t(std::stoull(line.substr(6))) * 1024;
  return 0;
}

// Writes a PNG chunk as a big-endian length, the 4-byte type, the data and a big-endian CRC-32.
// The CRC covers the type and data but not the length.
void AppendChunk(std::vector<uint8_t>* file, const char* type, const std::vector<uint8_t>& data) {
  const uint32_t n = uint32_t(data.size());
  for (int shift : {24, 16, 8, 0}) file->push_back(uint8_t(n >> shift));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  const uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
  file->insert(file->end(), body.begin(), body.end());
  for (int shift : {24, 16, 8, 0}) file->push_back(uint8_t(crc >> shift));
}

TEST(PngDecoder, TextChunksRidingOnATinyPictureCostNoMemory) {
  // Each compressed text inflates to almost 8 MB; a handful of kilobytes each.
  std::vector<uint8_t> text(8000000, 'x');
  uLongf packedSize = compressBound(uLong(text.size()));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress2(packed.data(), &packedSize, text.data(), uLong(text.size()), 9), Z_OK);
  packed.resize(packedSize);
  // zTXt data is the keyword, a null separator and compression method 0, followed by the deflate
  // stream.
  std::vector<uint8_t> ztxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  ztxt.insert(ztxt.end(), packed.begin(), packed.end());
  // iTXt data is the keyword, a null, compression flag 1, method 0, then empty language and
  // translated-keyword fields, each ended by a null.
  std::vector<uint8_t> itxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 1, 0, 0, 0};
  itxt.insert(itxt.end(), packed.begin(), packed.end());
  text = {};

  const std::vector<uint8_t> plain = oil::EncodePng(MakePicture(1, 1));
  std::vector<uint8_t> file(plain.begin(), plain.begin() + 33);  // signature and IHDR
  // 40 rounds of two chunks make the 80 texts that the closing comment counts.
  for (int i = 0; i < 40; ++i) {
    AppendChunk(&file, "zTXt", ztxt);
    AppendChunk(&file, "iTXt", itxt);
  }
  // A lowercase first letter marks this chunk type as ancillary, so a decoder is expected to skip
  // it rather than fail.
  AppendChunk(&file, "quIk", std::vector<uint8_t>(1000, 7));
  // The rest of the encoded picture, its image data and IEND, follows the added chunks.
  file.insert(file.end(), plain.begin() + 33, plain.end());
  // Keeps the file small, so any large memory rise during decoding can only come from inflating
  // the texts.
  ASSERT_LT(file.size(), size_t(2) << 20);

  // Resets the peak before taking the baseline, so the later difference counts only the decode.
  ResetPeakMemory();
  const size_t before = PeakMemory();
  oil::DecodedPicture out;
  std::string error;
  EXPECT_TRUE(oil::DecodePng(file.data(), file.size(), &out, &error)) << error;
  EXPECT_EQ(out.Width, 1);
  EXPECT_EQ(out.At(0, 0), MakePicture(1, 1).At(0, 0));
  // 80 texts of 8 MB would be 640 MB kept until the end of the decode.
  EXPECT_LT(PeakMemory() - before, size_t(32) << 20);
}

// A BMP file of any depth from a picture and, for indexed ones, a palette.
std::vector<uint8_t> MakeBmp(int width, int height, int bits, bool topDown,
                             const std::vector<uint32_t>& palette,
                             const std::function<uint32_t(int, int)>& value,
                             const std::vector<uint32_t>& masks = {}) {
  // Rows are padded to a multiple of 4 bytes. For example, width 9 at 4 bits is 36 bits, and (36 +
  // 31) / 32 * 4 gives 8 bytes.
  const uint32_t stride = (uint32_t(width) * bits + 31) / 32 * 4;
  const uint32_t headerSize = 40;
  const uint32_t extra = uint32_t(masks.size() * 4 + palette.size() * 4);
  StreamBuilder b;
  // The 14-byte file header: the "BM" tag, total file size, a reserved zero, and the offset of the
  // pixel data, which comes past the header, the masks and the palette.
  b.Raw({'B', 'M'}).U32(14 + headerSize + extra + stride * height).U32(0).U32(14 + headerSize + extra);
  // A negative height marks a top-down file. The next fields are 1 plane and the bit depth.
  b.U32(headerSize).U32(width).U32(topDown ? uint32_t(-height) : uint32_t(height)).U16(1).U16(bits);
  // Compression 0 means plain pixels, 3 means three bit masks, and 6 means four masks including
  // alpha. These are followed by image size and resolution, all zero.
  b.U32(masks.empty() ? 0 : (masks.size() == 4 ? 6 : 3)).U32(0).U32(0).U32(0);
  b.U32(uint32_t(palette.size())).U32(0);
  for (uint32_t m : masks) b.U32(m);
  // The top byte is cleared because the BMP palette's fourth byte is reserved.
  for (uint32_t c : palette) b.U32(c & 0xFFFFFF);
  for (int row = 0; row < height; ++row) {
    // Bottom-up files store the last picture row first.
    const int y = topDown ? row : height - 1 - row;
    std::vector<uint32_t> samples;
    for (int x = 0; x < width; ++x) samples.push_back(value(x, y));
    std::vector<uint8_t> bytes(stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = samples[x];
      // Sub-byte depths pack MSB first, as in PackRow. For these depths the loop below runs zero
      // times.
      if (bits < 8) bytes[x * bits / 8] |= uint8_t(v << (8 - bits - x * bits % 8));
      // Depths of 8 bits and more are written low byte first.
      for (int k = 0; k < bits / 8; ++k) bytes[x * bits / 8 + k] = uint8_t(v >> (8 * k));
    }
    b.Raw(bytes);
  }
  return b.bytes;
}

TEST(BmpDecoder, IndexedDepthsBottomUpAndTopDown) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF8000, 0x00FF00, 0x123456};
  for (int bits : {1, 4, 8}) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : " bottom-up"));
      const int colours = bits == 1 ? 2 : 4;
      // Depth 1 can address only two colours, so the index wraps at `colours`. Expected pixels are
      // opaque palette colours.
      auto index = [&](int x, int y) { return uint32_t(x + 3 * y) % colours; };
      const std::vector<uint32_t> used(palette.begin(), palette.begin() + colours);
      const std::vector<uint8_t> file = MakeBmp(9, 3, bits, topDown, used, index);
      oil::DecodedPicture p;
      std::string error;
      ASSERT_TRUE(oil::DecodeBmp(file.data(), file.size(), &p, &error)) << error;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(p.At(x, y), 0xFF000000u | palette[index(x, y)]);
    }
  }
}

TEST(BmpDecoder, SixteenAndThirtyTwoBitsPlainAndWithMasks) {
  struct Case {
    const char* what;
    int bits;
    std::vector<uint32_t> masks;
    uint32_t stored, expected;
  };
  // In 5-5-5, 0x7C1F sets every red and blue bit, giving magenta. In 5-6-5, 0x8000 is red 16 of
  // 31, which scales to 0x84. Without masks the 32-bit fourth byte is ignored and alpha is forced
  // to 0xFF.
  const Case cases[] = {
      {"16-bit 5-5-5", 16, {}, 0x7C1F, 0xFFFF00FF},
      {"16-bit 5-6-5", 16, {0xF800, 0x07E0, 0x001F}, 0x07E0, 0xFF00FF00},
      {"16-bit 5-6-5 half", 16, {0xF800, 0x07E0, 0x001F}, 0x8000, 0xFF840000},
      {"32-bit plain ignores the fourth byte", 32, {}, 0x11223344, 0xFF223344},
      {"32-bit with an alpha mask", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0x11223344,
       0x11223344},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> file = MakeBmp(3, 2, c.bits, false, {}, [&](int, int) { return c.stored; }, c.masks);
    oil::DecodedPicture p;
    std::string error;
    ASSERT_TRUE(oil::DecodeBmp(file.data(), file.size(), &p, &error)) << error;
    // In a 3 x 2 bottom-up file, (2, 1) is the last pixel of the first stored row.
    EXPECT_EQ(p.At(2, 1), c.expected);
  }
}

TEST(PictureDecoders, PngAndTwentyFourBitBmpOfOnePictureDecodeAlike) {
  const oil::DecodedPicture source = MakePicture(17, 11);
  const std::vector<uint8_t> png = oil::EncodePng(source);
  const std::vector<uint8_t> bmp = oil::EncodeBmp(source, false);
  oil::DecodedPicture fromPng, fromBmp;
  std::string error;
  ASSERT_TRUE(oil::DecodePng(png.data(), png.size(), &fromPng, &error)) << error;
  ASSERT_TRUE(oil::DecodeBmp(bmp.data(), bmp.size(), &fromBmp, &error)) << error;
  EXPECT_EQ(fromPng.Pixels, source.Pixels);
  EXPECT_EQ(fromBmp.Pixels, source.Pixels);
  const std::vector<uint8_t> bmp32 = oil::EncodeBmp(MakePicture(5, 4, true), true);
  // fromBmp already holds 17 x 11 pixels, so the match below also requires the decode to replace
  // earlier contents rather than append to them.
  ASSERT_TRUE(oil::DecodeBmp(bmp32.data(), bmp32.size(), &fromBmp, &error)) << error;
  EXPECT_EQ(fromBmp.Pixels, MakePicture(5, 4, true).Pixels);
}

TEST(BmpDecoder, RefusesDamageBeforeAllocating) {
  const std::vector<uint8_t> good = oil::EncodeBmp(MakePicture(4, 4), false);
  auto patched = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    // Stores v little-endian at byte offset `at`, as BMP fields are.
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Offsets follow the BMP headers: 10 is the pixel data offset, 14 the info header size, 18 the
  // width, 22 the height, and 30 the compression. A width of 8000 claims far more rows than the 4
  // x 4 data holds.
  const Case cases[] = {
      {"no BM", {'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}},
      {"rows cut off", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"huge width", patched(18, 8000)},
      {"width past the limit", patched(18, 100000)},
      {"zero height", patched(22, 0)},
      {"pixel offset past the end", patched(10, 0xFFFFFFF0)},
      {"bits per pixel 7", patched(28, 7 | 1u << 16)},
      {"run-length compression", patched(30, 1)},
      {"header size 5", patched(14, 5)},
      {"header size past the end", patched(14, 4000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oil::DecodedPicture p;
    std::string error;
    // Every case must fail with a message and leave no pixels in the output.
    EXPECT_FALSE(oil::DecodeBmp(c.bytes.data(), c.bytes.size(), &p, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(p.Pixels.empty());
  }
}

}  // namespace
