// Image items: tile setters and the texture made from the picture.
#include "engine/graphics/image_list_item.h"

#include <algorithm>

#include "engine/graphics/archive_format.h"
#include "engine/graphics/image_list_collection.h"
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

TColorKey TImageListItem::CurrentKey() const { return TColorKey::Of(Transparent, TransparentColor); }

void TImageListItem::AssignFromArchive(oil::ArchiveItem&& item, TSolidMask solid) {
  Name = std::move(item.Name);
  PictureClass = std::move(item.Picture.ClassName);
  pictureFile_ = std::move(item.Picture.File);
  pixels_ = std::move(item.Picture.Pixels);
  pictureWidth_ = item.Picture.Width;
  pictureHeight_ = item.Picture.Height;
  ForeignPicture = std::move(item.Picture.ForeignData);
  // A tile size of 0 is the whole picture; without a picture yet it stays 0
  // and the texture resolves it.
  SetTileHeight(item.TileHeight == 0 ? pictureHeight_ : item.TileHeight);
  SetTileWidth(item.TileWidth == 0 ? pictureWidth_ : item.TileWidth);
  TransparentColor = item.TransparentColor;
  Transparent = item.Transparent;
  Filepath = std::move(item.Filepath);
  solidKey_ = CurrentKey();
  // A reader that kept the pixels leaves the mask to be made here.
  solid_ = solid.Empty() && !pixels_.Empty() ? TSolidMask::Of(pixels_, solidKey_) : std::move(solid);
}

void TImageListItem::AssignFrom(const TImageListItem& source) {
  Name = source.Name;
  PictureClass = source.PictureClass;
  pictureFile_ = source.pictureFile_;
  pixels_ = source.pixels_;
  pictureWidth_ = source.pictureWidth_;
  pictureHeight_ = source.pictureHeight_;
  ForeignPicture = source.ForeignPicture;
  SetTileHeight(source.TileHeight);
  SetTileWidth(source.TileWidth);
  TransparentColor = source.TransparentColor;
  Transparent = source.Transparent;
  Filepath = source.Filepath;
  solid_ = source.solid_;
  solidKey_ = source.solidKey_;
}

void TImageListItem::SetPicture(oil::DecodedPicture picture) {
  pictureFile_ = {};
  ForeignPicture.clear();
  pixels_ = std::move(picture);
  pictureWidth_ = pixels_.Empty() ? 0 : pixels_.Width;
  pictureHeight_ = pixels_.Empty() ? 0 : pixels_.Height;
  solidKey_ = CurrentKey();
  solid_ = TSolidMask::Of(pixels_, solidKey_);
}

void TImageListItem::DropPicture() {
  PictureClass.clear();
  pictureFile_ = {};
  pixels_ = {};
  pictureWidth_ = pictureHeight_ = 0;
  ForeignPicture.clear();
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
  std::string className;
  if (EndsWithIgnoringCase(path, ".png")) {
    className = oil::kPngClass;
  } else if (EndsWithIgnoringCase(path, ".bmp")) {
    className = oil::kBitmapClass;
  } else {
    return false;  // no loader for this kind of file: the archive's picture stays
  }
  oil::DecodedPicture decoded;
  std::string error;
  if (!oil::DecodePicture(className, bytes->data(), bytes->size(), &decoded, &error)) return false;
  // Read again at every texture creation and dropped after it: held as pixels
  // for that while. Its solid texels are the texture's, made with it.
  PictureClass = className;
  pictureFile_ = {};
  ForeignPicture.clear();
  pixels_ = std::move(decoded);
  pictureWidth_ = pixels_.Width;
  pictureHeight_ = pixels_.Height;
  return true;
}

bool TImageListItem::DecodePictureNow(oil::DecodedPicture* out) const {
  if (!pixels_.Empty()) {
    *out = pixels_;
    return true;
  }
  std::string error;
  return !pictureFile_.Empty() &&
         oil::DecodePicture(PictureClass, pictureFile_.Data(), pictureFile_.Size, out, &error) &&
         out->Width == pictureWidth_ && out->Height == pictureHeight_;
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
    if (TileHeight < 1) TileHeight = pictureHeight_;
    if (TileWidth < 1) TileWidth = pictureWidth_;
    // A texture made on an earlier device is gone with that device.
    if (Texture != platform::kNoTexture && !TextureOnDeviceOf(screen)) {
      Texture = platform::kNoTexture;
      texelsPending_ = false;
    }
    if (Texture != platform::kNoTexture || MakeTexture(path.empty())) {
      ImageHeight = std::max(pictureHeight_, 1);
      ImageWidth = std::max(pictureWidth_, 1);
      PatternRows = TileHeight < 1 ? 0 : ImageHeight / TileHeight;
      PatternColumns = TileWidth < 1 ? 0 : ImageWidth / TileWidth;
    } else {
      Renderer = nullptr;
      Device = nullptr;
      if (collection_) collection_->Fatal("Error", "Error creating texture " + Name);
    }
  }
  // A picture read from a file is read again at the next texture creation.
  if (!path.empty()) DropPicture();
}

bool TImageListItem::MakeTexture(bool pictureStays) {
  if (pictureWidth_ <= 0 || pictureHeight_ <= 0) return false;  // icons and metafiles cannot become textures
  const TColorKey key = CurrentKey();
  if (!pixels_.Empty()) {
    solid_ = TSolidMask::Of(pixels_, key);
    solidKey_ = key;
  } else if (!(key == solidKey_)) {
    // The key changed since the picture came: its solid texels change with it.
    oil::DecodedPicture picture;
    if (!DecodePictureNow(&picture)) return false;
    solid_ = TSolidMask::Of(picture, key);
    solidKey_ = key;
  }
  const int32_t width = PowerOfTwoAtLeast(pictureWidth_);
  const int32_t height = PowerOfTwoAtLeast(pictureHeight_);
  const platform::TextureHandle handle = Device->ReserveTexture(width, height);
  if (handle == platform::kNoTexture) return false;
  Texture = handle;
  textureDevice_ = Device;
  TTideImageList* list = collection_ ? collection_->Owner() : nullptr;
  textureDeviceSerial_ = list && list->TideScreen() ? list->TideScreen()->DeviceSerial() : 0;
  textureKey_ = key;
  TextureWidth = width;
  TextureHeight = height;
  texelsPending_ = true;
  // A picture kept as a file that stays waits for its first draw; any other
  // has its texels written now.
  if ((!pictureStays || pictureFile_.Empty()) && !WriteTexels()) {
    Device->DestroyTexture(handle);
    Texture = platform::kNoTexture;
    textureDevice_ = nullptr;
    texelsPending_ = false;
    return false;
  }
  return true;
}

bool TImageListItem::WriteTexels() {
  oil::DecodedPicture picture;
  if (!DecodePictureNow(&picture)) return false;
  for (uint32_t& p : picture.Pixels) p = textureKey_.Apply(p);
  textureDevice_->FillTexture(Texture, picture.Width, picture.Height, picture.Pixels.data());
  texelsPending_ = false;
  return true;
}

platform::TextureHandle TImageListItem::TextureToDraw() {
  if (texelsPending_) {
    // Only on the device the texture lives on; the file decoded when the
    // archive was read, so this fails only when memory runs out.
    TTideImageList* list = collection_ ? collection_->Owner() : nullptr;
    TTideScreen* screen = list ? list->TideScreen() : nullptr;
    if (!TextureOnDeviceOf(screen)) return Texture;
    if (!WriteTexels() && collection_) collection_->Fatal("Error", "Error creating texture " + Name);
  }
  return Texture;
}

bool TImageListItem::TextureOnDeviceOf(const TTideScreen* screen) const {
  return screen && screen->Device() == textureDevice_ && screen->DeviceSerial() == textureDeviceSerial_;
}

void TImageListItem::ReleaseTexture(bool freeTexture) {
  if (freeTexture && Texture != platform::kNoTexture) {
    // Only a device that still holds the texture is asked to free it.
    TTideImageList* list = collection_ ? collection_->Owner() : nullptr;
    TTideScreen* screen = list ? list->TideScreen() : nullptr;
    if (TextureOnDeviceOf(screen)) textureDevice_->DestroyTexture(Texture);
    Texture = platform::kNoTexture;
    textureDevice_ = nullptr;
    texelsPending_ = false;
  }
  Renderer = nullptr;
  Device = nullptr;
}
