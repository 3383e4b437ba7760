#pragma once
// Reads little-endian values from a byte range that it never leaves: every
// read first checks the bytes that are left, and a failed read reads nothing.
#include <cstddef>
#include <cstdint>
#include <string>

namespace oil {

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Offset() const { return pos_; }
  size_t Left() const { return size_ - pos_; }
  const uint8_t* Here() const { return data_ + pos_; }

  bool Skip(size_t n) {
    if (n > Left()) return false;
    pos_ += n;
    return true;
  }
  bool U8(uint8_t* v) {
    if (Left() < 1) return false;
    *v = data_[pos_++];
    return true;
  }
  bool Peek(uint8_t* v) const {
    if (Left() < 1) return false;
    *v = data_[pos_];
    return true;
  }
  bool U16(uint16_t* v) {
    if (Left() < 2) return false;
    *v = LoadU16(Here());
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    if (Left() < 4) return false;
    *v = LoadU32(Here());
    pos_ += 4;
    return true;
  }
  bool Bytes(size_t n, std::string* out) {
    if (n > Left()) return false;
    out->assign(reinterpret_cast<const char*>(Here()), n);
    pos_ += n;
    return true;
  }
  // One length byte, then that many bytes.
  bool ShortString(std::string* out) {
    uint8_t n = 0;
    if (Left() < 1 || static_cast<size_t>(data_[pos_]) + 1 > Left()) return false;
    U8(&n);
    return Bytes(n, out);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace oil
