// Reading PNG files from memory with libpng. Every failure inside libpng comes
// back through its error callback as a jump to the setjmp point below; nothing
// that needs a destructor lives between the two.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/graphics/png_codec.h"

namespace oil {
namespace {

// Deflate packs at most about 1032 bytes into one, so a picture whose raw rows
// would need more than this many bytes per file byte cannot be in the file.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kInflateSlack = 1 << 16;
// Ancillary chunks are skipped unread, and any chunk libpng still allocates
// for may not inflate beyond this.
constexpr png_alloc_size_t kMaxChunkAllocation = 8u << 20;
// Kept chunks of one file at most (the game's pictures carry none).
constexpr png_uint_32 kMaxCachedChunks = 16;

struct MemoryReader {
  const uint8_t* Data;
  size_t Size;
  size_t Offset;
  char Error[200];
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->Size - reader->Offset) png_error(png, "PNG file is cut off");
  std::memcpy(out, reader->Data + reader->Offset, length);
  reader->Offset += length;
}

void OnPngError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<MemoryReader*>(png_get_error_ptr(png));
  std::snprintf(reader->Error, sizeof reader->Error, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedPicture* out, std::string* error) {
  // The picture's memory is kept for reuse, its old pixels too until they are
  // overwritten: a picture no larger than the last costs no clearing.
  out->Width = out->Height = 0;
  if (size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) {
    out->Pixels.clear();
    if (error) *error = "not a PNG file (bad signature)";
    return false;
  }
  MemoryReader reader{data, size, 0, "bad PNG file"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnPngError, OnPngWarning);
  if (!png) {
    if (error) *error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Set before setjmp: a jump back must not find it changed in a register.
  png_bytepp volatile rows = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_free(png, rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (error) *error = reader.Error;
    out->Width = out->Height = 0;
    out->Pixels.clear();
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(png, kMaxChunkAllocation);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  // Only IHDR, PLTE, tRNS, IDAT and IEND are read: text, profiles and unknown
  // chunks are skipped without being inflated or kept, so a picture costs
  // memory for its pixels, not for what rides along with them.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  const uint64_t rawRowBytes = (uint64_t(width) * png_get_channels(png, info) * bitDepth + 7) / 8 + 1;
  if (rawRowBytes * height > kMaxInflateRatio * size + kInflateSlack)
    png_error(png, "PNG size is larger than its data can hold");

  // Everything becomes 8-bit B, G, R, A bytes, which is 0xAARRGGBB as a
  // little-endian word: palettes and grey expanded, tRNS to alpha, 16-bit
  // channels scaled down, opaque alpha added where the file has none.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != size_t(width) * 4) png_error(png, "unexpected PNG row layout");

  // The rows are read straight into the picture (its vector belongs to the
  // caller, so a jump back skips no destructor).
  out->Width = static_cast<int32_t>(width);
  out->Height = static_cast<int32_t>(height);
  out->Pixels.resize(size_t(width) * height);
  rows = static_cast<png_bytepp>(png_malloc(png, sizeof(png_bytep) * height));
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(out->Pixels.data() + size_t(y) * width);
  png_read_image(png, rows);
  png_read_end(png, nullptr);  // the chunks up to and including IEND must be there
  png_free(png, rows);
  if constexpr (std::endian::native == std::endian::big) {
    for (uint32_t& p : out->Pixels) p = __builtin_bswap32(p);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace oil
