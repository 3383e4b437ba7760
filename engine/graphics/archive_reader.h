#pragma once
// Reads the image archive ("Data\data.oil") from memory: the resource header,
// the component stream and its "List" collection of named, tiled pictures.
// Pure bytes in, items out: no files, no device, nothing allocated that the
// archive's own bytes do not pay for.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/decoded_picture.h"

namespace oil {

inline constexpr const char* kStreamErrorText =
    "The stream could not be loaded, either it is corrupt or encrypted!";
inline constexpr const char* kStreamErrorCaption = "Error!";
inline constexpr const char* kFileErrorText = "Cannot be loaded - file error or file crypted!";

// A bitmap or PNG file where it lies in the archive's bytes, which it keeps.
struct PictureFile {
  std::shared_ptr<const std::vector<uint8_t>> Archive;
  size_t Offset = 0, Size = 0;

  bool Empty() const { return Archive == nullptr || Size == 0; }
  const uint8_t* Data() const { return Archive ? Archive->data() + Offset : nullptr; }
};

// The picture of an item as the archive holds it.
struct ArchivePicture {
  // The picture's class: "TBitmap", "TPNGObject", "TIcon", "TMetafile", or ""
  // when the archive named a class nobody knows (the picture is then empty).
  std::string ClassName;
  // The decoded size of a bitmap or PNG picture; 0 x 0 for any other.
  int32_t Width = 0, Height = 0;
  // The decoded picture, unless the reader was given a picture handler.
  DecodedPicture Pixels;
  // The bitmap or PNG file itself, when the reader was given the archive's
  // bytes to share.
  PictureFile File;
  // Icon and metafile data: known kinds of picture that cannot become textures.
  std::vector<uint8_t> ForeignData;
  // The picture's number among all decodable pictures of the stream (the one
  // the picture handler was given), or -1.
  int64_t Number = -1;

  bool Empty() const { return Width <= 0 && ForeignData.empty(); }
  bool Decodable() const { return Width > 0; }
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

// The size a picture decoded to.
struct PictureSize {
  int32_t Width = 0, Height = 0;
  bool operator==(const PictureSize&) const = default;
};

struct ArchiveReadResult {
  // Every item begun before a failure, the one being read included.
  std::vector<ArchiveItem> Items;
  // The size of every picture of the stream by its number, when all of them
  // decoded (or were taken as checked); empty otherwise.
  std::vector<PictureSize> PictureSizes;
  bool Ok = true;
  std::string Error;        // what went wrong, for people inspecting archives
  size_t ErrorOffset = 0;   // where in the file
};

struct ArchiveReadOptions {
  // Takes each picture as soon as it is decoded, instead of Picture.Pixels.
  // Pictures are decoded on two threads once the whole stream is read, so
  // calls may come at the same time and in any order (never two for one
  // picture); `number` is the picture's Number, `item` the item as the whole
  // stream gives it. The pixels' memory is reused for the next picture. A picture that does not decode is damage, as always:
  // the result then ends at that item, and pictures after it do not count.
  std::function<void(int64_t number, const ArchiveItem& item, DecodedPicture& pixels)> OnPicture;
  // The bytes being read, when the pictures are to keep their files
  // (Picture.File): they then share these bytes.
  std::shared_ptr<const std::vector<uint8_t>> Archive;
  // The sizes of the stream's pictures as an earlier read of these very bytes
  // found them all to decode (its PictureSizes): nothing is decoded then, and
  // the picture handler is not called. Sizes of another count are not used.
  const std::vector<PictureSize>* CheckedSizes = nullptr;
};

ArchiveReadResult ReadArchive(const uint8_t* data, size_t size, const ArchiveReadOptions& options = {});

// Decodes a bitmap or PNG file by its picture class.
bool DecodePicture(const std::string& className, const uint8_t* data, size_t size, DecodedPicture* out,
                   std::string* error);

// The picture data of a Picture.Data value: class name, then the class's data.
bool ReadPictureData(const uint8_t* data, size_t size, ArchivePicture* out, std::string* error);

// A colour name of the archive ("clFuchsia", "clBtnFace" ...); false when unknown.
bool ColorFromName(const std::string& name, uint32_t* color);

}  // namespace oil
