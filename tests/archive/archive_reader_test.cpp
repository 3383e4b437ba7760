// The archive reader against the writer, against streams other writers may
// produce, and against damaged and hostile archives.
#include <gtest/gtest.h>

#include "engine/graphics/archive_reader.h"
#include "engine/graphics/bmp_codec.h"
#include "tests/archive/archive_fixtures.h"

using fixtures::MakePicture;
using fixtures::StreamBuilder;
using oil::ValueTag;

namespace {

// Reads an entire buffer with the default options. The tests that need a picture callback call
// oil::ReadArchive with options themselves.
oil::ArchiveReadResult Read(const std::vector<uint8_t>& bytes) {
  return oil::ReadArchive(bytes.data(), bytes.size());
}

// Builds three items that cover different encodings. The first is a PNG with alpha. The second is
// a bitmap whose tile sizes need 16- and 32-bit integer tags. The third has no picture, a name
// longer than a one-byte length allows, a negative tile width and a colour with its high byte set.
std::vector<oil::ArchiveItemData> VariedItems() {
  std::vector<oil::ArchiveItemData> items;
  items.push_back(fixtures::PngItem("font", MakePicture(26, 12, true, 1), 13, 12));
  oil::ArchiveItemData bmp;
  bmp.Name = "mainback";
  bmp.PictureClass = "TBitmap";
  bmp.PictureData = oil::EncodeBmp(MakePicture(7, 5, false, 2), false);
  bmp.TileWidth = 300;      // a 16-bit integer
  bmp.TileHeight = 70000;   // a 32-bit integer
  bmp.Transparent = true;
  bmp.TransparentColor = 0xFF00FF;
  items.push_back(bmp);
  oil::ArchiveItemData none;
  none.Name = std::string(300, 'n');  // longer than a short string
  none.PictureClass = "";
  none.TileWidth = -4;
  none.TransparentColor = 0xFF00000F;  // a system colour
  none.Filepath = "Data\\extra.png";
  items.push_back(none);
  return items;
}

// Only the first two items carry picture data. The third has an empty class and no data, so its
// picture must read back as empty.
TEST(ArchiveRoundTrip, EveryFieldReadsBackAsWritten) {
  const std::vector<oil::ArchiveItemData> written = VariedItems();
  const oil::ArchiveReadResult read = Read(oil::EncodeArchive(written));
  ASSERT_TRUE(read.Ok) << read.Error;
  ASSERT_EQ(read.Items.size(), written.size());
  // Rebuilt from the same sizes and seeds as VariedItems, so the pixels are compared against the
  // source pictures.
  const oil::DecodedPicture pictures[] = {MakePicture(26, 12, true, 1), MakePicture(7, 5, false, 2)};
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    const oil::ArchiveItem& item = read.Items[i];
    EXPECT_EQ(item.Name, written[i].Name);
    EXPECT_EQ(item.Picture.ClassName, written[i].PictureClass);
    EXPECT_EQ(item.TileWidth, written[i].TileWidth);
    EXPECT_EQ(item.TileHeight, written[i].TileHeight);
    EXPECT_EQ(item.Transparent, written[i].Transparent);
    EXPECT_EQ(item.TransparentColor, written[i].TransparentColor);
    EXPECT_EQ(item.Filepath, written[i].Filepath);
    if (i < 2) {
      EXPECT_EQ(item.Picture.Pixels.Width, pictures[i].Width);
      EXPECT_EQ(item.Picture.Pixels.Height, pictures[i].Height);
      EXPECT_EQ(item.Picture.Pixels.Pixels, pictures[i].Pixels);
    } else {
      EXPECT_TRUE(item.Picture.Empty());
    }
  }
}

TEST(ArchiveRoundTrip, EmptyListReadsAsNoItems) {
  const oil::ArchiveReadResult read = Read(oil::EncodeArchive({}));
  EXPECT_TRUE(read.Ok) << read.Error;
  EXPECT_TRUE(read.Items.empty());
}

// Another writer of the stream format: its own property order, wider integer
// tags, other string tags, colour names, an item index, a prefix byte.
TEST(ArchiveFromOtherWriters, ReadsAnyOrderAnyIntegerTagAnyStringTag) {
  // Resource name X and flags 0 differ from what Begin() writes. The component then has an empty
  // name and an extra Tag property before List, and the reader must pass over all of these.
  StreamBuilder s;
  s.Byte(0xFF).U16(10).Raw({'X', 0}).U16(0).U32(0xDEADBEEF)  // size field not trusted
      .Raw({'T', 'P', 'F', '0'})
      .Byte(0xF2).Int8(3)  // prefix with a child position
      .Short("TImageListCollectionComponent").Short("")
      .Prop("Tag").Int32(5)
      .Prop("List").Tag(ValueTag::Collection);
  // The properties come in an order unlike the writer's. Int16(0) is an item index placed before
  // the item. TransparentColor arrives as an identifier that resolves to 0xFF00FF. Name is a
  // UTF-16 string, so the character ö must come out as the UTF-8 bytes C3 B6.
  s.Int16(0).Item()  // item index before the item
      .Prop("TransparentColor").Tag(ValueTag::Ident).Short("clFuchsia")
      .Prop("Transparent").Tag(ValueTag::True)
      .Prop("TileWidth").Int32(20)
      .PngPicture(MakePicture(40, 20))
      .Prop("TileHeight").Int16(10)
      .Prop("Name").WideString(u"sch\u00f6n")
      .Prop("Filepath").LongString(ValueTag::Utf8String, "pics/\xc3\xa9.png")
      .EndList();
  // This item stores only a name and a colour, spelled in other cases. It shows that property
  // lookup ignores case and that properties left unset keep their defaults.
  s.Item()
      .Prop("name").LongString(ValueTag::LString, "second")  // names ignore case
      .Prop("TRANSPARENTCOLOR").Tag(ValueTag::Ident).Short("clBtnFace")
      .EndList();
  s.End();
  const oil::ArchiveReadResult read = Read(s.bytes);
  ASSERT_TRUE(read.Ok) << read.Error;
  ASSERT_EQ(read.Items.size(), 2u);
  const oil::ArchiveItem& a = read.Items[0];
  EXPECT_EQ(a.Name, "sch\xc3\xb6n");
  EXPECT_EQ(a.Filepath, "pics/\xc3\xa9.png");
  EXPECT_EQ(a.TileWidth, 20);
  EXPECT_EQ(a.TileHeight, 10);
  EXPECT_TRUE(a.Transparent);
  EXPECT_EQ(a.TransparentColor, 0xFF00FFu);
  // The picture came as a PNG inside Picture.Data and must decode to exactly the opaque 40 x 20
  // source from seed 1.
  EXPECT_EQ(a.Picture.Pixels.Pixels, MakePicture(40, 20).Pixels);
  EXPECT_EQ(read.Items[1].Name, "second");
  // clBtnFace is a system colour, so it is kept as the code 0xFF00000F rather than turned into an
  // RGB value.
  EXPECT_EQ(read.Items[1].TransparentColor, 0xFF00000Fu);
  EXPECT_EQ(read.Items[1].TileWidth, 1);  // never stored: the item's own default
}

TEST(ArchiveFromOtherWriters, WideStringSurrogatesBecomeUtf8) {
  StreamBuilder s;
  // U+1F6A2 is written as a surrogate pair and must join into four UTF-8 bytes. The lone high
  // surrogate D800 becomes the replacement character EF BF BD, placed before the plain x.
  s.Begin().Item().Prop("Name").WideString(u"\U0001F6A2\xD800x").EndList().End();
  const oil::ArchiveReadResult read = Read(s.bytes);
  ASSERT_TRUE(read.Ok) << read.Error;
  EXPECT_EQ(read.Items[0].Name, "\xF0\x9F\x9A\xA2\xEF\xBF\xBDx");
}

TEST(ArchiveFromOtherWriters, ASecondNonEmptyListReplacesTheFirstAnEmptyOneKeepsIt) {
  StreamBuilder s;
  // The first List holds items a and b. The EndList at the start of the next line closes that
  // List.
  s.Begin().Item().Prop("Name").String("a").EndList().Item().Prop("Name").String("b").EndList();
  // A second List holding c replaces a and b.
  s.EndList().Prop("List").Tag(ValueTag::Collection).Item().Prop("Name").String("c").EndList();
  // The third List is empty, so c stays. The last two zero bytes close the root's properties and
  // its children; End() is not used because it would add a third zero.
  s.EndList().Prop("List").Tag(ValueTag::Collection).EndList().Byte(0).Byte(0);
  const oil::ArchiveReadResult read = Read(s.bytes);
  ASSERT_TRUE(read.Ok) << read.Error;
  ASSERT_EQ(read.Items.size(), 1u);
  EXPECT_EQ(read.Items[0].Name, "c");
}

// The pictures of a list that a later list replaces are still checked (a
// damaged one ends the load where it stands) but are handed to nobody.
TEST(ArchiveFromOtherWriters, PicturesOfAReplacedListAreCheckedButBelongToNoItem) {
  // Builds the same three-list archive, with item a's picture either valid or a PNG cut short
  // after a few bytes. Only the second List survives, holding c and its 2 x 1 picture.
  const auto archive = [](bool damaged) {
    StreamBuilder s;
    s.Begin().Item().Prop("Name").String("a");
    if (damaged) {
      StreamBuilder png;
      png.Short("TPNGObject").Raw({0x89, 'P', 'N', 'G', 1, 2});
      s.Prop("Picture.Data").Binary(png.bytes);
    } else {
      s.PngPicture(MakePicture(3, 3));
    }
    s.EndList().Item().Prop("Name").String("b").EndList();
    s.EndList().Prop("List").Tag(ValueTag::Collection).Item().Prop("Name").String("c").PngPicture(MakePicture(2, 1));
    s.EndList().EndList().Byte(0).Byte(0);
    return s.bytes;
  };
  std::vector<std::string> handed;
  oil::ArchiveReadOptions options;
  // Records the name, number and width of each picture handed to an item, to show which pictures
  // reached the callback.
  options.OnPicture = [&](int64_t number, const oil::ArchiveItem& item, oil::DecodedPicture& pixels) {
    handed.push_back(item.Name + " " + std::to_string(number) + " " + std::to_string(pixels.Width));
  };
  const std::vector<uint8_t> good = archive(false);
  const oil::ArchiveReadResult read = oil::ReadArchive(good.data(), good.size(), options);
  ASSERT_TRUE(read.Ok) << read.Error;
  ASSERT_EQ(read.Items.size(), 1u);
  EXPECT_EQ(read.Items[0].Name, "c");
  // c's picture is number 1 because a's picture, later dropped with its list, was counted before
  // it.
  EXPECT_EQ(read.Items[0].Picture.Number, 1);
  EXPECT_EQ(read.Items[0].Picture.Width, 2);
  EXPECT_EQ(handed, (std::vector<std::string>{"c 1 2"}));

  const std::vector<uint8_t> bad = archive(true);
  const oil::ArchiveReadResult cut = oil::ReadArchive(bad.data(), bad.size(), options);
  // With a's picture damaged, the read stops inside the first List. Item a is still returned, and
  // the error names it in quotes.
  EXPECT_FALSE(cut.Ok);
  ASSERT_EQ(cut.Items.size(), 1u);
  EXPECT_EQ(cut.Items[0].Name, "a");
  EXPECT_NE(cut.Error.find("\"a\""), std::string::npos);
}

TEST(ArchivePictureData, ClassesThatAreEmptyForeignOrUnknown) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    bool ok;
    std::string className;
    bool empty;
  };
  // Each payload is a class name as a short string followed by that class's bytes. The last one is
  // a TBitmap that claims 1000 bytes but holds only two.
  StreamBuilder emptyBitmap, icon, unknown, longName, bitmapPastEnd;
  emptyBitmap.Short("TBitmap").U32(0);
  icon.Short("TIcon").Raw({0, 0, 1, 0});
  unknown.Short("TJPEGImage").Raw({1, 2, 3});
  longName.Short(std::string(64, 'T'));
  bitmapPastEnd.Short("TBitmap").U32(1000).Raw({'B', 'M'});
  // An unknown class reads as success, with an empty class name and no picture. A 64-byte class
  // name or a bitmap length past the end fails the read.
  const Case cases[] = {
      {"empty bitmap", emptyBitmap.bytes, true, "TBitmap", true},
      {"icon", icon.bytes, true, "TIcon", false},
      {"unknown class", unknown.bytes, true, "", true},
      {"class name of 64 bytes", longName.bytes, false, "", true},
      {"bitmap size past the end", bitmapPastEnd.bytes, false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oil::ArchivePicture picture;
    std::string error;
    EXPECT_EQ(oil::ReadPictureData(c.data.data(), c.data.size(), &picture, &error), c.ok) << error;
    // In the failing cases the picture fields are not checked.
    if (!c.ok) continue;
    EXPECT_EQ(picture.ClassName, c.className);
    EXPECT_EQ(picture.Empty(), c.empty);
    // None of these classes is decoded into pixels, whether the picture is empty, foreign or
    // unknown.
    EXPECT_FALSE(picture.Decodable());
  }
}

// One damaged stream per case: the load stops with a reason, and the items
// begun before the damage stay.
TEST(DamagedArchive, EachDamageStopsTheLoadKeepingEarlierItems) {
  // Every case built on this starts with one complete item, then begins a second one. The
  // half-read second item is kept too, so such cases expect two items.
  auto withOneGoodItem = [] {
    StreamBuilder s;
    s.Begin().Item().Prop("Name").String("good").Prop("TileWidth").Int8(4).EndList();
    return s;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t items;
  };
  std::vector<Case> cases;
  {
    StreamBuilder s;
    s.Byte(0xFF).U16(10).Raw({'X', 0}).U16(0).U32(0).Raw({'T', 'P', 'F', '1'});
    cases.push_back({"wrong signature", s.bytes, 0});
  }
  {
    StreamBuilder s;
    s.Byte(0xFE).U16(10);
    cases.push_back({"bad resource marker", s.bytes, 0});
  }
  {
    StreamBuilder s;
    s.Byte(0xFF).U16(10).Raw(std::vector<uint8_t>(80, 'A'));
    cases.push_back({"resource name without its zero byte", s.bytes, 0});
  }
  {
    StreamBuilder s = withOneGoodItem();
    s.Item().Prop("Name").String("half").Prop("Colour").Int8(1);
    cases.push_back({"unknown property", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    s.Item().Prop("Picture.Bits").Binary({1});
    cases.push_back({"unknown dotted property", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    s.Item().Prop("Name").Int8(3);
    cases.push_back({"integer for a name", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    // A boolean must use the True or False tag; an identifier spelling True is rejected.
    s.Item().Prop("Transparent").Tag(ValueTag::Ident).Short("True");
    cases.push_back({"identifier for a boolean", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    // The Int64 tag is refused for a tile size even though the value, 1, would fit.
    s.Item().Prop("TileWidth").Tag(ValueTag::Int64).U32(1).U32(0);
    cases.push_back({"64-bit integer for a tile size", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    s.Item().Prop("TileHeight").Byte(21);
    cases.push_back({"tag past the last one", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    s.Item().Prop("TransparentColor").Tag(ValueTag::Ident).Short("clPink");
    cases.push_back({"unknown colour name", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    // The length 0x7FFFFFF0 is far larger than the three bytes that follow, so the read must fail
    // on that length.
    s.Item().Prop("Picture.Data").Tag(ValueTag::Binary).U32(0x7FFFFFF0).Raw({1, 2, 3});
    cases.push_back({"binary length past the end", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    // As a signed 32-bit value, 0xFFFFFFFF is -1.
    s.Item().Prop("Name").Tag(ValueTag::LString).U32(0xFFFFFFFF);
    cases.push_back({"negative string length", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    // 0x40000000 UTF-16 characters would need 0x80000000 bytes, yet only two bytes follow.
    s.Item().Prop("Name").Tag(ValueTag::WString).U32(0x40000000).U16('a');
    cases.push_back({"wide string past the end", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    StreamBuilder png;
    png.Short("TPNGObject").Raw({0x89, 'P', 'N', 'G', 1, 2});
    s.Item().Prop("Picture.Data").Binary(png.bytes);
    cases.push_back({"broken PNG", s.bytes, 2});
  }
  {
    StreamBuilder s = withOneGoodItem();
    s.Item().Prop("Name").String("x").EndList().End();
    // The last of End()'s three zero bytes closes the root's children. A nonzero byte there would
    // start a child component.
    s.bytes.back() = 7;  // a child object where none may be
    cases.push_back({"child object", s.bytes, 2});
  }
  {
    StreamBuilder s;
    // Int8(1) is an item index, so an item tag must follow, not a property name. No item was
    // begun, so no items are kept.
    s.Begin().Int8(1).Prop("Name");
    cases.push_back({"item index without an item", s.bytes, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const oil::ArchiveReadResult read = Read(c.bytes);
    EXPECT_FALSE(read.Ok);
    EXPECT_FALSE(read.Error.empty());
    ASSERT_EQ(read.Items.size(), c.items);
    // Whenever the good item comes before the damage, it must come back whole, with both its name
    // and its tile width.
    if (c.items > 0) {
      EXPECT_EQ(read.Items[0].Name, "good");
      EXPECT_EQ(read.Items[0].TileWidth, 4);
    }
  }
}

// Empty items cost two bytes each in the file; past a bound far above the
// game's own archive the load stops as for any damage.
TEST(DamagedArchive, MoreItemsThanAnyArchiveStopTheLoadAtTheBound) {
  StreamBuilder s;
  s.Begin();
  // Each Item().EndList() pair is two bytes, so 70000 items take 140000 bytes. The reader keeps
  // the first 65536 items and then fails.
  for (int i = 0; i < 70000; ++i) s.Item().EndList();
  s.End();
  const oil::ArchiveReadResult read = Read(s.bytes);
  EXPECT_FALSE(read.Ok);
  EXPECT_EQ(read.Items.size(), 65536u);
  StreamBuilder fits;
  fits.Begin();
  // Exactly 65536 items, the bound itself, still read successfully.
  for (int i = 0; i < 65536; ++i) fits.Item().EndList();
  fits.End();
  EXPECT_TRUE(Read(fits.bytes).Ok);
}

TEST(DamagedArchive, EveryTruncationFailsCleanlyAndKeepsWholeItemsIntact) {
  std::vector<oil::ArchiveItemData> written;
  written.push_back(fixtures::PngItem("a", MakePicture(3, 2, true, 5), 1, 2));
  written.push_back(fixtures::PngItem("b", MakePicture(2, 2, false, 6), 2, 1));
  const std::vector<uint8_t> full = oil::EncodeArchive(written);
  const oil::ArchiveReadResult whole = Read(full);
  ASSERT_TRUE(whole.Ok);
  // Tries every prefix of a valid two-item archive, from zero bytes up to one byte short of the
  // whole. Each must fail and return at most the two items.
  for (size_t n = 0; n < full.size(); ++n) {
    const std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    const oil::ArchiveReadResult read = oil::ReadArchive(cut.data(), cut.size());
    ASSERT_FALSE(read.Ok) << "cut at " << n;
    // The reported error offset never points past the bytes that were given.
    ASSERT_LE(read.ErrorOffset, n);
    ASSERT_LE(read.Items.size(), 2u);
    // An item whose end was read is whole.
    if (read.Items.size() == 2) {
      EXPECT_EQ(read.Items[0].Picture.Pixels.Pixels, whole.Items[0].Picture.Pixels.Pixels);
    }
  }
}

}  // namespace
