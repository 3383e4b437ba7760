// The image list on the recording device: tiles and patterns, textures with
// the colour key, Filepath pictures, and the exact quads of the draws.
#include <unistd.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/graphics/archive_preload.h"
#include "engine/graphics/archive_writer.h"
#include "engine/graphics/image_list.h"
#include "engine/graphics/recording_device.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"
#include "tests/archive/archive_fixtures.h"

using fixtures::MakePicture;
using fixtures::PngItem;
using fixtures::StreamBuilder;
using platform::BlendFactor;

namespace {

// The texels of a mask, row by row: 1 solid, 0 empty.
std::vector<int> SolidTexels(const TSolidMask& mask) {
  std::vector<int> texels;
  for (int32_t y = 0; y < mask.Height; ++y)
    for (int32_t x = 0; x < mask.Width; ++x) texels.push_back(mask.Solid(x, y) ? 1 : 0);
  return texels;
}

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadlessDialogs(true);
    list.ImageList().OnFatal = [this](const std::string& caption, const std::string& text) {
      fatal.push_back(caption + ": " + text);
    };
    screen.SetWindow(&window);
    list.SetTideScreen(&screen);
  }

  // Loads an archive of these items, then makes the device (and so the textures).
  void Load(const std::vector<oil::ArchiveItemData>& items) {
    ASSERT_EQ(list.ImageList().LoadFromStream(oil::EncodeArchive(items)),
              TImageListCollection::TLoadResult::Loaded);
    screen.Init();
    device = window.LastDevice;
    ASSERT_NE(device, nullptr);
    screen.BeginScene();
  }
  TImageListItem* Item(const char* name) { return list.ImageList().Find(name); }
  const RecordingDevice::Quad& LastQuad() { return device->Quads.back(); }

  RecordingWindow window;
  TTideScreen screen;
  TTideImageList list;
  RecordingDevice* device = nullptr;
  std::vector<std::string> fatal;
};

TEST_F(ImageListTest, FindIsExactAndTheFirstOfEqualNamesWins) {
  auto first = PngItem("Ship", MakePicture(2, 2), 1, 1);
  auto second = PngItem("Ship", MakePicture(4, 4), 1, 1);
  Load({first, second, PngItem("ship", MakePicture(3, 3), 1, 1)});
  ASSERT_NE(Item("Ship"), nullptr);
  EXPECT_EQ(Item("Ship"), list.ImageList().Items(0));
  EXPECT_EQ(Item("ship"), list.ImageList().Items(2));
  EXPECT_EQ(Item("SHIP"), nullptr);
  EXPECT_EQ(list.ImageList().FindRequired("Ship"), Item("Ship"));
  EXPECT_TRUE(fatal.empty());
  EXPECT_EQ(list.ImageList().FindRequired("mainback"), nullptr);
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_NE(fatal[0].find("\"mainback\""), std::string::npos);
}

TEST_F(ImageListTest, PatternGridTextureSizeAndPatternCoordinates) {
  Load({PngItem("grid", MakePicture(100, 40), 20, 20)});
  TImageListItem* grid = Item("grid");
  EXPECT_EQ(grid->PatternColumns, 5);
  EXPECT_EQ(grid->PatternRows, 2);
  EXPECT_EQ(grid->PatternCount(), 10);
  EXPECT_EQ(grid->TextureWidth, 128);
  EXPECT_EQ(grid->TextureHeight, 64);
  ASSERT_NE(grid->Renderer, nullptr);

  struct Case {
    int index;
    float u0, u1, v0, v1;
  };
  const Case cases[] = {
      {7, 0.3125f, 0.46875f, 0.3125f, 0.625f},
      {9, 0.625f, 0.78125f, 0.3125f, 0.625f},
      {10, 0.625f, 0.78125f, 0.3125f, 0.625f},  // past the end: the last pattern
      {-1, 0.0f, 0.78125f, 0.0f, 0.625f},       // the whole image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    grid->Draw(10, 20, c.index);
    const platform::Vertex* v = LastQuad().Vertices;
    EXPECT_EQ(LastQuad().Texture, grid->Texture);
    EXPECT_FLOAT_EQ(v[0].U, c.u0);
    EXPECT_FLOAT_EQ(v[0].V, c.v0);
    EXPECT_FLOAT_EQ(v[1].U, c.u1);
    EXPECT_FLOAT_EQ(v[1].V, c.v0);
    EXPECT_FLOAT_EQ(v[2].U, c.u1);
    EXPECT_FLOAT_EQ(v[2].V, c.v1);
    EXPECT_FLOAT_EQ(v[3].U, c.u0);
    EXPECT_FLOAT_EQ(v[3].V, c.v1);
    // The tile rectangle with half a pixel added on the left and top edges.
    EXPECT_FLOAT_EQ(v[0].X, 9.5f);
    EXPECT_FLOAT_EQ(v[0].Y, 19.5f);
    EXPECT_FLOAT_EQ(v[2].X, 30.0f);
    EXPECT_FLOAT_EQ(v[2].Y, 40.0f);
  }
}

TEST_F(ImageListTest, RotationCentreIsTheTileForPatternsAndTheImageForTheWhole) {
  Load({PngItem("grid", MakePicture(100, 40), 20, 20)});
  TImageListItem* grid = Item("grid");
  // A quarter turn about the middle of the 20 x 20 tile at (10, 20): centre (20, 30).
  grid->DrawColor(10, 20, 90, 0.5f, 0.5f, 1, 1, 0xFFFFFFFF, false, false, 0, 0);
  EXPECT_NEAR(LastQuad().Vertices[0].X, 30.5f, 1e-4);
  EXPECT_NEAR(LastQuad().Vertices[0].Y, 19.5f, 1e-4);
  // The whole image turns about the middle of 100 x 40: centre (60, 40).
  grid->DrawColor(10, 20, 90, 0.5f, 0.5f, 1, 1, 0xFFFFFFFF, false, false, -1, 0);
  EXPECT_NEAR(LastQuad().Vertices[0].X, 80.5f, 1e-4);
  EXPECT_NEAR(LastQuad().Vertices[0].Y, -10.5f, 1e-4);
  // A scale of exactly 0 counts as 1.
  grid->DrawColor(10, 20, 0, 0, 0, 0, 0, 0xFFFFFFFF, false, false, 0, 0);
  EXPECT_FLOAT_EQ(LastQuad().Vertices[2].X, 30.0f);
}

TEST_F(ImageListTest, DrawRectStretchesThePatternToTheMovedRectangle) {
  Load({PngItem("grid", MakePicture(100, 40), 20, 20)});
  Item("grid")->DrawRect(TRect{0, 0, 50, 10}, 5, 6, 0, 0, 0, 1, 1, 1, 2, 3, 4, true, false, 1, -1);
  const platform::Vertex* v = LastQuad().Vertices;
  EXPECT_FLOAT_EQ(v[0].X, 4.5f);
  EXPECT_FLOAT_EQ(v[0].Y, 5.5f);
  EXPECT_FLOAT_EQ(v[2].X, 55.0f);
  EXPECT_FLOAT_EQ(v[2].Y, 16.0f);
  EXPECT_FLOAT_EQ(v[0].U, 0.15625f);  // mirrored vertically: top-left takes the bottom-left UV
  EXPECT_FLOAT_EQ(v[0].V, 0.3125f);
}

TEST_F(ImageListTest, ColourKeyClearsExactlyThatColourOnlyWhenTransparent) {
  oil::DecodedPicture picture = MakePicture(3, 1);
  picture.Pixels = {0xFFFF00FF, 0xFFFF00FE, 0x80FF00FF};
  auto keyed = PngItem("keyed", picture, 3, 1);
  keyed.Transparent = true;
  keyed.TransparentColor = 0xFF00FF;  // clFuchsia
  auto kept = keyed;
  kept.Name = "kept";
  kept.Transparent = false;
  Load({keyed, kept});

  // The collision test sees the keyed texels from the start, picture-sized.
  const TSolidMask& solid = Item("keyed")->CollisionMask();
  ASSERT_EQ(solid.Width, 3);
  ASSERT_EQ(solid.Height, 1);
  EXPECT_EQ(SolidTexels(solid), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(SolidTexels(Item("kept")->CollisionMask()), (std::vector<int>{1, 1, 1}));

  // The texture is texture-sized, its padding transparent black; its texels
  // are written when it is first drawn, and only then.
  EXPECT_EQ(Item("keyed")->TextureWidth, 4);
  EXPECT_EQ(Item("keyed")->TextureHeight, 2);
  EXPECT_TRUE(Item("keyed")->TexelsPending());
  EXPECT_EQ(device->TextureFills, 0);
  Item("keyed")->Draw(0, 0, 0);
  Item("keyed")->Draw(5, 5, 0);
  Item("kept")->Draw(0, 0, 0);
  EXPECT_EQ(device->TextureFills, 2);
  EXPECT_EQ(LastQuad().Texture, Item("kept")->Texture);
  EXPECT_EQ(device->Textures.at(Item("keyed")->Texture).Pixels,
            (std::vector<uint32_t>{0, 0xFFFF00FE, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(device->Textures.at(Item("kept")->Texture).Pixels,
            (std::vector<uint32_t>{0xFFFF00FF, 0xFFFF00FE, 0x80FF00FF, 0, 0, 0, 0, 0}));
}

TEST_F(ImageListTest, AKeySetBeforeTheTexturesAreMadeIsTheKeyOfTextureAndCollisions) {
  oil::DecodedPicture picture = MakePicture(2, 1);
  picture.Pixels = {0xFF0000FF, 0xFF00FF00};
  ASSERT_EQ(list.ImageList().LoadFromStream(oil::EncodeArchive({PngItem("late", picture, 2, 1)})),
            TImageListCollection::TLoadResult::Loaded);
  TImageListItem* late = Item("late");
  EXPECT_EQ(SolidTexels(late->CollisionMask()), (std::vector<int>{1, 1}));
  late->Transparent = true;
  late->TransparentColor = 0x00FF00;  // clLime, 0x00BBGGRR
  screen.Init();
  device = window.LastDevice;
  screen.BeginScene();
  EXPECT_EQ(SolidTexels(late->CollisionMask()), (std::vector<int>{1, 0}));
  late->TransparentColor = 0xFF0000;  // changed after the texture was made: no effect
  late->Draw(0, 0, 0);
  EXPECT_EQ(device->Textures.at(late->Texture).Pixels, (std::vector<uint32_t>{0xFF0000FF, 0, 0, 0}));
}

TEST_F(ImageListTest, TileSetterZeroTakesTheWholePicture) {
  Load({PngItem("bar", MakePicture(100, 40), 20, 20)});
  TImageListItem* bar = Item("bar");
  bar->SetTileWidth(0);
  EXPECT_EQ(bar->TileWidth, 100);
  EXPECT_EQ(bar->PatternColumns, 1);
  bar->SetTileWidth(30);
  EXPECT_EQ(bar->PatternColumns, 3);
  bar->SetTileWidth(500);  // wider than the picture: no whole column, still drawable
  EXPECT_EQ(bar->PatternColumns, 0);
  bar->Draw(0, 0, 0);
  EXPECT_FLOAT_EQ(LastQuad().Vertices[0].U, 0.0f);
}

TEST_F(ImageListTest, DrawAlphaSetsTheDestinationBehindTheCache) {
  Load({PngItem("mainback", MakePicture(8, 8), 8, 8)});
  TImageListItem* back = Item("mainback");
  back->DrawAlpha(0, 0, 0, 0, 0, 1, 1, 255, 255, 255, 255, true, 1, 0);  // mode 0 is cached
  EXPECT_EQ(LastQuad().Src, BlendFactor::SrcAlpha);
  EXPECT_EQ(LastQuad().Dst, BlendFactor::One);  // the additive choice survives
  EXPECT_EQ(screen.BlendModeCache(), 0);
  back->DrawAlpha(0, 0, 0, 0, 0, 1, 1, 255, 255, 255, 128, true, 1, 3);  // another mode wins
  EXPECT_EQ(LastQuad().Src, BlendFactor::SrcColor);
  EXPECT_EQ(LastQuad().Dst, BlendFactor::InvSrcColor);
  EXPECT_EQ(LastQuad().Vertices[0].Color >> 24, 127u);  // 128 through the screen colour
}

TEST_F(ImageListTest, FilepathPictureIsReadEachTimeAndDroppedAfterwards) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qv_image_list_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string present = (dir / "present.png").string();
  const std::vector<uint8_t> png = oil::EncodePng(MakePicture(6, 2, false, 9));
  ASSERT_TRUE(platform::WriteFileAtomically(present, std::string(png.begin(), png.end())));
  auto fromFile = PngItem("fromFile", MakePicture(2, 2), 2, 2);
  fromFile.Filepath = "  " + present + " ";
  auto missing = PngItem("missing", MakePicture(4, 2, false, 4), 2, 2);
  missing.Filepath = (dir / "nowhere.png").string();
  Load({fromFile, missing});

  // Both pictures are dropped after their textures are made, so their
  // texels are written at once.
  TImageListItem* file = Item("fromFile");
  EXPECT_EQ(file->ImageWidth, 6);  // the file's picture, not the archive's
  EXPECT_EQ(file->CollisionMask().Width, 6);
  EXPECT_FALSE(file->TexelsPending());
  EXPECT_EQ(device->Textures.at(file->Texture).Pixels[0], MakePicture(6, 2, false, 9).Pixels[0]);
  EXPECT_TRUE(file->PictureEmpty());
  TImageListItem* gone = Item("missing");
  EXPECT_EQ(gone->ImageWidth, 4);  // the archive's picture made the first texture
  EXPECT_NE(gone->Renderer, nullptr);
  EXPECT_FALSE(gone->TexelsPending());
  EXPECT_EQ(device->Textures.at(gone->Texture).Pixels[1], MakePicture(4, 2, false, 4).Pixels[1]);
  EXPECT_TRUE(gone->PictureEmpty());
  EXPECT_EQ(gone->CollisionMask().Width, 4);  // the texture's texels stay for collisions

  const platform::TextureHandle kept = gone->Texture;
  screen.Reset();  // textures kept, pictures read again
  EXPECT_EQ(gone->Renderer, nullptr);
  EXPECT_EQ(gone->Texture, kept);
  EXPECT_NE(file->Renderer, nullptr);
  std::filesystem::remove_all(dir);
}

// The texels of an archive picture come from its file whenever a texture
// needs them: after a reset the kept texture waits for them still, and a new
// device gets them again at its first draw.
TEST_F(ImageListTest, TexelsComeFromThePictureFileOnEveryDevice) {
  const oil::DecodedPicture picture = MakePicture(3, 2, true, 7);
  Load({PngItem("ship", picture, 3, 2)});
  TImageListItem* ship = Item("ship");
  const std::vector<uint32_t> expected = {picture.Pixels[0], picture.Pixels[1], picture.Pixels[2], 0,
                                          picture.Pixels[3], picture.Pixels[4], picture.Pixels[5], 0};
  screen.Reset();
  EXPECT_TRUE(ship->TexelsPending());
  ship->Draw(0, 0, 0);
  EXPECT_EQ(device->Textures.at(ship->Texture).Pixels, expected);
  EXPECT_EQ(device->TextureFills, 1);

  screen.UnInit();
  screen.Init();
  RecordingDevice* second = window.LastDevice;  // perhaps where the first one was
  screen.BeginScene();
  EXPECT_TRUE(ship->TexelsPending());
  ship->Draw(0, 0, 0);
  EXPECT_EQ(second->Textures.at(ship->Texture).Pixels, expected);
  EXPECT_EQ(second->Quads.back().Texture, ship->Texture);
}

TEST_F(ImageListTest, ReleasingFreesTexturesOnlyWhenAsked) {
  Load({PngItem("a", MakePicture(2, 2), 1, 1)});
  list.ReleaseTextures(false);
  EXPECT_EQ(device->Textures.size(), 1u);
  EXPECT_EQ(Item("a")->Renderer, nullptr);
  list.LoadTextures();
  EXPECT_EQ(device->Textures.size(), 1u);  // the kept texture is not made again
  list.ReleaseTextures(true);
  EXPECT_TRUE(device->Textures.empty());
  EXPECT_EQ(Item("a")->Texture, platform::kNoTexture);
}

TEST_F(ImageListTest, PicturesThatCannotBecomeTexturesAreFatalEmptyOnesAreSkipped) {
  oil::ArchiveItemData icon;
  icon.Name = "icon";
  icon.PictureClass = "TIcon";
  icon.PictureData = {0, 0, 1, 0};
  oil::ArchiveItemData empty;
  empty.Name = "empty";
  empty.PictureClass = "TJPEGImage";
  Load({icon, empty});
  ASSERT_EQ(fatal.size(), 1u);
  EXPECT_EQ(fatal[0], "Error: Error creating texture icon");
  EXPECT_EQ(Item("icon")->Renderer, nullptr);
  EXPECT_EQ(Item("empty")->Renderer, nullptr);
  EXPECT_EQ(Item("empty")->Texture, platform::kNoTexture);
}

// A tile size of 0 is the whole picture, whether it comes before or after the
// picture in the item; the load goes on with the items after it.
TEST_F(ImageListTest, ATileSizeOfZeroIsTheWholePictureAndTheLoadGoesOn) {
  StreamBuilder s;
  s.Begin();
  s.Item().Prop("Name").String("before").Prop("TileWidth").Int8(0).Prop("TileHeight").Int8(2)
      .PngPicture(MakePicture(12, 4)).EndList();
  s.Item().Prop("Name").String("after").PngPicture(MakePicture(6, 5)).Prop("TileHeight").Int8(0)
      .Prop("TileWidth").Int8(3).EndList();
  s.Item().Prop("Name").String("none").Prop("TileWidth").Int8(0).EndList();
  s.Item().Prop("Name").String("last").Prop("TileWidth").Int8(4).EndList();
  s.End();
  ASSERT_EQ(list.ImageList().LoadFromStream(s.bytes), TImageListCollection::TLoadResult::Loaded);
  ASSERT_EQ(list.ImageList().Count(), 4);
  EXPECT_EQ(Item("before")->TileWidth, 12);
  EXPECT_EQ(Item("after")->TileHeight, 5);
  EXPECT_EQ(Item("none")->TileWidth, 0);  // no picture to take the size of
  EXPECT_EQ(Item("last")->TileWidth, 4);
  screen.Init();
  EXPECT_EQ(Item("before")->PatternColumns, 1);
  EXPECT_EQ(Item("before")->PatternRows, 2);
  EXPECT_EQ(Item("after")->PatternColumns, 2);
  EXPECT_EQ(Item("after")->PatternRows, 1);
}

// Pictures large enough to be decoded on two threads, the middle one damaged
// (its data cut short, its chunks intact): the load ends at its item exactly
// as a reader going picture by picture would end it.
TEST(ImageListLoading, ADamagedPictureAmongManyEndsTheLoadAtItsItem) {
  platform::SetHeadlessDialogs(true);
  std::vector<oil::ArchiveItemData> items;
  for (int i = 0; i < 6; ++i) items.push_back(PngItem("p" + std::to_string(i), MakePicture(160, 160, true, i + 1), 16, 16));
  items[2].Transparent = true;
  items[2].TransparentColor = 0x123456;
  TImageListCollection good;
  ASSERT_EQ(good.LoadFromStream(oil::EncodeArchive(items)), TImageListCollection::TLoadResult::Loaded);
  ASSERT_EQ(good.Count(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const oil::DecodedPicture picture = MakePicture(160, 160, true, i + 1);
    EXPECT_EQ(good.Items(i)->PictureWidth(), 160);
    EXPECT_EQ(good.Items(i)->CollisionMask().Bits, TSolidMask::Of(picture, TColorKey{}).Bits);
  }

  // A PNG whose image data ends early: replace its IDAT chunk by a shorter
  // one with a correct checksum.
  std::vector<uint8_t>& png = items[3].PictureData;
  const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1) - 4;
  const uint32_t length = uint32_t(idat[0]) << 24 | uint32_t(idat[1]) << 16 | uint32_t(idat[2]) << 8 | idat[3];
  const uint32_t shorter = length / 2;
  std::vector<uint8_t> chunk(idat + 4, idat + 8 + shorter);
  const uint32_t crc = uint32_t(crc32(0, chunk.data(), uInt(chunk.size())));
  std::vector<uint8_t> damaged(png.begin(), idat);
  for (int b = 3; b >= 0; --b) damaged.push_back(uint8_t(shorter >> (8 * b)));
  damaged.insert(damaged.end(), chunk.begin(), chunk.end());
  for (int b = 3; b >= 0; --b) damaged.push_back(uint8_t(crc >> (8 * b)));
  damaged.insert(damaged.end(), idat + 12 + length, png.end());
  png = damaged;
  items[3].TileWidth = 20;  // written after the picture: the load ends before it
  TImageListCollection cut;
  EXPECT_EQ(cut.LoadFromStream(oil::EncodeArchive(items)), TImageListCollection::TLoadResult::StreamError);
  ASSERT_EQ(cut.Count(), 4);
  EXPECT_EQ(cut.Items(2)->CollisionMask().Bits, good.Items(2)->CollisionMask().Bits);
  EXPECT_EQ(cut.Items(3)->Name, "p3");
  EXPECT_EQ(cut.Items(3)->TileWidth, 1);
  EXPECT_TRUE(cut.Items(3)->PictureEmpty());
  EXPECT_TRUE(cut.Items(3)->CollisionMask().Empty());
}

TEST(ImageListLoading, MissingFileAndDamagedStreamKeepWhatWasRead) {
  platform::SetHeadlessDialogs(true);
  TImageListCollection list;
  EXPECT_EQ(list.LoadFromFile("no\\such\\data.oil"), TImageListCollection::TLoadResult::FileError);
  EXPECT_EQ(list.Count(), 0);
  std::vector<uint8_t> bytes = oil::EncodeArchive(
      {PngItem("a", MakePicture(2, 2), 1, 1), PngItem("b", MakePicture(2, 2), 0x7FFF, 1)});
  bytes.resize(bytes.size() - 20);
  EXPECT_EQ(list.LoadFromStream(bytes), TImageListCollection::TLoadResult::StreamError);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->Name, "a");
  EXPECT_EQ(list.Items(1)->Name, "b");
}

// A load that takes a preload of its file ends exactly as a load reading the
// file itself: the same items and masks, the same result, the same message
// boxes in the same order; a preload of another file is left alone.
TEST(ImageListLoading, APreloadGivesWhatTheLoadItselfWouldGive) {
  platform::SetHeadlessDialogs(true);
  std::vector<std::string> shown;
  platform::SetMessageBoxObserver([&](platform::MessageBoxKind, const std::string& caption, const std::string& text) {
    shown.push_back(caption + ": " + text);
  });
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv_preload_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::vector<oil::ArchiveItemData> items;
  for (int i = 0; i < 4; ++i) items.push_back(PngItem("p" + std::to_string(i), MakePicture(200, 150, true, i + 7), 20, 15));
  items[1].Transparent = true;
  items[1].TransparentColor = 0x00FF00;
  const std::vector<uint8_t> whole = oil::EncodeArchive(items);
  std::vector<uint8_t> cut = whole;
  cut.resize(cut.size() - 40);
  const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomically((folder / name).string(), std::string(bytes.begin(), bytes.end())));
  };
  write("whole.oil", whole);
  write("cut.oil", cut);

  struct Case {
    const char* file;
    TImageListCollection::TLoadResult result;
  };
  for (const Case& c : {Case{"whole.oil", TImageListCollection::TLoadResult::Loaded},
                        Case{"cut.oil", TImageListCollection::TLoadResult::StreamError},
                        Case{"missing.oil", TImageListCollection::TLoadResult::FileError}}) {
    SCOPED_TRACE(c.file);
    const std::string path = (folder / c.file).string();
    shown.clear();
    TImageListCollection direct;
    EXPECT_EQ(direct.LoadFromFile(path), c.result);
    const std::vector<std::string> directShown = shown;
    shown.clear();
    TArchivePreload preload(path);
    TImageListCollection taken;
    EXPECT_EQ(taken.LoadFromFile(path, &preload), c.result);
    EXPECT_EQ(shown, directShown);
    ASSERT_EQ(taken.Count(), direct.Count());
    for (int i = 0; i < direct.Count(); ++i) {
      EXPECT_EQ(taken.Items(i)->Name, direct.Items(i)->Name);
      EXPECT_EQ(taken.Items(i)->PictureWidth(), direct.Items(i)->PictureWidth());
      EXPECT_EQ(taken.Items(i)->TileWidth, direct.Items(i)->TileWidth);
      EXPECT_EQ(taken.Items(i)->CollisionMask().Bits, direct.Items(i)->CollisionMask().Bits);
    }
    // Taken once: a second load reads the file again, as without a preload.
    shown.clear();
    TImageListCollection again;
    EXPECT_EQ(again.LoadFromFile(path, &preload), c.result);
    EXPECT_EQ(shown, directShown);
    EXPECT_EQ(again.Count(), direct.Count());
  }

  // A preload of another file is not taken, and is waited for when it goes.
  {
    TArchivePreload other((folder / "cut.oil").string());
    TImageListCollection list;
    EXPECT_EQ(list.LoadFromFile((folder / "whole.oil").string(), &other), TImageListCollection::TLoadResult::Loaded);
    EXPECT_EQ(list.Count(), 4);
  }
  platform::SetMessageBoxObserver(nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
