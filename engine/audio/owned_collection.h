#pragma once
// A list that owns its items and finds them by exact name, as the sound and
// music components keep their form data.
#include <memory>
#include <string>
#include <vector>

template <class TItem>
class TOwnedCollection {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TItem& Items(int index) { return *items_.at(static_cast<size_t>(index)); }
  const TItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
  TItem& operator[](int index) { return Items(index); }

  // The first item whose Name equals `name` exactly (letter case counts), or nothing.
  TItem* Find(const std::string& name) const {
    for (const auto& item : items_)
      if (item->Name == name) return item.get();
    return nullptr;
  }

  void Clear() { items_.clear(); }

 protected:
  TItem& Adopt(std::unique_ptr<TItem> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }

  std::vector<std::unique_ptr<TItem>> items_;
};
