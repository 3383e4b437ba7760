#pragma once
// zlib's checksums over byte ranges of any length.
#include <cstddef>
#include <cstdint>

namespace platform {

uint32_t Crc32(const uint8_t* data, size_t size);
uint32_t Adler32(const uint8_t* data, size_t size);

}  // namespace platform
