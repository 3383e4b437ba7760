#pragma once
// TImageListCollection: the named pictures of the image list, filled from the
// asset archive. Owns its items; their addresses stay put while they live.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/archive_reader.h"
#include "engine/graphics/image_list_item.h"
#include "engine/graphics/solid_mask.h"

class TTideImageList;
class TArchivePreload;

// The archive read and its pictures checked, not yet made into items: the
// part of a load that touches no image list, so that it can be done ahead of
// time on a thread of its own.
struct TPreparedArchive {
  bool FileRead = false;  // false: the file could not be read (nothing else is set)
  oil::ArchiveReadResult Read;
  std::map<int64_t, TSolidMask> Masks;  // by picture number
  // Writing what the check found for the next run, left for when nothing
  // waits for the load (empty when there is nothing to write).
  std::function<void()> WriteChecked;
};

class TImageListCollection {
 public:
  enum class TLoadResult { Loaded, FileError, StreamError };
  // What the image list does when the game cannot go on without a picture (a
  // texture that cannot be made, a picture the game needs that the archive
  // lacks). Unset: the message box, then the program ends with exit code 1.
  using TFatalHandler = std::function<void(const std::string& caption, const std::string& text)>;

  explicit TImageListCollection(TTideImageList* owner = nullptr) : owner_(owner) {}

  TTideImageList* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TImageListItem* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
  TImageListItem* Add();
  void Clear() { items_.clear(); }

  // The first item named exactly Name, or nullptr.
  TImageListItem* Find(const std::string& name) const;
  // As Find, but a missing picture is fatal: it is named in a message and the
  // program stops (through OnFatal).
  TImageListItem* FindRequired(const std::string& name) const;

  // Reads the archive file; an unreadable file shows the file message. With
  // a preload of that file, its work is taken instead of being done again;
  // the result and the messages are those of a load done here.
  TLoadResult LoadFromFile(const std::string& fileName, TArchivePreload* preload = nullptr);
  // Replaces the items with the archive's; damage shows the stream message and
  // keeps the items read before it.
  TLoadResult LoadFromStream(const std::vector<uint8_t>& bytes);
  // The same, keeping the bytes themselves: the pictures' files stay in them.
  TLoadResult LoadFromStream(std::vector<uint8_t>&& bytes);

  // The work of a load without the items and messages, which Adopt then
  // makes of it. Safe on any thread: it touches no collection.
  // With a folder, what an earlier run found checking these very bytes is
  // read from it (and written to it after a whole check): see checked_pictures.h.
  static TPreparedArchive PrepareFile(const std::string& fileName, const std::string& checkedFolder = {});
  static TPreparedArchive PrepareStream(std::vector<uint8_t>&& bytes, const std::string& checkedFolder = {});
  TLoadResult Adopt(TPreparedArchive&& prepared);

  // Copies every item's data (no textures) from another collection.
  void Assign(const TImageListCollection& other);

  TFatalHandler OnFatal;
  void Fatal(const std::string& caption, const std::string& text) const;

 private:
  TTideImageList* owner_;
  std::vector<std::unique_ptr<TImageListItem>> items_;
};
