#pragma once
// The game's sound effects, synthesised: clicks, shots, explosions, breaking
// wood, a fanfare, a drum roll, a rising glide, sea waves, a dropped coin, a
// hit on the ship's hull and a ship going down.
#include <string>
#include <vector>

namespace soundgen {

struct TSoundEffect {
  std::string FileName;  // as the sound list names it
  int Rate = 22050;
  int Channels = 1;
  std::vector<float> Samples;  // interleaved when stereo
};

std::vector<TSoundEffect> MakeSoundEffects();

}  // namespace soundgen
