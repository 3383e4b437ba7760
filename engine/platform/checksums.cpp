#include "engine/platform/checksums.h"

#include <zlib.h>

#include <algorithm>

namespace platform {
namespace {

// zlib's checksums take at most a uInt of bytes at a time.
template <typename Sum>
uint32_t Checksum(Sum sum, const uint8_t* data, size_t size) {
  uLong value = sum(0L, Z_NULL, 0);
  while (size > 0) {
    const uInt part = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    value = sum(value, data, part);
    data += part;
    size -= part;
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size) { return Checksum(crc32, data, size); }
uint32_t Adler32(const uint8_t* data, size_t size) { return Checksum(adler32, data, size); }

}  // namespace platform
