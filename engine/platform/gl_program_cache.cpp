/*
 * Builds and reads the file that keeps one program binary between runs. Encode writes a header
 * (magic, file format, key length, key), then the driver's binary format and bytes, and hands the
 * whole to SealFile. Decode rebuilds the header from the caller's key and passes it to UnsealFile,
 * so the key must match exactly. Read and Write do nothing when the folder is empty.
 */
#include "engine/platform/gl_program_cache.h"

#include <cstring>

#include "engine/platform/files.h"
#include "engine/platform/sealed_file.h"

namespace platform {
namespace {

constexpr char kMagic[4] = {'Q', 'V', 'G', 'P'};
constexpr uint32_t kFormat = 2;  // of this file, not of the driver's binary

// Copies the value's bytes in the machine's own byte order, so a file is read back only where the
// same order is used.
void PutU32(std::string& out, uint32_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

// What a file for `key` begins with.
std::string Header(const std::string& key) {
  std::string header(kMagic, sizeof kMagic);
  PutU32(header, kFormat);
  PutU32(header, static_cast<uint32_t>(key.size()));
  return header + key;
}

}  // namespace

// The header, the driver's binary format, then the binary itself.
std::string ProgramBinaryFile::Encode(const std::string& key, const ProgramBinary& binary) {
  std::string out = Header(key);
  PutU32(out, binary.Format);
  out.append(reinterpret_cast<const char*>(binary.Bytes.data()), binary.Bytes.size());
  SealFile(out);
  return out;
}

std::optional<ProgramBinary> ProgramBinaryFile::Decode(const std::string& key, const uint8_t* data, size_t size) {
  const std::optional<std::span<const uint8_t>> body = UnsealFile(Header(key), data, size);
  ProgramBinary binary;
  // A body of four bytes or fewer holds a format but no binary, and is refused.
  if (!body || body->size() <= sizeof binary.Format) return std::nullopt;
  std::memcpy(&binary.Format, body->data(), sizeof binary.Format);
  binary.Bytes.assign(body->begin() + sizeof binary.Format, body->end());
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
  // An empty binary is never written.
  if (folder_.empty() || binary.Bytes.empty() || !MakeFolders(folder_)) return;
  WriteCacheFile(folder_ + "/" + kFileName, Encode(key, binary));
}

}  // namespace platform
