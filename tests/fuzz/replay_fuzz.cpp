// Feeds arbitrary bytes to the replay reader, and writes back what it reads:
// what it accepts must read again to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TReplay replay;
  std::string why;
  if (!ParseReplay(text, &replay, &why)) return 0;
  const std::string again = WriteReplay(replay);
  TReplay second;
  if (!ParseReplay(again, &second, &why) || WriteReplay(second) != again) std::abort();
  return 0;
}
