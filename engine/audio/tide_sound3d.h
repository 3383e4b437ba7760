#pragma once
// The sound component of the main form: output paths, named sound effects and
// named music modules, all mixed by our own mixer into the sound card (or into
// memory, for tests). Without a sound card everything loads and plays silently.
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_path.h"
#include "engine/audio/mod_list.h"
#include "engine/audio/sound_list.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/clock.h"

enum class TAudioOutput {
  Device,  // the sound card; silent when there is none
  None,    // no sound card at all (headless runs)
  Memory,  // nobody but the caller of Mixer().Render hears it
};

class TTideSound3D {
 public:
  static constexpr int kOutputRate = 44100;

  explicit TTideSound3D(const platform::Clock& clock, TAudioOutput output = TAudioOutput::Device);
  ~TTideSound3D();
  TTideSound3D(const TTideSound3D&) = delete;
  TTideSound3D& operator=(const TTideSound3D&) = delete;

  TAudioPathListCollection& AudioPathList() { return audioPathList_; }
  TSoundListCollection& SoundList() { return soundList_; }
  TModListCollection& ModList() { return modList_; }

  // Creates the output of every path; called once before any sound plays.
  void CreateAudioPaths();

  float ListenerPositionX() const { return listenerX_; }
  float ListenerPositionY() const { return listenerY_; }
  float ListenerPositionZ() const { return listenerZ_; }
  void SetListenerPositionX(float value) { listenerX_ = value; }
  void SetListenerPositionY(float value) { listenerY_ = value; }
  void SetListenerPositionZ(float value) { listenerZ_ = value; }

  bool HasDevice() const { return device_ != nullptr; }
  TAudioMixer& Mixer() { return mixer_; }
  const platform::Clock& Clock() const { return clock_; }

 private:
  const platform::Clock& clock_;
  float listenerX_ = 0.0f, listenerY_ = 0.0f, listenerZ_ = 0.0f;
  // Declared in the order of building; torn down in reverse: the device falls
  // silent first, the modules end their workers, sounds go before their paths.
  TAudioMixer mixer_;
  TAudioPathListCollection audioPathList_;
  TSoundListCollection soundList_;
  TModListCollection modList_;
  std::unique_ptr<platform::AudioDevice> device_;
};
