// The archive reader walks the bytes in the order the layout gives them. Every
// step checks what is left before it reads or allocates; the first failure
// stops the load and keeps the items begun so far.
#include "engine/graphics/archive_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/graphics/archive_format.h"
#include "engine/graphics/bmp_codec.h"
#include "engine/graphics/byte_cursor.h"
#include "engine/platform/text_codec.h"
#include "engine/graphics/png_codec.h"

namespace oil {
namespace {

// All pictures of one archive together: far above the game's own (about ten
// million pixels), far below what a hostile archive could otherwise claim.
constexpr size_t kMaxArchivePixels = size_t(64) << 20;
// Items of one archive: the game's has a few hundred. An empty item is two
// bytes in the file but a whole image item in memory, so their number is
// bounded as the pixels are.
constexpr size_t kMaxArchiveItems = size_t(1) << 16;

// A UTF-16LE string as UTF-8; lone surrogates become U+FFFD.
std::string Utf16ToUtf8(const uint8_t* p, size_t count) {
  std::string out;
  out.reserve(count);
  auto put = [&out](uint32_t cp) { platform::AppendUtf8(out, cp); };

  for (size_t i = 0; i < count; ++i) {
    const uint32_t unit = LoadU16(p + 2 * i);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
      const uint32_t low = LoadU16(p + 2 * (i + 1));
      if (low >= 0xDC00 && low < 0xE000) {
        put(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    put(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
  }
  return out;
}

// A picture found in the stream, to be decoded once the stream is read.
struct PendingPicture {
  static constexpr size_t kNoItem = SIZE_MAX;
  size_t Item = 0;       // index into the items; kNoItem once a later list replaced them
  std::string ItemName;  // the item's name when the picture was read
  const uint8_t* Bytes = nullptr;
  size_t Size = 0;
  std::string ClassName;
  uint64_t PixelsClaimed = 0;  // what its header says it holds (PNG), else 0
};

// Where the stream must be treated as damaged although its bytes read well:
// the picture of that number did not decode (or was one too many pixels).
struct ForcedStop {
  int64_t Picture = -1;
  std::string Reason;
};

// The pixel count a PNG file's header announces; 0 when it has none.
uint64_t PngPixelsClaimed(const uint8_t* p, size_t size) {
  if (size < 24 || std::memcmp(p, kPngSignature, sizeof kPngSignature) != 0) return 0;
  const auto be32 = [](const uint8_t* q) {
    return uint32_t(q[0]) << 24 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3];
  };
  return uint64_t(be32(p + 16)) * be32(p + 20);
}

// Splits picture data into its class and the file it carries. A bitmap or PNG
// file goes to *file (not decoded); icon and metafile data to out->ForeignData.
bool ReadPictureHeader(const uint8_t* data, size_t size, ArchivePicture* out,
                       std::optional<std::pair<const uint8_t*, size_t>>* file, std::string* error) {
  *out = ArchivePicture{};
  file->reset();
  ByteCursor in(data, size);
  std::string className;
  if (!in.ShortString(&className)) {
    *error = "picture class name is cut off";
    return false;
  }
  if (className.size() > static_cast<size_t>(kMaxPictureClassLength)) {
    *error = "picture class name longer than 63 bytes";
    return false;
  }
  if (className == kBitmapClass) {
    out->ClassName = className;
    uint32_t length = 0;
    if (!in.U32(&length)) {
      *error = "bitmap size is cut off";
      return false;
    }
    if (static_cast<int32_t>(length) < 0 || length > in.Left()) {
      *error = "bitmap size past the end of the picture data";
      return false;
    }
    if (length > 0) file->emplace(in.Here(), length);  // 0: an empty bitmap
    return true;
  }
  if (className == kPngClass) {
    out->ClassName = className;
    file->emplace(in.Here(), in.Left());
    return true;
  }
  if (className == kIconClass || className == kMetafileClass) {
    out->ClassName = className;
    out->ForeignData.assign(in.Here(), in.Here() + in.Left());
    return true;
  }
  return true;  // a class nobody knows: the picture stays empty
}

class StreamReader {
 public:
  StreamReader(const uint8_t* data, size_t size, ArchiveReadResult* result, ForcedStop stop = {})
      : in_(data, size), result_(result), stop_(std::move(stop)) {}

  std::vector<PendingPicture>& Pictures() { return pictures_; }

  bool ReadAll() {
    return ReadResourceHeader() && ReadSignature() && ReadObjectHeader() && ReadRootProperties() &&
           ReadChildren();
  }

 private:
  bool Fail(const std::string& why) {
    if (result_->Ok) {
      result_->Ok = false;
      result_->Error = why;
      result_->ErrorOffset = in_.Offset();
    }
    return false;
  }
  bool Truncated() { return Fail("the archive ends too early"); }

  bool ReadResourceHeader() {
    uint8_t marker = 0;
    uint16_t type = 0;
    if (!in_.U8(&marker) || !in_.U16(&type)) return Truncated();
    if (marker != kResourceMarker || type != kResourceTypeRcData)
      return Fail("bad resource header");
    // The resource name ends with a zero byte within its 75 bytes.
    for (int i = 0;; ++i) {
      uint8_t c = 0;
      if (!in_.U8(&c)) return Truncated();
      if (c == 0) break;
      if (i == kMaxResourceNameLength) return Fail("resource name longer than 75 bytes");
    }
    // Memory flags and data size: nothing here relies on them.
    if (!in_.Skip(2 + 4)) return Truncated();
    return true;
  }

  bool ReadSignature() {
    std::string signature;
    if (!in_.Bytes(4, &signature)) return Truncated();
    if (std::memcmp(signature.data(), kStreamSignature, 4) != 0) return Fail("no \"TPF0\" signature");
    return true;
  }

  bool ReadObjectHeader() {
    uint8_t prefix = 0;
    if (!in_.Peek(&prefix)) return Truncated();
    if (prefix >= 0xF0) {
      in_.Skip(1);
      if (prefix & 0x02) {  // the child position follows
        int32_t position = 0;
        if (!ReadInteger(&position)) return false;
      }
    }
    std::string className, objectName;
    if (!in_.ShortString(&className) || !in_.ShortString(&objectName)) return Truncated();
    return true;
  }

  bool ReadRootProperties() {
    for (;;) {
      std::string name;
      if (!in_.ShortString(&name)) return Truncated();
      if (name.empty()) return true;  // end of the root's properties
      uint8_t tag = 0;
      if (!in_.U8(&tag)) return Truncated();
      if (SameIdent(name, "List")) {
        if (tag != static_cast<uint8_t>(ValueTag::Collection)) return BadTag(name, tag);
        if (!ReadCollection()) return false;
      } else if (SameIdent(name, "Tag")) {
        int32_t ignored = 0;
        if (!ReadIntegerPayload(tag, &ignored)) return BadTag(name, tag);
      } else {
        return Fail("unknown property \"" + name + "\" of the root object");
      }
    }
  }

  bool ReadChildren() {
    uint8_t end = 0;
    if (!in_.U8(&end)) return Truncated();
    if (end != 0) return Fail("unexpected child object");
    return true;
  }

  bool ReadCollection() {
    uint8_t next = 0;
    if (!in_.Peek(&next)) return Truncated();
    if (next != 0) {
      // A collection with items replaces the old ones; their pictures are
      // still checked, but belong to no item.
      result_->Items.clear();
      for (PendingPicture& p : pictures_) p.Item = PendingPicture::kNoItem;
    }
    for (;;) {
      if (!in_.U8(&next)) return Truncated();
      if (next == 0) return true;
      if (IsIntegerTag(next)) {  // an item index, not used
        int32_t ignored = 0;
        if (!ReadIntegerPayload(next, &ignored)) return Truncated();
        if (!in_.U8(&next)) return Truncated();
      }
      if (next != static_cast<uint8_t>(ValueTag::List)) return Fail("collection item expected");
      if (result_->Items.size() == kMaxArchiveItems)
        return Fail("more items than any archive of the game");
      result_->Items.emplace_back();
      if (!ReadItemProperties(&result_->Items.back())) return false;
    }
  }

  bool ReadItemProperties(ArchiveItem* item) {
    for (;;) {
      std::string name;
      if (!in_.ShortString(&name)) return Truncated();
      if (name.empty()) return true;  // end of the item
      uint8_t tag = 0;
      if (!in_.U8(&tag)) return Truncated();
      if (!ReadItemProperty(item, name, tag)) return false;
    }
  }

  bool ReadItemProperty(ArchiveItem* item, const std::string& name, uint8_t tag) {
    if (SameIdent(name, "Name")) return ReadText(name, tag, &item->Name);
    if (SameIdent(name, "Filepath")) return ReadText(name, tag, &item->Filepath);
    if (SameIdent(name, "TileHeight")) return ReadTileSize(name, tag, &item->TileHeight);
    if (SameIdent(name, "TileWidth")) return ReadTileSize(name, tag, &item->TileWidth);
    if (SameIdent(name, "Transparent")) {
      if (tag != static_cast<uint8_t>(ValueTag::False) && tag != static_cast<uint8_t>(ValueTag::True))
        return BadTag(name, tag);
      item->Transparent = tag == static_cast<uint8_t>(ValueTag::True);
      return true;
    }
    if (SameIdent(name, "TransparentColor")) return ReadColor(name, tag, &item->TransparentColor);
    if (SameIdent(name, "Picture.Data")) {
      if (tag != static_cast<uint8_t>(ValueTag::Binary)) return BadTag(name, tag);
      const uint8_t* payload = nullptr;
      size_t size = 0;
      if (!ReadLengthPrefixed(1, &payload, &size)) return false;
      std::string why;
      std::optional<std::pair<const uint8_t*, size_t>> file;
      if (!ReadPictureHeader(payload, size, &item->Picture, &file, &why))
        return Fail("bad picture data of \"" + item->Name + "\": " + why);
      if (!file) return true;
      const int64_t number = static_cast<int64_t>(pictures_.size());
      if (number == stop_.Picture) {
        item->Picture = ArchivePicture{};
        return Fail(stop_.Reason);
      }
      item->Picture.Number = number;
      pictures_.push_back({result_->Items.size() - 1, item->Name, file->first, file->second,
                           item->Picture.ClassName,
                           item->Picture.ClassName == kPngClass ? PngPixelsClaimed(file->first, file->second) : 0});
      return true;
    }
    return Fail("unknown property \"" + name + "\" of an image");
  }

  static bool IsIntegerTag(uint8_t tag) {
    return tag == static_cast<uint8_t>(ValueTag::Int8) ||
           tag == static_cast<uint8_t>(ValueTag::Int16) ||
           tag == static_cast<uint8_t>(ValueTag::Int32);
  }

  // The payload of an integer tag; false (nothing read) for any other tag or
  // when the bytes run out.
  bool ReadIntegerPayload(uint8_t tag, int32_t* value) {
    switch (static_cast<ValueTag>(tag)) {
      case ValueTag::Int8: {
        uint8_t v = 0;
        if (!in_.U8(&v)) return false;
        *value = static_cast<int8_t>(v);
        return true;
      }
      case ValueTag::Int16: {
        uint16_t v = 0;
        if (!in_.U16(&v)) return false;
        *value = static_cast<int16_t>(v);
        return true;
      }
      case ValueTag::Int32: {
        uint32_t v = 0;
        if (!in_.U32(&v)) return false;
        *value = static_cast<int32_t>(v);
        return true;
      }
      default:
        return false;
    }
  }

  bool ReadInteger(int32_t* value) {
    uint8_t tag = 0;
    if (!in_.U8(&tag)) return Truncated();
    if (!IsIntegerTag(tag)) return Fail("integer value expected");
    if (!ReadIntegerPayload(tag, value)) return Truncated();
    return true;
  }

  bool BadTag(const std::string& name, uint8_t tag) {
    if (tag > kLastValueTag) return Fail("unknown value tag " + std::to_string(tag));
    return Fail("value tag " + std::to_string(tag) + " does not fit property \"" + name + "\"");
  }

  // A 32-bit length (signed in the stream: negative is damage) counting units
  // of unitSize bytes, then the bytes, which must all be there.
  bool ReadLengthPrefixed(size_t unitSize, const uint8_t** bytes, size_t* units) {
    uint32_t length = 0;
    if (!in_.U32(&length)) return Truncated();
    if (static_cast<int32_t>(length) < 0) return Fail("negative length");
    if (length > in_.Left() / unitSize) return Fail("length past the end of the archive");
    *bytes = in_.Here();
    *units = length;
    in_.Skip(length * unitSize);
    return true;
  }

  bool ReadText(const std::string& name, uint8_t tag, std::string* out) {
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    switch (static_cast<ValueTag>(tag)) {
      case ValueTag::String:
        if (!in_.ShortString(out)) return Truncated();
        return true;
      case ValueTag::LString:
      case ValueTag::Utf8String:
        if (!ReadLengthPrefixed(1, &bytes, &count)) return false;
        out->assign(reinterpret_cast<const char*>(bytes), count);
        return true;
      case ValueTag::WString:
        if (!ReadLengthPrefixed(2, &bytes, &count)) return false;
        *out = Utf16ToUtf8(bytes, count);
        return true;
      default:
        return BadTag(name, tag);
    }
  }

  bool ReadTileSize(const std::string& name, uint8_t tag, int32_t* out) {
    int32_t value = 0;
    if (!IsIntegerTag(tag)) return BadTag(name, tag);
    if (!ReadIntegerPayload(tag, &value)) return Truncated();
    // 0 stands for the whole picture, which may come later in the item: the
    // 0 is kept and resolved once the picture is there.
    *out = value;
    return true;
  }

  bool ReadColor(const std::string& name, uint8_t tag, uint32_t* out) {
    if (tag == static_cast<uint8_t>(ValueTag::Ident)) {
      std::string ident;
      if (!in_.ShortString(&ident)) return Truncated();
      if (!ColorFromName(ident, out)) return Fail("unknown colour name \"" + ident + "\"");
      return true;
    }
    int32_t value = 0;
    if (!IsIntegerTag(tag)) return BadTag(name, tag);
    if (!ReadIntegerPayload(tag, &value)) return Truncated();
    *out = static_cast<uint32_t>(value);
    return true;
  }

  ByteCursor in_;
  ArchiveReadResult* result_;
  ForcedStop stop_;
  std::vector<PendingPicture> pictures_;
};

// What became of one picture's decoding.
struct DecodeOutcome {
  bool Ok = false;
  std::string Why;
  int32_t Width = 0, Height = 0;
  DecodedPicture Pixels;  // kept only without a picture handler
};

// Decodes pictures[0 .. count) on up to two threads, the largest first.
std::vector<DecodeOutcome> DecodeAll(const std::vector<PendingPicture>& pictures, size_t count,
                                     const std::vector<ArchiveItem>& items,
                                     const ArchiveReadOptions& options) {
  std::vector<DecodeOutcome> outcomes(count);
  std::vector<size_t> order(count);
  size_t totalBytes = 0;
  for (size_t i = 0; i < count; ++i) {
    order[i] = i;
    totalBytes += pictures[i].Size;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::max<uint64_t>(pictures[a].PixelsClaimed, pictures[a].Size) >
           std::max<uint64_t>(pictures[b].PixelsClaimed, pictures[b].Size);
  });
  std::atomic<size_t> next{0};
  const auto work = [&] {
    DecodedPicture pixels;  // one buffer per thread, reused picture after picture
    for (size_t k = next++; k < count; k = next++) {
      const size_t i = order[k];
      const PendingPicture& p = pictures[i];
      DecodeOutcome& o = outcomes[i];
      o.Ok = DecodePicture(p.ClassName, p.Bytes, p.Size, &pixels, &o.Why);
      if (!o.Ok) continue;
      o.Width = pixels.Width;
      o.Height = pixels.Height;
      if (p.Item == PendingPicture::kNoItem) continue;  // checked, and nothing more
      if (options.OnPicture)
        options.OnPicture(static_cast<int64_t>(i), items[p.Item], pixels);
      else
        o.Pixels = std::move(pixels);
    }
  };
  // A second thread pays for itself only with something to share.
  constexpr size_t kWorthAThread = 256 * 1024;
  std::optional<std::thread> helper;
  if (count > 1 && totalBytes >= kWorthAThread && std::thread::hardware_concurrency() > 1) {
    try {
      helper.emplace(work);
    } catch (const std::system_error&) {
      // No thread to be had: this one decodes them all.
    }
  }
  work();
  if (helper) helper->join();
  return outcomes;
}

}  // namespace

bool DecodePicture(const std::string& className, const uint8_t* data, size_t size, DecodedPicture* out,
                   std::string* error) {
  if (className == kBitmapClass) return DecodeBmp(data, size, out, error);
  if (className == kPngClass) return DecodePng(data, size, out, error);
  *out = DecodedPicture{};
  if (error) *error = "not a picture class that decodes";
  return false;
}

bool ReadPictureData(const uint8_t* data, size_t size, ArchivePicture* out, std::string* error) {
  std::optional<std::pair<const uint8_t*, size_t>> file;
  if (!ReadPictureHeader(data, size, out, &file, error)) return false;
  if (!file) return true;
  if (!DecodePicture(out->ClassName, file->first, file->second, &out->Pixels, error)) {
    out->Pixels = {};
    return false;
  }
  out->Width = out->Pixels.Width;
  out->Height = out->Pixels.Height;
  return true;
}

// The stream is read in two passes. The first walks the bytes and finds the
// pictures without decoding them; then the pictures are decoded (on two
// threads); when one of them turns out damaged, the bytes are walked again
// up to that picture, so that the result is exactly that of a reader that
// decodes each picture where it stands: the items up to the damaged one.
ArchiveReadResult ReadArchive(const uint8_t* data, size_t size, const ArchiveReadOptions& options) {
  ArchiveReadResult result;
  StreamReader reader(data, size, &result);
  reader.ReadAll();
  const std::vector<PendingPicture>& pictures = reader.Pictures();

  // Each picture is bounded by its own bytes; all of them together by the
  // archive limit. What the PNG headers claim decides how far decoding goes:
  // past the picture that crosses the limit nothing is decoded.
  size_t count = 0;
  for (uint64_t claimed = 0; count < pictures.size();) {
    claimed += pictures[count].PixelsClaimed;
    ++count;
    if (claimed > kMaxArchivePixels) break;
  }
  std::vector<DecodeOutcome> outcomes;
  if (options.CheckedSizes && count == pictures.size() && options.CheckedSizes->size() == count) {
    outcomes.resize(count);
    for (size_t i = 0; i < count; ++i) {
      outcomes[i].Ok = true;
      outcomes[i].Width = (*options.CheckedSizes)[i].Width;
      outcomes[i].Height = (*options.CheckedSizes)[i].Height;
    }
  } else {
    outcomes = DecodeAll(pictures, count, result.Items, options);
  }

  ForcedStop stop;
  size_t decodedPixels = 0;
  for (size_t i = 0; i < count && stop.Picture < 0; ++i) {
    const DecodeOutcome& o = outcomes[i];
    if (!o.Ok) {
      stop = {int64_t(i), "bad picture data of \"" + pictures[i].ItemName + "\": " + o.Why};
      break;
    }
    decodedPixels += size_t(o.Width) * size_t(o.Height);
    if (decodedPixels > kMaxArchivePixels)
      stop = {int64_t(i), "the pictures are larger than any archive of the game"};
  }
  if (stop.Picture < 0 && count == pictures.size()) {
    result.PictureSizes.reserve(count);
    for (const DecodeOutcome& o : outcomes) result.PictureSizes.push_back({o.Width, o.Height});
  }
  if (stop.Picture >= 0) {
    // Walk again, now stopping at that picture (the pictures before it are
    // found again under the same numbers).
    ArchiveReadResult cut;
    StreamReader again(data, size, &cut, stop);
    again.ReadAll();
    result = std::move(cut);
  }
  for (ArchiveItem& item : result.Items) {
    ArchivePicture& picture = item.Picture;
    if (picture.Number < 0) continue;
    const size_t n = static_cast<size_t>(picture.Number);
    if (n >= outcomes.size()) continue;
    DecodeOutcome& o = outcomes[n];
    picture.Width = o.Width;
    picture.Height = o.Height;
    picture.Pixels = std::move(o.Pixels);
    const std::vector<uint8_t>* archive = options.Archive.get();
    if (archive && pictures[n].Bytes >= archive->data() &&
        pictures[n].Bytes + pictures[n].Size <= archive->data() + archive->size()) {
      picture.File = {options.Archive, size_t(pictures[n].Bytes - archive->data()), pictures[n].Size};
    }
  }
  return result;
}

}  // namespace oil
