/*
 * Stores and restores a TCheckedPictures as a file tied to one archive's exact bytes. PutKey
 * writes the key: the magic, kFormat, the libpng and zlib versions, and the archive's size, CRC-32
 * and Adler-32. Encode follows the key with the picture sizes and then each mask, and seals the
 * whole. Decode builds the same key from the archive at hand and gets a body back from UnsealFile
 * only for that key. It then reads the body with Reader and refuses anything out of range or left
 * over. Read and Write wrap these two around the file in the folder.
 */
#include "engine/graphics/checked_pictures.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

#include "engine/graphics/png_codec.h"
#include "engine/platform/checksums.h"
#include "engine/platform/files.h"
#include "engine/platform/sealed_file.h"

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'C', 'P'};

class Writer {
 public:
  template <typename T>
  void Put(T value) {
    char bytes[sizeof(T)];
    // The value's bytes go out in the machine's own order, and Reader::Get copies them back the
    // same way.
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
  }
  std::string out;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  bool Get(T* value) {
    // at_ never passes size_, so this subtraction cannot wrap. A short read leaves both the value
    // and the position untouched.
    if (size_ - at_ < sizeof(T)) return false;
    std::memcpy(value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

// What the file must match before anything else of it is read.
void PutKey(Writer& w, const std::vector<uint8_t>& archive) {
  for (char c : kMagic) w.Put(c);
  w.Put<uint32_t>(TCheckedPicturesFile::kFormat);
  w.Put<uint32_t>(static_cast<uint32_t>(png_access_version_number()));
  w.Put<uint32_t>(static_cast<uint32_t>(zlibVersion()[0]) << 24 | ZLIB_VERNUM);
  w.Put<uint64_t>(archive.size());
  w.Put<uint32_t>(platform::Crc32(archive.data(), archive.size()));
  w.Put<uint32_t>(platform::Adler32(archive.data(), archive.size()));
}

}  // namespace

std::string TCheckedPicturesFile::Encode(const std::vector<uint8_t>& archive, const TCheckedPictures& checked) {
  Writer w;
  size_t words = 0;
  for (const auto& entry : checked.Masks) words += entry.second.Bits.size();
  w.out.reserve(64 + checked.Sizes.size() * 8 + checked.Masks.size() * 24 + words * sizeof(uint64_t));
  PutKey(w, archive);
  w.Put<uint64_t>(checked.Sizes.size());
  for (const oil::PictureSize& s : checked.Sizes) {
    w.Put<int32_t>(s.Width);
    w.Put<int32_t>(s.Height);
  }
  w.Put<uint64_t>(checked.Masks.size());
  // The map yields picture numbers in ascending order.
  for (const auto& [number, mask] : checked.Masks) {
    w.Put<int64_t>(number);
    w.Put<int32_t>(mask.Width);
    w.Put<int32_t>(mask.Height);
    w.Put<uint64_t>(mask.Bits.size());
    w.out.append(reinterpret_cast<const char*>(mask.Bits.data()), mask.Bits.size() * sizeof(uint64_t));
  }
  platform::SealFile(w.out);
  return std::move(w.out);
}

std::optional<TCheckedPictures> TCheckedPicturesFile::Decode(const std::vector<uint8_t>& archive, const uint8_t* data,
                                                             size_t size) {
  Writer key;
  PutKey(key, archive);
  const std::optional<std::span<const uint8_t>> body = platform::UnsealFile(key.out, data, size);
  if (!body) return std::nullopt;
  Reader r(body->data(), body->size());

  TCheckedPictures checked;
  uint64_t count = 0;
  // Each size takes 8 bytes, so with 100 bytes left at most 12 sizes fit. A larger count is damage
  // and is refused before anything is allocated.
  if (!r.Get(&count) || count > r.Left() / 8) return std::nullopt;
  checked.Sizes.resize(count);
  for (oil::PictureSize& s : checked.Sizes) {
    if (!r.Get(&s.Width) || !r.Get(&s.Height)) return std::nullopt;
    if (s.Width <= 0 || s.Height <= 0 || s.Width > oil::kMaxPictureSide || s.Height > oil::kMaxPictureSide)
      return std::nullopt;
  }
  uint64_t masks = 0;
  // A mask belongs to one picture, so there can be no more masks than sizes.
  if (!r.Get(&masks) || masks > count) return std::nullopt;
  for (uint64_t m = 0; m < masks; ++m) {
    int64_t number = 0;
    TSolidMask mask;
    uint64_t words = 0;
    if (!r.Get(&number) || !r.Get(&mask.Width) || !r.Get(&mask.Height) || !r.Get(&words)) return std::nullopt;
    // The number must index Sizes and must not repeat.
    if (number < 0 || uint64_t(number) >= count || checked.Masks.count(number)) return std::nullopt;
    const oil::PictureSize& size = checked.Sizes[size_t(number)];
    if (mask.Width != size.Width || mask.Height != size.Height) return std::nullopt;
    // There is one bit per texel, rounded up to whole words: 10 by 10 texels is 100 bits, which is
    // 2 words. All of those words must still be in the body.
    if (words != (uint64_t(mask.Width) * uint64_t(mask.Height) + 63) / 64 || words > r.Left() / 8) return std::nullopt;
    mask.Bits.resize(words);
    // These reads cannot fail, because the words were checked against the bytes left.
    for (uint64_t& word : mask.Bits) r.Get(&word);
    checked.Masks.emplace(number, std::move(mask));
  }
  // Trailing bytes mean the body is not what Encode wrote.
  if (r.Left() != 0) return std::nullopt;
  return checked;
}

std::optional<TCheckedPictures> TCheckedPicturesFile::Read(const std::vector<uint8_t>& archive) const {
  if (folder_.empty()) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = platform::ReadWholeFile(folder_ + "/" + kFileName);
  } catch (const std::exception&) {
    return std::nullopt;  // no memory for it: the archive is decoded instead
  }
  if (!bytes) return std::nullopt;
  return Decode(archive, bytes->data(), bytes->size());
}

void TCheckedPicturesFile::Write(const std::vector<uint8_t>& archive, const TCheckedPictures& checked) const {
  // With no folder, or one that cannot be made, nothing is written.
  if (folder_.empty() || !platform::MakeFolders(folder_)) return;
  platform::WriteCacheFile(folder_ + "/" + kFileName, Encode(archive, checked));
}
