#pragma once
// TImageListCollection: the named pictures of the image list, filled from the
// asset archive. Owns its items; their addresses stay put while they live.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image_list_item.h"

class TTideImageList;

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

  // Reads the archive file; an unreadable file shows the file message.
  TLoadResult LoadFromFile(const std::string& fileName);
  // Replaces the items with the archive's; damage shows the stream message and
  // keeps the items read before it.
  TLoadResult LoadFromStream(const std::vector<uint8_t>& bytes);
  // The same, keeping the bytes themselves: the pictures' files stay in them.
  TLoadResult LoadFromStream(std::vector<uint8_t>&& bytes);

  // Copies every item's data (no textures) from another collection.
  void Assign(const TImageListCollection& other);

  TFatalHandler OnFatal;
  void Fatal(const std::string& caption, const std::string& text) const;

 private:
  TTideImageList* owner_;
  std::vector<std::unique_ptr<TImageListItem>> items_;
};
