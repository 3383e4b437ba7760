#pragma once
// Reading the asset archive ahead of the image list's load: the file is read
// and its pictures decoded and checked on a thread of its own while the
// program opens its window; the load then takes the finished work.
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "engine/graphics/image_list_collection.h"

class TArchivePreload {
 public:
  // Starts reading the file (a name as the image list's load is given it).
  // Relative names are taken from the working folder of this moment. With a
  // folder, an unchanged archive checked on an earlier run is not decoded
  // again (see checked_pictures.h).
  explicit TArchivePreload(std::string fileName, std::string checkedFolder = {});
  // Waits for the work (and the checked-pictures file it writes afterwards).
  ~TArchivePreload();
  TArchivePreload(const TArchivePreload&) = delete;
  TArchivePreload& operator=(const TArchivePreload&) = delete;

  const std::string& FileName() const { return fileName_; }
  // Waits for the work and hands it over; nothing after the first call. What
  // the work threw is thrown here, as the load itself would have thrown it.
  std::optional<TPreparedArchive> Take();

 private:
  std::string fileName_;
  std::future<TPreparedArchive> result_;
  std::thread worker_;
};
