#include "engine/graphics/archive_preload.h"

#include <memory>
#include <system_error>
#include <utility>

TArchivePreload::TArchivePreload(std::string fileName, std::string checkedFolder) : fileName_(std::move(fileName)) {
  auto task = std::make_shared<std::packaged_task<TPreparedArchive()>>(
      [name = fileName_, folder = std::move(checkedFolder)] { return TImageListCollection::PrepareFile(name, folder); });
  result_ = task->get_future();
  try {
    worker_ = std::thread([task] { (*task)(); });
  } catch (const std::system_error&) {
    (*task)();  // no thread to be had: the work is done now, on this one
  }
}

TArchivePreload::~TArchivePreload() {
  if (worker_.joinable()) worker_.join();
}

std::optional<TPreparedArchive> TArchivePreload::Take() {
  if (worker_.joinable()) worker_.join();
  if (!result_.valid()) return std::nullopt;
  return result_.get();
}
