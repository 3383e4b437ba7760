// The collection of images: look-up by name and loading from the archive.
#include "engine/graphics/image_list_collection.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "engine/graphics/archive_preload.h"
#include "engine/graphics/checked_pictures.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"

// Each item is told its collection. Because it is held by unique_ptr, its address stays fixed as
// items_ grows.
TImageListItem* TImageListCollection::Add() {
  items_.push_back(std::make_unique<TImageListItem>(this));
  return items_.back().get();
}

// This is a linear scan: of several items sharing one name, only the first is ever found.
TImageListItem* TImageListCollection::Find(const std::string& name) const {
  for (const auto& item : items_)
    if (item->Name == name) return item.get();
  return nullptr;
}

TImageListItem* TImageListCollection::FindRequired(const std::string& name) const {
  if (TImageListItem* item = Find(name)) return item;
  // This returns nullptr only when an OnFatal handler returns.
  Fatal("Error", "The picture \"" + name + "\" is missing from Data\\data.oil.");
  return nullptr;
}

void TImageListCollection::Fatal(const std::string& caption, const std::string& text) const {
  if (OnFatal) {
    OnFatal(caption, text);
    return;
  }
  // Without a handler, the program ends here.
  platform::ShowMessageBox(caption, text);
  std::exit(1);
}

TImageListCollection::TLoadResult TImageListCollection::LoadFromFile(const std::string& fileName,
                                                                     TArchivePreload* preload) {
  // The preload's work is used only for the same file name, and only if Take yields it. Otherwise
  // the file is prepared here, with no checked folder.
  if (preload && preload->FileName() == fileName)
    if (std::optional<TPreparedArchive> prepared = preload->Take()) return Adopt(std::move(*prepared));
  return Adopt(PrepareFile(fileName));
}

TImageListCollection::TLoadResult TImageListCollection::LoadFromStream(
    const std::vector<uint8_t>& bytes) {
  // The bytes are copied once, and the rvalue overload keeps that copy.
  return LoadFromStream(std::vector<uint8_t>(bytes));
}

TImageListCollection::TLoadResult TImageListCollection::LoadFromStream(std::vector<uint8_t>&& bytes) {
  return Adopt(PrepareStream(std::move(bytes)));
}

TPreparedArchive TImageListCollection::PrepareFile(const std::string& fileName, const std::string& checkedFolder) {
  std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(fileName);
  // An unreadable file leaves FileRead false, which Adopt reports.
  if (!bytes) return {};
  return PrepareStream(std::move(*bytes), checkedFolder);
}

TPreparedArchive TImageListCollection::PrepareStream(std::vector<uint8_t>&& bytes, const std::string& checkedFolder) {
  TPreparedArchive prepared;
  prepared.FileRead = true;
  // The bytes are shared so that the read options and the WriteChecked closure keep them alive
  // past this call.
  const auto archive = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  // Every picture is decoded once here, which also checks it; of its pixels
  // only the solid texels stay. The file itself is kept: it is decoded again
  // when its texture is first drawn. Bytes checked so on an earlier run are
  // taken as they were found then.
  const TCheckedPicturesFile checkedFile(checkedFolder);
  std::optional<TCheckedPictures> checked = checkedFile.Read(*archive);
  std::mutex masksLock;
  oil::ArchiveReadOptions options;
  options.Archive = archive;
  options.CheckedSizes = checked ? &checked->Sizes : nullptr;
  options.OnPicture = [&](int64_t number, const oil::ArchiveItem& item, oil::DecodedPicture& pixels) {
    TSolidMask mask = TSolidMask::Of(pixels, TColorKey::Of(item.Transparent, item.TransparentColor));
    // Masks are stored under the lock, so OnPicture calls from more than one thread do not race on
    // prepared.Masks.
    const std::lock_guard<std::mutex> hold(masksLock);
    prepared.Masks[number] = std::move(mask);
  };
  prepared.Read = oil::ReadArchive(archive->data(), archive->size(), options);
  // The file's masks stand in only when the sizes just read match its sizes picture by picture;
  // otherwise the masks made now are kept.
  const bool decoded = !checked || prepared.Read.PictureSizes != checked->Sizes;
  if (!decoded) {
    prepared.Masks = std::move(checked->Masks);
  } else if (prepared.Read.Ok && !prepared.Read.PictureSizes.empty()) {
    // The closure holds its own copy of the sizes and masks and shares the bytes, so it needs
    // nothing of prepared when it runs.
    prepared.WriteChecked = [checkedFile, archive, found = TCheckedPictures{prepared.Read.PictureSizes, prepared.Masks}] {
      checkedFile.Write(*archive, found);
    };
  }
  return prepared;
}

TImageListCollection::TLoadResult TImageListCollection::Adopt(TPreparedArchive&& prepared) {
  if (!prepared.FileRead) {
    platform::ShowMessageBox("Qorvane", oil::kFileErrorText);
    return TLoadResult::FileError;
  }
  // The checked file is written on Adopt's thread, before any item is made.
  if (prepared.WriteChecked) prepared.WriteChecked();
  // The old items are dropped only once the file has been read.
  Clear();
  oil::ArchiveReadResult& read = prepared.Read;
  // The read items are moved over, not copied: one picture in memory each.
  items_.reserve(read.Items.size());
  for (oil::ArchiveItem& item : read.Items) {
    TSolidMask mask;
    // A picture with no mask gives its item an empty TSolidMask.
    if (auto it = prepared.Masks.find(item.Picture.Number); it != prepared.Masks.end())
      mask = std::move(it->second);
    Add()->AssignFromArchive(std::move(item), std::move(mask));
  }
  // This drops the moved-from items, and the next line drops the moved-from masks.
  read.Items = {};
  prepared.Masks.clear();
  if (!read.Ok) {
    platform::ShowMessageBox(oil::kStreamErrorCaption, oil::kStreamErrorText);
    return TLoadResult::StreamError;
  }
  return TLoadResult::Loaded;
}

void TImageListCollection::Assign(const TImageListCollection& other) {
  // Without this check, Clear would destroy the very items that are to be copied.
  if (&other == this) return;
  Clear();
  for (const auto& source : other.items_) Add()->AssignFrom(*source);
}
