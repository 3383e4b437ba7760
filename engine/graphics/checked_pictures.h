#pragma once
// What reading an archive learned from decoding all its pictures, kept between
// runs: the size of each picture and the solid texels of each item's picture.
// An archive whose bytes are unchanged since then need not be decoded again
// before the first frame; its pictures still decode when first drawn.
//
// The file is keyed by the archive's size and checksums, the versions of the
// decoding libraries and kFormat, and carries a checksum of its own: a file
// for other bytes, other code or damaged is ignored (and then replaced).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/archive_reader.h"
#include "engine/graphics/solid_mask.h"

struct TCheckedPictures {
  std::vector<oil::PictureSize> Sizes;   // by picture number
  std::map<int64_t, TSolidMask> Masks;   // by picture number
};

class TCheckedPicturesFile {
 public:
  // Raise whenever what a picture decodes to or which texels count as solid
  // could change: a file of another format is never read.
  static constexpr uint32_t kFormat = 1;
  static constexpr const char* kFileName = "checked-pictures.bin";

  // The file in `folder`; an empty folder means no file at all.
  explicit TCheckedPicturesFile(std::string folder) : folder_(std::move(folder)) {}

  // What the file holds for exactly these archive bytes, or nothing.
  std::optional<TCheckedPictures> Read(const std::vector<uint8_t>& archive) const;
  // Replaces the file; a folder that cannot take it is left as it is.
  void Write(const std::vector<uint8_t>& archive, const TCheckedPictures& checked) const;

  // The file's bytes (for tests of damaged files).
  static std::string Encode(const std::vector<uint8_t>& archive, const TCheckedPictures& checked);
  static std::optional<TCheckedPictures> Decode(const std::vector<uint8_t>& archive, const uint8_t* data, size_t size);

 private:
  std::string folder_;
};
