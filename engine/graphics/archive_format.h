#pragma once
// Building blocks of the image archive: the value tags of the component
// stream and the names the archive uses. Shared by the reader and the writer.
#include <cstdint>
#include <string_view>

namespace oil {

enum class ValueTag : uint8_t {
  Null = 0,        // end of a list
  List = 1,        // values until a Null tag
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,    // 10-byte float
  String = 6,      // 1 length byte + bytes
  Ident = 7,       // 1 length byte + bytes
  False = 8,
  True = 9,
  Binary = 10,     // 32-bit length + bytes
  Set = 11,        // short strings until an empty one
  LString = 12,    // 32-bit length + bytes
  Nil = 13,
  Collection = 14,
  Single = 15,     // 4-byte float
  Currency = 16,   // 8 bytes
  Date = 17,       // 8 bytes
  WString = 18,    // 32-bit length in characters + UTF-16LE
  Int64 = 19,
  Utf8String = 20, // 32-bit length + bytes
};
constexpr uint8_t kLastValueTag = 20;

constexpr uint8_t kResourceMarker = 0xFF;
constexpr uint16_t kResourceTypeRcData = 10;
constexpr int kMaxResourceNameLength = 75;
constexpr char kStreamSignature[4] = {'T', 'P', 'F', '0'};
constexpr int kMaxPictureClassLength = 63;

constexpr const char* kRootClassName = "TImageListCollectionComponent";
constexpr const char* kBitmapClass = "TBitmap";
constexpr const char* kPngClass = "TPNGObject";
constexpr const char* kIconClass = "TIcon";
constexpr const char* kMetafileClass = "TMetafile";

// Names of properties and identifiers compare without regard to ASCII case,
// as the stream format's own reader does.
inline bool SameIdent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace oil
