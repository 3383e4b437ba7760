#pragma once
// Our own mixer: the sounding instances of the sound effects, the output paths
// with their gains, and the module streams. The game thread starts and stops
// instances; the audio thread (or a test) pulls the mix with Render.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/wave_file.h"

// How often a sound plays: shared by a sound entry and every instance of it, so
// a change of Loop reaches the instances that are sounding.
struct TVoiceRepeats {
  std::atomic<bool> Loop{false};
  std::atomic<uint32_t> RepeatCount{0};  // plays this many times more after the first
};

// A source that renders itself, such as a streamed module.
class TMixerStream {
 public:
  virtual ~TMixerStream() = default;
  // Adds the next `frames` frames into `stereo`. Called with the mixer locked.
  virtual void MixInto(float* stereo, int frames, int outputRate) = 0;
};

class TAudioMixer {
 public:
  // More instances than this at once and the oldest gives way.
  static constexpr int kMaxVoices = 64;

  explicit TAudioMixer(int outputRate);

  int OutputRate() const { return outputRate_; }
  // With nobody draining the mix (no sound device) instances are not started:
  // they would never end.
  void SetDrained(bool drained);

  int AddPath(bool mono);
  void SetPathGain(int path, float gain);
  float PathGain(int path) const;
  // Frames per second the instances on the path play at; 0 = each file's own rate.
  void SetPathFrequency(int path, int framesPerSecond);

  void StartVoice(std::shared_ptr<const TWaveData> wave, std::shared_ptr<const TVoiceRepeats> repeats,
                  int path, uint64_t owner);
  void StopOwner(uint64_t owner);
  void StopPath(int path);
  bool IsSounding(uint64_t owner) const;
  int VoiceCount() const;

  void AddStream(TMixerStream* stream);
  void RemoveStream(TMixerStream* stream);

  // Overwrites `frames` frames of interleaved stereo with the mix.
  void Render(float* stereo, int frames);

 private:
  struct TPath {
    float Gain = 1.0f;
    int Frequency = 0;
    bool Mono = false;
  };
  struct TVoice {
    std::shared_ptr<const TWaveData> Wave;
    std::shared_ptr<const TVoiceRepeats> Repeats;
    int Path = 0;
    uint64_t Owner = 0;
    double Position = 0.0;  // in frames of the wave
    uint32_t PassesDone = 0;
  };

  // Mixes one instance; false when it has ended.
  bool MixVoice(TVoice& voice, float* stereo, int frames);

  const int outputRate_;
  mutable std::mutex lock_;
  bool drained_ = true;
  std::vector<TPath> paths_;
  std::vector<TVoice> voices_;
  std::vector<TMixerStream*> streams_;
};
