// Feeds arbitrary bytes to the archive reader: it must never crash, hang or
// allocate beyond what the bytes can pay for.
#include <cstddef>
#include <cstdint>

#include "engine/graphics/archive_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const oil::ArchiveReadResult read = oil::ReadArchive(data, size);
  size_t pixels = 0;
  for (const oil::ArchiveItem& item : read.Items) pixels += item.Picture.Pixels.Pixels.size();
  (void)pixels;
  return 0;
}
