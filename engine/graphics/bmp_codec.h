#pragma once
// BMP files in memory: every uncompressed layout (1, 4, 8, 16, 24 and 32 bits
// per pixel, bottom-up or top-down, palettes and bit-field masks), and a
// 24- or 32-bit writer for tools and tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/decoded_picture.h"

namespace oil {

// False with a reason when the bytes are not a BMP file this reader takes.
bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture* out, std::string* error);

// A bottom-up BMP file: 24 bits per pixel (alpha dropped) or 32 bits with
// alpha in bit-field masks.
std::vector<uint8_t> EncodeBmp(const DecodedPicture& picture, bool withAlpha);

}  // namespace oil
