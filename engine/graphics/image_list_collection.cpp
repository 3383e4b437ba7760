// The collection of images: look-up by name and loading from the archive.
#include "engine/graphics/image_list_collection.h"

#include <cstdlib>

#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"

TImageListItem* TImageListCollection::Add() {
  items_.push_back(std::make_unique<TImageListItem>(this));
  return items_.back().get();
}

TImageListItem* TImageListCollection::Find(const std::string& name) const {
  for (const auto& item : items_)
    if (item->Name == name) return item.get();
  return nullptr;
}

TImageListItem* TImageListCollection::FindRequired(const std::string& name) const {
  if (TImageListItem* item = Find(name)) return item;
  Fatal("Error", "The picture \"" + name + "\" is missing from Data\\data.oil.");
  return nullptr;
}

void TImageListCollection::Fatal(const std::string& caption, const std::string& text) const {
  if (OnFatal) {
    OnFatal(caption, text);
    return;
  }
  platform::ShowMessageBox(caption, text);
  std::exit(1);
}

TImageListCollection::TLoadResult TImageListCollection::LoadFromFile(const std::string& fileName) {
  const std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(fileName);
  if (!bytes) {
    platform::ShowMessageBox("Qorvane", oil::kFileErrorText);
    return TLoadResult::FileError;
  }
  return LoadFromStream(*bytes);
}

TImageListCollection::TLoadResult TImageListCollection::LoadFromStream(
    const std::vector<uint8_t>& bytes) {
  Clear();
  oil::ArchiveReadResult read = oil::ReadArchive(bytes.data(), bytes.size());
  // The read items are moved over, not copied: one picture in memory each.
  items_.reserve(read.Items.size());
  for (oil::ArchiveItem& item : read.Items) Add()->AssignFromArchive(std::move(item));
  read.Items = {};
  if (!read.Ok) {
    platform::ShowMessageBox(oil::kStreamErrorCaption, oil::kStreamErrorText);
    return TLoadResult::StreamError;
  }
  return TLoadResult::Loaded;
}

void TImageListCollection::Assign(const TImageListCollection& other) {
  if (&other == this) return;
  Clear();
  for (const auto& source : other.items_) {
    TImageListItem* item = Add();
    item->Name = source->Name;
    item->PictureClass = source->PictureClass;
    item->Pixels = source->Pixels;
    item->ForeignPicture = source->ForeignPicture;
    item->SetTileHeight(source->TileHeight);
    item->SetTileWidth(source->TileWidth);
    item->TransparentColor = source->TransparentColor;
    item->Transparent = source->Transparent;
    item->Filepath = source->Filepath;
  }
}
