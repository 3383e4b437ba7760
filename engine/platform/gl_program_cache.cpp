#include "engine/platform/gl_program_cache.h"

#include <zlib.h>

#include <cstring>

#include "engine/platform/files.h"

namespace platform {
namespace {

constexpr char kMagic[4] = {'Q', 'V', 'G', 'P'};
constexpr uint32_t kFormat = 1;  // of this file, not of the driver's binary

void PutU32(std::string& out, uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

bool GetU32(const uint8_t* data, size_t size, size_t& at, uint32_t* value) {
  if (size - at < 4) return false;
  std::memcpy(value, data + at, 4);
  at += 4;
  return true;
}

uint32_t Crc(const void* data, size_t size) {
  // Files of this kind are a few kilobytes: one call of zlib's checksum.
  return static_cast<uint32_t>(crc32(0L, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

}  // namespace

std::string ProgramBinaryFile::Encode(const std::string& key, const ProgramBinary& binary) {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kFormat);
  PutU32(out, static_cast<uint32_t>(key.size()));
  out += key;
  PutU32(out, binary.Format);
  PutU32(out, static_cast<uint32_t>(binary.Bytes.size()));
  out.append(reinterpret_cast<const char*>(binary.Bytes.data()), binary.Bytes.size());
  PutU32(out, Crc(out.data(), out.size()));
  return out;
}

std::optional<ProgramBinary> ProgramBinaryFile::Decode(const std::string& key, const uint8_t* data, size_t size) {
  // The checksum first: nothing of a damaged file is read.
  if (size < sizeof kMagic + 4 * 5) return std::nullopt;
  uint32_t stored = 0;
  std::memcpy(&stored, data + size - 4, 4);
  if (stored != Crc(data, size - 4)) return std::nullopt;
  size -= 4;
  if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return std::nullopt;
  size_t at = sizeof kMagic;
  uint32_t format = 0, keySize = 0;
  if (!GetU32(data, size, at, &format) || format != kFormat) return std::nullopt;
  if (!GetU32(data, size, at, &keySize) || size - at < keySize) return std::nullopt;
  if (key.size() != keySize || std::memcmp(data + at, key.data(), keySize) != 0) return std::nullopt;
  at += keySize;
  ProgramBinary binary;
  uint32_t length = 0;
  if (!GetU32(data, size, at, &binary.Format) || !GetU32(data, size, at, &length)) return std::nullopt;
  if (length == 0 || size - at != length) return std::nullopt;
  binary.Bytes.assign(data + at, data + at + length);
  return binary;
}

std::optional<ProgramBinary> ProgramBinaryFile::Read(const std::string& key) const {
  if (folder_.empty()) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = ReadWholeFile(folder_ + "/" + kFileName);
  } catch (const std::exception&) {
    return std::nullopt;  // no memory for it: the program is compiled instead
  }
  if (!bytes) return std::nullopt;
  return Decode(key, bytes->data(), bytes->size());
}

void ProgramBinaryFile::Write(const std::string& key, const ProgramBinary& binary) const {
  if (folder_.empty() || binary.Bytes.empty() || !MakeFolders(folder_)) return;
  WriteCacheFile(folder_ + "/" + kFileName, Encode(key, binary));
}

}  // namespace platform
