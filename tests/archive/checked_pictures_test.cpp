// The pictures an earlier run checked: an unchanged archive is taken from the
// file without decoding, anything else about the file makes the load decode
// (and write it anew), and a damaged archive is never taken from it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "engine/graphics/archive_writer.h"
#include "engine/graphics/checked_pictures.h"
#include "engine/graphics/image_list_collection.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"
#include "tests/archive/archive_fixtures.h"

using fixtures::MakePicture;
using fixtures::PngItem;

namespace {

namespace fs = std::filesystem;
using TLoad = TImageListCollection::TLoadResult;

class CheckedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadlessDialogs(true);
    folder = (fs::temp_directory_path() / ("qv_checked_" + std::to_string(getpid()))).string();
    fs::remove_all(folder);
    for (int i = 0; i < 4; ++i)
      items.push_back(PngItem("p" + std::to_string(i), MakePicture(40 + i, 30, true, i + 3), 10, 10));
    items[1].Transparent = true;
    items[1].TransparentColor = 0x00FF00;
    archive = oil::EncodeArchive(items);
    ASSERT_EQ(direct.Adopt(TImageListCollection::PrepareStream(std::vector<uint8_t>(archive))), TLoad::Loaded);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string FilePath() const { return folder + "/" + TCheckedPicturesFile::kFileName; }
  std::vector<uint8_t> FileBytes() const { return platform::ReadWholeFile(FilePath()).value_or(std::vector<uint8_t>{}); }
  void WriteFile(const std::string& bytes) const {
    fs::create_directories(folder);
    ASSERT_TRUE(platform::WriteCacheFile(FilePath(), bytes));
  }
  TLoad Load(const std::vector<uint8_t>& bytes, TImageListCollection& into) const {
    return into.Adopt(TImageListCollection::PrepareStream(std::vector<uint8_t>(bytes), folder));
  }
  void ExpectLikeTheDirectLoad(const TImageListCollection& list) const {
    ASSERT_EQ(list.Count(), direct.Count());
    for (int i = 0; i < direct.Count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(list.Items(i)->Name, direct.Items(i)->Name);
      EXPECT_EQ(list.Items(i)->PictureWidth(), direct.Items(i)->PictureWidth());
      EXPECT_EQ(list.Items(i)->PictureHeight(), direct.Items(i)->PictureHeight());
      EXPECT_EQ(list.Items(i)->CollisionMask().Bits, direct.Items(i)->CollisionMask().Bits);
    }
  }

  std::string folder;
  std::vector<oil::ArchiveItemData> items;
  std::vector<uint8_t> archive;
  TImageListCollection direct;  // decoded, no file
};

TEST_F(CheckedPictures, AnUnchangedArchiveIsTakenFromTheFile) {
  TImageListCollection first;
  ASSERT_EQ(Load(archive, first), TLoad::Loaded);
  ExpectLikeTheDirectLoad(first);
  std::vector<uint8_t> written = FileBytes();
  std::optional<TCheckedPictures> checked = TCheckedPicturesFile::Decode(archive, written.data(), written.size());
  ASSERT_TRUE(checked.has_value()) << "a whole load writes what it found";
  ASSERT_EQ(checked->Sizes.size(), 4u);
  EXPECT_EQ(checked->Sizes[3], (oil::PictureSize{43, 30}));

  TImageListCollection second;
  ASSERT_EQ(Load(archive, second), TLoad::Loaded);
  ExpectLikeTheDirectLoad(second);

  // What the file says is what the load takes: a mask changed in it shows.
  TSolidMask& mask = checked->Masks.at(1);  // the second item's picture
  for (uint64_t& word : mask.Bits) word = ~word;
  mask.Bits.back() &= (uint64_t(1) << ((mask.Width * mask.Height) % 64)) - 1;  // 41 x 30: 14 bits in the last word
  WriteFile(TCheckedPicturesFile::Encode(archive, *checked));
  TImageListCollection third;
  ASSERT_EQ(Load(archive, third), TLoad::Loaded);
  EXPECT_EQ(third.Items(1)->CollisionMask().Bits, mask.Bits);
  EXPECT_EQ(third.Items(0)->CollisionMask().Bits, direct.Items(0)->CollisionMask().Bits);
}

// A file that is not exactly for these bytes and this code is not read: the
// archive is decoded and the file written anew.
TEST_F(CheckedPictures, AFileForOtherBytesOrDamagedIsDecodedPastAndReplaced) {
  TImageListCollection reference;
  ASSERT_EQ(Load(archive, reference), TLoad::Loaded);
  const std::vector<uint8_t> valid = FileBytes();
  const std::string good(valid.begin(), valid.end());
  std::optional<TCheckedPictures> checked = TCheckedPicturesFile::Decode(archive, valid.data(), valid.size());
  ASSERT_TRUE(checked.has_value());

  // Fields changed behind a correct checksum of the file: only the key and
  // the bounds can catch these.
  const auto withChecksum = [](std::string bytes) {
    bytes.resize(bytes.size() - 4);
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
    return bytes;
  };
  const auto patched = [&](size_t offset, uint64_t value, size_t width) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, &value, width);
    return withChecksum(bytes);
  };
  constexpr size_t kFormatAt = 4, kCountAt = 32, kFirstMaskAt = kCountAt + 8 + 4 * 8 + 8;
  std::vector<oil::ArchiveItemData> others = items;
  others[0].TileWidth = 5;
  struct Case {
    const char* what;
    std::string bytes;
  };
  for (const Case& c : {Case{"empty", ""}, Case{"cut short", good.substr(0, good.size() - 1)},
                        Case{"a byte flipped", [&] { std::string b = good; b[b.size() / 2] ^= 1; return b; }()},
                        Case{"other archive bytes", TCheckedPicturesFile::Encode(oil::EncodeArchive(others), *checked)},
                        Case{"other format", patched(kFormatAt, TCheckedPicturesFile::kFormat + 1, 4)},
                        Case{"a picture count beyond the file", patched(kCountAt, uint64_t(1) << 40, 8)},
                        Case{"a mask of another picture's size", patched(kFirstMaskAt + 8, 7, 4)},
                        Case{"a mask number out of range", patched(kFirstMaskAt, 99, 8)},
                        Case{"bytes after the end", withChecksum(good + std::string(9, '\0'))}}) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(TCheckedPicturesFile::Decode(archive, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
    WriteFile(c.bytes);
    TImageListCollection list;
    ASSERT_EQ(Load(archive, list), TLoad::Loaded);
    ExpectLikeTheDirectLoad(list);
    EXPECT_EQ(FileBytes(), valid);
  }
}

// An archive damaged since the file was written is decoded, fails where it
// always failed, with the same message, and writes nothing.
TEST_F(CheckedPictures, ADamagedArchiveIsNeverTakenFromTheFile) {
  std::vector<std::string> shown;
  platform::SetMessageBoxObserver([&](platform::MessageBoxKind, const std::string& caption, const std::string& text) {
    shown.push_back(caption + ": " + text);
  });
  TImageListCollection whole;
  ASSERT_EQ(Load(archive, whole), TLoad::Loaded);
  const std::vector<uint8_t> valid = FileBytes();
  std::vector<uint8_t> cut = archive;
  cut.resize(cut.size() - 40);
  TImageListCollection expected;
  EXPECT_EQ(expected.LoadFromStream(cut), TLoad::StreamError);
  const std::vector<std::string> expectedShown = shown;
  shown.clear();
  TImageListCollection list;
  EXPECT_EQ(Load(cut, list), TLoad::StreamError);
  EXPECT_EQ(shown, expectedShown);
  EXPECT_EQ(list.Count(), expected.Count());
  EXPECT_EQ(FileBytes(), valid);
  platform::SetMessageBoxObserver(nullptr);
}

}  // namespace
