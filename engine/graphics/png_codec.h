#pragma once
// PNG files in memory through libpng: every colour type and bit depth,
// interlaced or not, with tRNS transparency; and an RGBA writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/decoded_picture.h"

namespace oil {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// False with a reason when the bytes are not a complete PNG file (signature,
// chunks, IEND).
bool DecodePng(const uint8_t* data, size_t size, DecodedPicture* out, std::string* error);

// An 8-bit RGBA PNG file of the picture; empty on failure.
std::vector<uint8_t> EncodePng(const DecodedPicture& picture);

}  // namespace oil
