#pragma once
// The sound card: one stereo output stream whose samples a mix function
// supplies on the audio thread. Everything above this file mixes in memory.
#include <functional>
#include <memory>

namespace platform {

// Fills `frames` frames of interleaved stereo float (-1..1) at the device rate.
// Runs on the audio thread; it must not block for long.
using AudioMixFunction = std::function<void(float* stereo, int frames)>;

class AudioDevice {
 public:
  // Opens the default output at `rate` Hz, 16-bit stereo, and starts it.
  // With no usable device: one line on stderr and nullptr; the game runs silent.
  static std::unique_ptr<AudioDevice> Open(int rate, AudioMixFunction mix);

  virtual ~AudioDevice() = default;
  // The rate the mix function is asked for (the one given to Open).
  virtual int Rate() const = 0;
};

// Waits for the devices still being closed (their owners have gone) and ends
// SDL's audio for them. SDL itself must not end before this.
void FinishClosingAudio();

// True while a device whose owner has gone still plays out its last buffers:
// SDL waits for two of them when it closes one.
bool AudioStillClosing();

}  // namespace platform
