// The archive writer: the same layout the reader takes apart, written with the
// smallest integer tag for every number, as the stream format's own writer does.
#include "engine/graphics/archive_writer.h"

#include <limits>

#include "engine/graphics/archive_format.h"
#include "engine/platform/files.h"

namespace oil {
namespace {

// Collects the stream's bytes in a growing vector; every number goes in least significant byte
// first, and Bytes() hands out the vector itself so callers can move it out.
class ByteSink {
 public:
  void Byte(uint8_t b) { bytes_.push_back(b); }
  void Tag(ValueTag t) { Byte(static_cast<uint8_t>(t)); }
  void U16(uint16_t v) {
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  // A property or class name: one length byte, at most 255 bytes.
  void ShortString(const std::string& s) {
    // The one length byte can count at most 255, so a longer string keeps only its first 255
    // bytes.
    const size_t n = s.size() > 255 ? 255 : s.size();
    Byte(static_cast<uint8_t>(n));
    Raw(s.data(), n);
  }
  // Picks the smallest tag the value fits: 100 goes as Int8 (2 bytes with the tag), 300 as Int16
  // (3 bytes), 70000 as Int32 (5 bytes). The reader widens each back with its sign.
  void IntegerValue(int32_t v) {
    if (v >= std::numeric_limits<int8_t>::min() && v <= std::numeric_limits<int8_t>::max()) {
      Tag(ValueTag::Int8);
      Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else if (v >= std::numeric_limits<int16_t>::min() &&
               v <= std::numeric_limits<int16_t>::max()) {
      Tag(ValueTag::Int16);
      U16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    } else {
      Tag(ValueTag::Int32);
      U32(static_cast<uint32_t>(v));
    }
  }
  // Strings over 255 bytes take a 32-bit length instead; the reader's ReadText accepts both String
  // and LString for text properties.
  void StringValue(const std::string& s) {
    if (s.size() <= 255) {
      Tag(ValueTag::String);
      ShortString(s);
    } else {
      Tag(ValueTag::LString);
      U32(static_cast<uint32_t>(s.size()));
      Raw(s.data(), s.size());
    }
  }
  void BoolValue(bool b) { Tag(b ? ValueTag::True : ValueTag::False); }

  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The payload of Picture.Data: the class name, then the class's own data.
std::vector<uint8_t> PictureData(const ArchiveItemData& item) {
  ByteSink sink;
  sink.ShortString(item.PictureClass);
  // Only a bitmap carries its own size before the file. For the other classes the reader takes
  // every byte after the class name as the picture's data.
  if (item.PictureClass == kBitmapClass) sink.U32(static_cast<uint32_t>(item.PictureData.size()));
  sink.Raw(item.PictureData.data(), item.PictureData.size());
  return std::move(sink.Bytes());
}

void WriteItem(ByteSink& sink, const ArchiveItemData& item) {
  sink.Tag(ValueTag::List);
  sink.ShortString("Name");
  sink.StringValue(item.Name);
  // Without a class the item gets no Picture.Data at all, and the reader leaves its picture empty.
  if (!item.PictureClass.empty()) {
    const std::vector<uint8_t> data = PictureData(item);
    sink.ShortString("Picture.Data");
    sink.Tag(ValueTag::Binary);
    sink.U32(static_cast<uint32_t>(data.size()));
    sink.Raw(data.data(), data.size());
  }
  sink.ShortString("TileHeight");
  sink.IntegerValue(item.TileHeight);
  sink.ShortString("TileWidth");
  sink.IntegerValue(item.TileWidth);
  sink.ShortString("TransparentColor");
  // System colours have the top bit set and become negative here, so they go as Int32. The reader
  // casts them back to the same unsigned bits.
  sink.IntegerValue(static_cast<int32_t>(item.TransparentColor));
  sink.ShortString("Transparent");
  sink.BoolValue(item.Transparent);
  if (!item.Filepath.empty()) {
    sink.ShortString("Filepath");
    sink.StringValue(item.Filepath);
  }
  sink.Tag(ValueTag::Null);  // end of the item's properties
}

}  // namespace

std::vector<uint8_t> EncodeArchive(const std::vector<ArchiveItemData>& items) {
  ByteSink stream;
  // No prefix byte of 0xF0 or above comes before the class name, so the reader reads no child
  // position.
  stream.Raw(kStreamSignature, sizeof kStreamSignature);
  stream.ShortString(kRootClassName);
  stream.ShortString("ImageListCollection");
  stream.ShortString("List");
  stream.Tag(ValueTag::Collection);
  for (const ArchiveItemData& item : items) WriteItem(stream, item);
  // These three terminators close, in turn, the reader's ReadCollection, ReadRootProperties and
  // ReadChildren loops.
  stream.Tag(ValueTag::Null);  // end of the collection
  stream.Tag(ValueTag::Null);  // end of the root's properties
  stream.Tag(ValueTag::Null);  // no child objects

  ByteSink file;
  file.Byte(kResourceMarker);
  file.U16(kResourceTypeRcData);
  const std::string resourceName = "TIMAGELISTCOLLECTIONCOMPONENT";
  // The size + 1 writes c_str's terminating zero, which the reader needs within 75 bytes.
  file.Raw(resourceName.c_str(), resourceName.size() + 1);
  file.U16(0x1030);  // moveable, pure, discardable
  // The stream's size; the reader skips it together with the flags.
  file.U32(static_cast<uint32_t>(stream.Bytes().size()));
  file.Raw(stream.Bytes().data(), stream.Bytes().size());
  return std::move(file.Bytes());
}

bool WriteArchive(const std::string& path, const std::vector<ArchiveItemData>& items,
                  std::string* error) {
  // Every item is checked before anything is encoded, so no file is written when any item fails.
  for (const ArchiveItemData& item : items) {
    // A tile size of 0 cannot be read back: the reader stops the load there.
    if (item.TileWidth == 0 || item.TileHeight == 0) {
      if (error) *error = "picture \"" + item.Name + "\" has a tile size of 0";
      return false;
    }
    // The reader rejects a picture class name longer than 63 bytes.
    if (item.PictureClass.size() > static_cast<size_t>(kMaxPictureClassLength)) {
      if (error) *error = "picture \"" + item.Name + "\" has a class name longer than 63 bytes";
      return false;
    }
  }
  const std::vector<uint8_t> bytes = EncodeArchive(items);
  if (!platform::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()))) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace oil
