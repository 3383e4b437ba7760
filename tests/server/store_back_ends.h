#pragma once
// The back ends the store's tests run on. Each gives a fresh, empty store's
// address for OpenScoreStore (a file path, a connection string), or an empty
// one with a reason to skip when its database cannot be had here.
#include <functional>
#include <string>
#include <vector>

struct TStoreBackEnd {
  std::string Name;
  std::function<std::string(std::string* skipReason)> FreshStore;
  // Removes what FreshStore made.
  std::function<void(const std::string& where)> Drop;
};

std::vector<TStoreBackEnd> StoreBackEnds();
