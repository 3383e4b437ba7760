/*
 * Seals a cache file by appending a CRC-32 of its bytes, in the machine's own byte order.
 * Unsealing checks that checksum first and then the key at the front, and returns a view of the
 * bytes between them.
 */
#include "engine/platform/sealed_file.h"

#include <cstring>

#include "engine/platform/checksums.h"

namespace platform {

void SealFile(std::string& contents) {
  const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
  char bytes[sizeof crc];
  std::memcpy(bytes, &crc, sizeof crc);
  contents.append(bytes, sizeof crc);
}

std::optional<std::span<const uint8_t>> UnsealFile(const std::string& key, const uint8_t* data, size_t size) {
  // The checksum first: what follows is read from intact bytes only.
  uint32_t stored = 0;
  // Fewer bytes than a checksum means nothing to check, and it keeps the subtraction below from
  // wrapping.
  if (size < sizeof stored) return std::nullopt;
  size -= sizeof stored;
  std::memcpy(&stored, data + size, sizeof stored);
  if (Crc32(data, size) != stored) return std::nullopt;
  if (size < key.size() || std::memcmp(data, key.data(), key.size()) != 0) return std::nullopt;
  // The span points into `data` and lives only as long as the caller's buffer.
  return std::span<const uint8_t>(data + key.size(), size - key.size());
}

}  // namespace platform
