#pragma once
// Small pictures and hand-built archive streams for the archive tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/archive_format.h"
#include "engine/graphics/archive_writer.h"
#include "engine/graphics/decoded_picture.h"
#include "engine/graphics/png_codec.h"

namespace fixtures {

// A picture whose every pixel differs from its neighbours; opaque unless asked.
inline oil::DecodedPicture MakePicture(int w, int h, bool withAlpha = false, uint32_t seed = 1) {
  oil::DecodedPicture p;
  p.Width = w;
  p.Height = h;
  p.Pixels.resize(size_t(w) * h);
  uint32_t s = seed * 2654435761u;
  for (uint32_t& px : p.Pixels) {
    s = s * 1664525u + 1013904223u;
    const uint32_t alpha = withAlpha ? (s & 0xFF) << 24 : 0xFF000000u;
    px = alpha | (s >> 8 & 0xFFFFFF);
  }
  return p;
}

inline oil::ArchiveItemData PngItem(const std::string& name, const oil::DecodedPicture& picture,
                                    int tileWidth, int tileHeight) {
  oil::ArchiveItemData item;
  item.Name = name;
  item.PictureData = oil::EncodePng(picture);
  item.TileWidth = tileWidth;
  item.TileHeight = tileHeight;
  return item;
}

// Writes component-stream bytes by hand, the way any writer of the format may.
class StreamBuilder {
 public:
  StreamBuilder& Byte(uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  StreamBuilder& Tag(oil::ValueTag t) { return Byte(static_cast<uint8_t>(t)); }
  StreamBuilder& U16(uint16_t v) { return Byte(v & 0xFF).Byte(v >> 8); }
  StreamBuilder& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  StreamBuilder& Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  StreamBuilder& Short(const std::string& s) {
    Byte(static_cast<uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& Prop(const std::string& name) { return Short(name); }
  StreamBuilder& Int8(int8_t v) { return Tag(oil::ValueTag::Int8).Byte(uint8_t(v)); }
  StreamBuilder& Int16(int16_t v) { return Tag(oil::ValueTag::Int16).U16(uint16_t(v)); }
  StreamBuilder& Int32(int32_t v) { return Tag(oil::ValueTag::Int32).U32(uint32_t(v)); }
  StreamBuilder& String(const std::string& s) { return Tag(oil::ValueTag::String).Short(s); }
  StreamBuilder& LongString(oil::ValueTag tag, const std::string& s) {
    Tag(tag).U32(uint32_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& WideString(const std::u16string& s) {
    Tag(oil::ValueTag::WString).U32(uint32_t(s.size()));
    for (char16_t c : s) U16(c);
    return *this;
  }
  StreamBuilder& Binary(const std::vector<uint8_t>& b) {
    Tag(oil::ValueTag::Binary).U32(uint32_t(b.size()));
    return Raw(b);
  }
  // Picture.Data holding a PNG file.
  StreamBuilder& PngPicture(const oil::DecodedPicture& p) {
    StreamBuilder data;
    data.Short("TPNGObject").Raw(oil::EncodePng(p));
    return Prop("Picture.Data").Binary(data.bytes);
  }
  // The start of an archive up to the first item of the List.
  StreamBuilder& Begin() {
    return Byte(0xFF).U16(10).Raw({'P', 'I', 'X', 0}).U16(0x1030).U32(0)
        .Raw({'T', 'P', 'F', '0'}).Short("TImageListCollectionComponent").Short("Images")
        .Prop("List").Tag(oil::ValueTag::Collection);
  }
  StreamBuilder& Item() { return Tag(oil::ValueTag::List); }
  StreamBuilder& EndList() { return Byte(0); }
  // Ends the List, the root's properties and its children.
  StreamBuilder& End() { return Byte(0).Byte(0).Byte(0); }

  std::vector<uint8_t> bytes;
};

}  // namespace fixtures
