#pragma once
// A linked shader program as the driver hands it out (a program binary), kept
// between runs: loading it spares the driver's shader compiler, the slowest
// step of making a drawing device (tens of milliseconds with software GL).
//
// The file is keyed by a text the caller makes of the driver's own
// description and the shader sources, and carries a checksum: a file for
// another driver or other sources, or a damaged one, is ignored (the caller
// compiles and replaces it). A driver may still refuse a matching binary
// (updated in place); the caller then compiles as well.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ProgramBinary {
  uint32_t Format = 0;  // the driver's binary format
  std::vector<uint8_t> Bytes;
};

class ProgramBinaryFile {
 public:
  static constexpr const char* kFileName = "gl-program.bin";

  // The file in `folder`; an empty folder means no file at all.
  explicit ProgramBinaryFile(std::string folder) : folder_(std::move(folder)) {}

  bool Enabled() const { return !folder_.empty(); }
  // The binary filed under exactly `key`, or nothing.
  std::optional<ProgramBinary> Read(const std::string& key) const;
  // Replaces the file; a folder that cannot take it is left as it is.
  void Write(const std::string& key, const ProgramBinary& binary) const;

  // The file's bytes (for tests of damaged files).
  static std::string Encode(const std::string& key, const ProgramBinary& binary);
  static std::optional<ProgramBinary> Decode(const std::string& key, const uint8_t* data, size_t size);

 private:
  std::string folder_;
};

}  // namespace platform
