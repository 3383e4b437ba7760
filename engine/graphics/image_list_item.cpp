// Image items: tile setters and the texture made from the picture.
#include "engine/graphics/image_list_item.h"

#include <algorithm>

#include "engine/graphics/archive_format.h"
#include "engine/graphics/bmp_codec.h"
#include "engine/graphics/colors.h"
#include "engine/graphics/image_list_collection.h"
#include "engine/graphics/png_codec.h"
#include "engine/graphics/tide_image_list.h"
#include "engine/platform/files.h"

namespace {

std::string Trim(const std::string& s) {
  const auto notSpace = [](unsigned char c) { return c > ' '; };
  const auto first = std::find_if(s.begin(), s.end(), notSpace);
  const auto last = std::find_if(s.rbegin(), s.rend(), notSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

bool EndsWithIgnoringCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  return oil::SameIdent(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

int32_t PowerOfTwoAtLeast(int32_t n) {
  int32_t p = 2;  // textures are never narrower than 2 texels
  while (p < n) p *= 2;
  return p;
}

}  // namespace

void TImageListItem::AssignFromArchive(oil::ArchiveItem&& item) {
  Name = std::move(item.Name);
  PictureClass = std::move(item.Picture.ClassName);
  Pixels = std::move(item.Picture.Pixels);
  ForeignPicture = std::move(item.Picture.ForeignData);
  // A tile size of 0 is the whole picture; without a picture yet it stays 0
  // and the texture resolves it.
  SetTileHeight(item.TileHeight == 0 ? Pixels.Height : item.TileHeight);
  SetTileWidth(item.TileWidth == 0 ? Pixels.Width : item.TileWidth);
  TransparentColor = item.TransparentColor;
  Transparent = item.Transparent;
  Filepath = std::move(item.Filepath);
}

void TImageListItem::SetTileWidth(int32_t value) {
  TileWidth = value == 0 ? ImageWidth : value;
  // A tile as wide as nothing has no columns (instead of a division by zero).
  PatternColumns = TileWidth == 0 ? 0 : ImageWidth / TileWidth;
}

void TImageListItem::SetTileHeight(int32_t value) {
  TileHeight = value == 0 ? ImageHeight : value;
  PatternRows = TileHeight == 0 ? 0 : ImageHeight / TileHeight;
}

bool TImageListItem::LoadPictureFromFile(const std::string& path) {
  if (!platform::FileExists(path)) return false;
  const std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(path);
  if (!bytes) return false;
  oil::DecodedPicture decoded;
  std::string error;
  std::string className;
  if (EndsWithIgnoringCase(path, ".png")) {
    if (!oil::DecodePng(bytes->data(), bytes->size(), &decoded, &error)) return false;
    className = oil::kPngClass;
  } else if (EndsWithIgnoringCase(path, ".bmp")) {
    if (!oil::DecodeBmp(bytes->data(), bytes->size(), &decoded, &error)) return false;
    className = oil::kBitmapClass;
  } else {
    return false;  // no loader for this kind of file: the archive's picture stays
  }
  PictureClass = className;
  Pixels = std::move(decoded);
  ForeignPicture.clear();
  return true;
}

void TImageListItem::CreateTexture() {
  const std::string path = Trim(Filepath);
  // Relative paths are taken from the current folder, where the game's Data
  // folder is; the current folder itself is left alone.
  if (!path.empty()) LoadPictureFromFile(path);

  TTideImageList* list = collection_ ? collection_->Owner() : nullptr;
  TTideScreen* screen = list ? list->TideScreen() : nullptr;
  if (!PictureEmpty() && screen && screen->Device()) {
    Device = screen->Device();
    Renderer = &list->Renderer();
    if (TileHeight < 1) TileHeight = Pixels.Height;
    if (TileWidth < 1) TileWidth = Pixels.Width;
    // A texture made on an earlier device is gone with that device.
    if (Texture != platform::kNoTexture && textureDevice_ != Device) {
      Texture = platform::kNoTexture;
      texels_ = {};
    }
    if (Texture != platform::kNoTexture || MakeTexture()) {
      ImageHeight = std::max(Pixels.Height, 1);
      ImageWidth = std::max(Pixels.Width, 1);
      PatternRows = TileHeight < 1 ? 0 : ImageHeight / TileHeight;
      PatternColumns = TileWidth < 1 ? 0 : ImageWidth / TileWidth;
    } else {
      Renderer = nullptr;
      Device = nullptr;
      if (collection_) collection_->Fatal("Error", "Error creating texture " + Name);
    }
  }
  // A picture read from a file is read again at the next texture creation.
  if (!path.empty()) {
    PictureClass.clear();
    Pixels = {};
    ForeignPicture.clear();
  }
}

bool TImageListItem::MakeTexture() {
  if (Pixels.Empty()) return false;  // icons and metafiles cannot become textures
  const int32_t width = PowerOfTwoAtLeast(Pixels.Width);
  const int32_t height = PowerOfTwoAtLeast(Pixels.Height);
  oil::DecodedPicture texels;
  texels.Width = width;
  texels.Height = height;
  texels.Pixels.assign(static_cast<size_t>(width) * height, 0);  // transparent black padding
  // The colour key compares the RGB of each texel with the key's RGB.
  const uint32_t key = ColorToARGB(static_cast<int32_t>(TransparentColor), 0) & 0xFFFFFF;
  for (int32_t y = 0; y < Pixels.Height; ++y) {
    for (int32_t x = 0; x < Pixels.Width; ++x) {
      const uint32_t p = Pixels.At(x, y);
      texels.Pixels[static_cast<size_t>(y) * width + x] = Transparent && (p & 0xFFFFFF) == key ? 0 : p;
    }
  }
  const platform::TextureHandle handle = Device->CreateTexture(width, height, texels.Pixels.data());
  if (handle == platform::kNoTexture) return false;
  Texture = handle;
  textureDevice_ = Device;
  TextureWidth = width;
  TextureHeight = height;
  texels_ = std::move(texels);
  return true;
}

void TImageListItem::ReleaseTexture(bool freeTexture) {
  if (freeTexture && Texture != platform::kNoTexture) {
    // Only a device that still holds the texture is asked to free it.
    TTideImageList* list = collection_ ? collection_->Owner() : nullptr;
    TTideScreen* screen = list ? list->TideScreen() : nullptr;
    if (screen && screen->Device() == textureDevice_) textureDevice_->DestroyTexture(Texture);
    Texture = platform::kNoTexture;
    textureDevice_ = nullptr;
    texels_ = {};
  }
  Renderer = nullptr;
  Device = nullptr;
}
