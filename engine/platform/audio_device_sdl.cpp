// The sound card through SDL audio. The game mixes in float; the device is
// opened 16-bit so that every driver (the disk writer included) takes it as is.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/platform/audio_device.h"

namespace platform {
namespace {

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice(int rate, AudioMixFunction mix) : rate_(rate), mix_(std::move(mix)) {}

  ~SdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemUp_ = true;
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    scratch_.resize(static_cast<size_t>(have.samples) * 2);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  int Rate() const override { return rate_; }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<int16_t*>(stream), bytes / 4);
  }

  void Fill(int16_t* out, int frames) {
    const int chunk = static_cast<int>(scratch_.size() / 2);
    while (frames > 0) {
      const int n = std::min(frames, chunk);
      std::fill(scratch_.begin(), scratch_.begin() + n * 2, 0.0f);
      mix_(scratch_.data(), n);
      for (int i = 0; i < n * 2; ++i) {
        const float s = std::clamp(scratch_[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(s * 32767.0f);
      }
      out += n * 2;
      frames -= n;
    }
  }

  int rate_;
  AudioMixFunction mix_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemUp_ = false;
  std::vector<float> scratch_;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int rate, AudioMixFunction mix) {
  auto device = std::make_unique<SdlAudioDevice>(rate, std::move(mix));
  if (!device->Start()) {
    std::fprintf(stderr, "No sound device (%s): running without sound.\n", SDL_GetError());
    return nullptr;
  }
  return device;
}

}  // namespace platform
