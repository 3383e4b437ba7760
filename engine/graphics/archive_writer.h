#pragma once
// Writes image archives ("Data\data.oil"): the resource header, the component
// stream signature and the "List" collection of named, tiled pictures. What
// this writes, the archive reader reads back identically.
#include <cstdint>
#include <string>
#include <vector>

namespace oil {

struct ArchiveItemData {
  std::string Name;
  // Picture class as stored: "TPNGObject" (PNG file bytes), "TBitmap" (BMP file
  // bytes) or "" for an item without a picture.
  std::string PictureClass = "TPNGObject";
  std::vector<uint8_t> PictureData;  // the encoded file
  int32_t TileWidth = 1;
  int32_t TileHeight = 1;
  bool Transparent = false;
  uint32_t TransparentColor = 0;  // platform colour, 0x00BBGGRR
  std::string Filepath;
};

// The archive as bytes.
std::vector<uint8_t> EncodeArchive(const std::vector<ArchiveItemData>& items);
// Writes the archive to a file path of the OS; false with a reason on failure.
bool WriteArchive(const std::string& path, const std::vector<ArchiveItemData>& items,
                  std::string* error);

}  // namespace oil
