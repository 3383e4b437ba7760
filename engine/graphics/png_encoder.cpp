// Writing 8-bit RGBA PNG files into memory with libpng.
#include <png.h>

#include <csetjmp>

#include "engine/graphics/png_codec.h"

namespace oil {
namespace {

// libpng calls this for each block of output, so the file is appended to the vector in the order
// it is written.
void WriteToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void FlushNothing(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const DecodedPicture& picture) {
  std::vector<uint8_t> file;
  // An empty picture gives an empty vector, the same result as a failure.
  if (picture.Empty()) return file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return file;
  png_infop info = png_create_info_struct(png);
  png_bytep volatile row = nullptr;
  // With no error handler given, libpng's errors jump back here. The volatile row still holds the
  // buffer from png_malloc, so it is freed and the partial file is dropped.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_free(png, row);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    file.clear();
    return file;
  }
  png_set_write_fn(png, &file, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, picture.Width, picture.Height, 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  row = static_cast<png_bytep>(png_malloc(png, size_t(picture.Width) * 4));
  for (int32_t y = 0; y < picture.Height; ++y) {
    for (int32_t x = 0; x < picture.Width; ++x) {
      const uint32_t p = picture.At(x, y);
      // Pixels are 0xAARRGGBB words written out as R, G, B, A bytes. For example, 0x80FF2010
      // becomes FF 20 10 80.
      row[4 * x + 0] = static_cast<png_byte>(p >> 16);
      row[4 * x + 1] = static_cast<png_byte>(p >> 8);
      row[4 * x + 2] = static_cast<png_byte>(p);
      row[4 * x + 3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_free(png, row);
  png_destroy_write_struct(&png, &info);
  return file;
}

}  // namespace oil
