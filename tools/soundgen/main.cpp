// Writes the game's sound effects and music into the folder given:
//   qv_soundgen <Sounds folder>
#include <cstdio>
#include <string>

#include "engine/platform/files.h"
#include "tools/soundgen/effects.h"
#include "tools/soundgen/songs.h"
#include "tools/soundgen/wave_writer.h"
#include "tools/soundgen/xm_writer.h"

namespace {

// Reports a failed write on stderr but returns false instead of stopping, so main still attempts
// every other file.
bool Write(const std::string& path, const std::string& bytes) {
  if (platform::WriteFileAtomically(path, bytes)) return true;
  std::fprintf(stderr, "qv_soundgen: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

// Exits with 2 on wrong arguments, 1 if any file failed and 0 otherwise; ok uses &=, so one
// failure is remembered while the remaining files are still written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv_soundgen <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (const soundgen::TSoundEffect& effect : soundgen::MakeSoundEffects())
    ok &= Write(folder + "/" + effect.FileName, soundgen::EncodeWave16(effect.Samples, effect.Rate, effect.Channels));
  ok &= Write(folder + "/1.xm", soundgen::EncodeXm(soundgen::ComposeMenuSong()));
  ok &= Write(folder + "/2.xm", soundgen::EncodeXm(soundgen::ComposePlaySong()));
  ok &= Write(folder + "/3.xm", soundgen::EncodeXm(soundgen::ComposeGameOverSong()));
  return ok ? 0 : 1;
}
