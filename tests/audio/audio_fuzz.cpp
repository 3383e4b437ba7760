// Feeds any bytes to the wave reader and the module loader: a clear refusal or
// a sound, never a crash, hang or huge allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/module_player.h"
#include "engine/audio/wave_file.h"
#include "engine/audio/xm_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeWave(data, size);
  CheckXmLayout(data, size);
  const std::vector<uint8_t> bytes(data, data + size);
  if (auto player = TModulePlayer::FromMemory(bytes)) {
    int16_t stereo[2 * 512];
    player->Render(22050, stereo, 512);
  }
  return 0;
}
