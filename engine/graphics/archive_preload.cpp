#include "engine/graphics/archive_preload.h"

#include <functional>
#include <memory>
#include <system_error>
#include <utility>

TArchivePreload::TArchivePreload(std::string fileName, std::string checkedFolder) : fileName_(std::move(fileName)) {
  // The checked-pictures file is written after the result is handed over:
  // the load does not wait for it.
  auto write = std::make_shared<std::function<void()>>();
  auto task = std::make_shared<std::packaged_task<TPreparedArchive()>>(
      [name = fileName_, folder = std::move(checkedFolder), write] {
        TPreparedArchive prepared = TImageListCollection::PrepareFile(name, folder);
        *write = std::move(prepared.WriteChecked);
        prepared.WriteChecked = nullptr;
        return prepared;
      });
  result_ = task->get_future();
  const auto work = [task, write] {
    (*task)();
    if (*write) (*write)();
  };
  try {
    worker_ = std::thread(work);
  } catch (const std::system_error&) {
    work();  // no thread to be had: the work is done now, on this one
  }
}

TArchivePreload::~TArchivePreload() {
  if (worker_.joinable()) worker_.join();
}

std::optional<TPreparedArchive> TArchivePreload::Take() {
  if (!result_.valid()) return std::nullopt;
  return result_.get();
}
