#pragma once
// One tracker module in the module player library, rendering 16-bit stereo.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct openmpt_module;

class TModulePlayer {
 public:
  // Nothing, and the reason in `why`, when the bytes are no module we can play.
  static std::unique_ptr<TModulePlayer> FromMemory(const std::vector<uint8_t>& bytes, std::string* why = nullptr);
  ~TModulePlayer();
  TModulePlayer(const TModulePlayer&) = delete;
  TModulePlayer& operator=(const TModulePlayer&) = delete;

  // A looping module starts over at its end; otherwise Render gives 0 there.
  void SetLooping(bool loop);
  // Up to `frames` frames of interleaved stereo; fewer only at the end.
  size_t Render(int rate, int16_t* stereo, size_t frames);
  double PositionSeconds() const;
  double DurationSeconds() const;

 private:
  explicit TModulePlayer(openmpt_module* module) : module_(module) {}
  openmpt_module* module_;
};
