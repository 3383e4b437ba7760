// The sound card through SDL audio. The game mixes in float; the device is
// opened 16-bit so that every driver (the disk writer included) takes it as is.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/audio_device.h"

namespace platform {
namespace {

// What the audio thread reads. It outlives the device object: a device is
// closed after its owner has gone (see ClosingDevices).
struct CallbackState {
  AudioMixFunction Mix;  // empty: silence, nothing of the game touched
  std::vector<float> Scratch;
};

// Closing a device waits for its audio thread to finish the period it is in:
// with some drivers a whole buffer, tens of milliseconds. The devices of
// owners that have gone are closed on threads of their own, beside the rest
// of the shutdown, and waited for before SDL's audio is opened again or ends.
class ClosingDevices {
 public:
  ~ClosingDevices() { Finish(); }

  void Close(SDL_AudioDeviceID device, bool subsystemUp, std::shared_ptr<CallbackState> state) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
      auto done = std::make_shared<std::atomic<bool>>(false);
      closing_.push_back({std::thread([device, state, done] {
                            SDL_CloseAudioDevice(device);
                            done->store(true);
                          }),
                          subsystemUp, done});
    } catch (const std::system_error&) {
      SDL_CloseAudioDevice(device);  // no thread to be had: closed here
      if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  bool Busy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(closing_.begin(), closing_.end(), [](const Closing& c) { return !c.Done->load(); });
  }

  void Finish() {
    std::vector<Closing> closing;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing.swap(closing_);
    }
    for (Closing& c : closing) {
      c.Thread.join();
      if (c.SubsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

 private:
  struct Closing {
    std::thread Thread;
    bool SubsystemUp;
    std::shared_ptr<std::atomic<bool>> Done;
  };
  std::mutex mutex_;
  std::vector<Closing> closing_;
};

ClosingDevices& Closing() {
  static ClosingDevices closing;
  return closing;
}

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice(int rate, AudioMixFunction mix) : rate_(rate), state_(std::make_shared<CallbackState>()) {
    state_->Mix = std::move(mix);
  }

  ~SdlAudioDevice() override {
    if (device_ != 0) {
      // No mixing after this: a callback under way ends first (SDL runs it
      // under the device's lock), later ones play silence.
      SDL_LockAudioDevice(device_);
      state_->Mix = nullptr;
      SDL_UnlockAudioDevice(device_);
      Closing().Close(device_, subsystemUp_, state_);
    } else if (subsystemUp_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  bool Start() {
    Closing().Finish();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemUp_ = true;
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = state_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    // Opened paused: no callback before the start below.
    state_->Scratch.resize(static_cast<size_t>(have.samples) * 2);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  int Rate() const override { return rate_; }

 private:
  static void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
    Fill(*static_cast<CallbackState*>(user), reinterpret_cast<int16_t*>(stream), bytes / 4);
  }

  static void Fill(CallbackState& state, int16_t* out, int frames) {
    if (!state.Mix) {
      std::fill(out, out + frames * 2, int16_t{0});
      return;
    }
    std::vector<float>& scratch = state.Scratch;
    const int chunk = static_cast<int>(scratch.size() / 2);
    while (frames > 0) {
      const int n = std::min(frames, chunk);
      std::fill(scratch.begin(), scratch.begin() + n * 2, 0.0f);
      state.Mix(scratch.data(), n);
      for (int i = 0; i < n * 2; ++i) {
        const float s = std::clamp(scratch[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(s * 32767.0f);
      }
      out += n * 2;
      frames -= n;
    }
  }

  int rate_;
  std::shared_ptr<CallbackState> state_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemUp_ = false;
};

}  // namespace

void FinishClosingAudio() { Closing().Finish(); }

bool AudioStillClosing() { return Closing().Busy(); }

std::unique_ptr<AudioDevice> AudioDevice::Open(int rate, AudioMixFunction mix) {
  auto device = std::make_unique<SdlAudioDevice>(rate, std::move(mix));
  if (!device->Start()) {
    std::fprintf(stderr, "No sound device (%s): running without sound.\n", SDL_GetError());
    return nullptr;
  }
  return device;
}

}  // namespace platform
