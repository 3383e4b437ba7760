#pragma once
// Reads the image archive ("Data\data.oil") from memory: the resource header,
// the component stream and its "List" collection of named, tiled pictures.
// Pure bytes in, items out: no files, no device, nothing allocated that the
// archive's own bytes do not pay for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/decoded_picture.h"

namespace oil {

inline constexpr const char* kStreamErrorText =
    "The stream could not be loaded, either it is corrupt or encrypted!";
inline constexpr const char* kStreamErrorCaption = "Error!";
inline constexpr const char* kFileErrorText = "Cannot be loaded - file error or file crypted!";

// The picture of an item as the archive holds it.
struct ArchivePicture {
  // The picture's class: "TBitmap", "TPNGObject", "TIcon", "TMetafile", or ""
  // when the archive named a class nobody knows (the picture is then empty).
  std::string ClassName;
  DecodedPicture Pixels;
  // Icon and metafile data: known kinds of picture that cannot become textures.
  std::vector<uint8_t> ForeignData;

  bool Empty() const { return Pixels.Empty() && ForeignData.empty(); }
  bool Decodable() const { return !Pixels.Empty(); }
};

struct ArchiveItem {
  std::string Name;
  ArchivePicture Picture;
  int32_t TileHeight = 1;
  int32_t TileWidth = 1;
  uint32_t TransparentColor = 0;  // platform colour, 0x00BBGGRR or a system colour
  bool Transparent = false;
  std::string Filepath;
};

struct ArchiveReadResult {
  // Every item begun before a failure, the one being read included.
  std::vector<ArchiveItem> Items;
  bool Ok = true;
  std::string Error;        // what went wrong, for people inspecting archives
  size_t ErrorOffset = 0;   // where in the file
};

ArchiveReadResult ReadArchive(const uint8_t* data, size_t size);

// The picture data of a Picture.Data value: class name, then the class's data.
bool ReadPictureData(const uint8_t* data, size_t size, ArchivePicture* out, std::string* error);

// A colour name of the archive ("clFuchsia", "clBtnFace" ...); false when unknown.
bool ColorFromName(const std::string& name, uint32_t* color);

}  // namespace oil
