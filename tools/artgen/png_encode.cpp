/*
 * Encodes an Image as an in-memory PNG with libpng. The image rows go straight from the RGBA
 * buffer, and the encoded bytes are appended to a vector through a custom write callback.
 */
#include "tools/artgen/png_encode.h"

#include <png.h>

#include <stdexcept>

namespace artgen {

namespace {

// libpng's write callback: the io pointer is the output vector handed to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) throw std::runtime_error("cannot start the PNG writer");
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp back to this setjmp, which then returns non-zero. The writer
  // is freed here and the error is raised as an exception.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG writer failed");
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  // 8-bit RGBA with straight alpha matches the Image layout, so each row can be passed to libpng
  // without conversion.
  png_set_IHDR(png, info, image.Width, image.Height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < image.Height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace artgen
