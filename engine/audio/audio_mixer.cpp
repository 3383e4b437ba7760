/*
 * Mixes every sounding instance and every registered stream into one interleaved stereo buffer,
 * with all state behind a single mutex. Paths are only ever appended, so the index AddPath returns
 * stays valid for the mixer's lifetime. The game thread adds paths and starts or stops voices;
 * Render clears the output, mixes each voice by linear interpolation at its path's rate and gain,
 * and compacts out the voices that ended, keeping their order. It then calls each stream's MixInto
 * with the lock still held.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

// StartVoice makes room before pushing, so the vector never grows past this reserve and never
// reallocates.
TAudioMixer::TAudioMixer(int outputRate) : outputRate_(outputRate) { voices_.reserve(kMaxVoices); }

void TAudioMixer::SetDrained(bool drained) {
  std::lock_guard lock(lock_);
  drained_ = drained;
  // Once nothing drains the mix, no voice can reach its end, so all of them are dropped.
  if (!drained_) voices_.clear();
}

int TAudioMixer::AddPath(bool mono) {
  std::lock_guard lock(lock_);
  paths_.push_back(TPath{1.0f, 0, mono});
  return static_cast<int>(paths_.size()) - 1;
}

void TAudioMixer::SetPathGain(int path, float gain) {
  std::lock_guard lock(lock_);
  if (path >= 0 && path < static_cast<int>(paths_.size())) paths_[path].Gain = gain;
}

float TAudioMixer::PathGain(int path) const {
  std::lock_guard lock(lock_);
  return path >= 0 && path < static_cast<int>(paths_.size()) ? paths_[path].Gain : 0.0f;
}

void TAudioMixer::SetPathFrequency(int path, int framesPerSecond) {
  std::lock_guard lock(lock_);
  if (path >= 0 && path < static_cast<int>(paths_.size())) paths_[path].Frequency = std::max(0, framesPerSecond);
}

void TAudioMixer::StartVoice(std::shared_ptr<const TWaveData> wave, std::shared_ptr<const TVoiceRepeats> repeats,
                             int path, uint64_t owner) {
  // A zero-frame wave is refused before any locking, since MixVoice divides positions by the
  // wave's length.
  if (!wave || wave->FrameCount() == 0) return;
  std::lock_guard lock(lock_);
  if (!drained_ || path < 0 || path >= static_cast<int>(paths_.size())) return;
  // At the cap, the front voice is the oldest, because Render's compaction keeps the start order.
  if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back(TVoice{std::move(wave), std::move(repeats), path, owner, 0.0, 0});
}

void TAudioMixer::StopOwner(uint64_t owner) {
  std::lock_guard lock(lock_);
  std::erase_if(voices_, [owner](const TVoice& v) { return v.Owner == owner; });
}

void TAudioMixer::StopPath(int path) {
  std::lock_guard lock(lock_);
  std::erase_if(voices_, [path](const TVoice& v) { return v.Path == path; });
}

bool TAudioMixer::IsSounding(uint64_t owner) const {
  std::lock_guard lock(lock_);
  return std::any_of(voices_.begin(), voices_.end(), [owner](const TVoice& v) { return v.Owner == owner; });
}

int TAudioMixer::VoiceCount() const {
  std::lock_guard lock(lock_);
  return static_cast<int>(voices_.size());
}

void TAudioMixer::AddStream(TMixerStream* stream) {
  std::lock_guard lock(lock_);
  if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end()) streams_.push_back(stream);
}

void TAudioMixer::RemoveStream(TMixerStream* stream) {
  std::lock_guard lock(lock_);
  std::erase(streams_, stream);
}

void TAudioMixer::Render(float* stereo, int frames) {
  // The whole output is zeroed first; voices and streams only add into it.
  std::fill(stereo, stereo + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(lock_);
  size_t kept = 0;
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!MixVoice(voices_[i], stereo, frames)) continue;  // it has ended
    if (kept != i) voices_[kept] = std::move(voices_[i]);
    ++kept;
  }
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());
  for (TMixerStream* stream : streams_) stream->MixInto(stereo, frames, outputRate_);
}

bool TAudioMixer::MixVoice(TVoice& voice, float* stereo, int frames) {
  // Safe to index because StartVoice accepted only paths in range, and paths are never removed.
  const TPath& path = paths_[voice.Path];
  const TWaveData& wave = *voice.Wave;
  const float* samples = wave.Samples.data();
  const size_t length = wave.FrameCount();
  const int rate = path.Frequency > 0 ? path.Frequency : wave.Rate;
  // Output frames advance the position by the source rate over the output rate: a 22050 wave at
  // 44100 output steps 0.5 frames per output frame.
  const double step = static_cast<double>(rate) / outputRate_;
  const float gain = path.Gain;

  for (int i = 0; i < frames; ++i) {
    if (voice.Position >= static_cast<double>(length)) {
      // A step may be longer than the whole wave (a high path frequency on a
      // short sound): every pass it jumps over counts, and the position always
      // lands inside the wave again.
      const double passes = std::floor(voice.Position / static_cast<double>(length));
      // Without a repeats object, a voice plays once and ends at its first wrap.
      if (!voice.Repeats) return false;
      const uint32_t repeatCount = voice.Repeats->RepeatCount;
      const double passesLeft = static_cast<double>(repeatCount) - std::min<double>(voice.PassesDone, repeatCount);
      // Example: length 100 and position 250 give passes = 2. With RepeatCount 1 and no passes
      // done, 2 > 1, so a non-looping voice ends; otherwise the position becomes 50.
      if (!voice.Repeats->Loop && passes > passesLeft) return false;
      // Saturates so an endless loop cannot overflow the counter.
      voice.PassesDone = static_cast<uint32_t>(std::min<double>(voice.PassesDone + passes, UINT32_MAX));
      voice.Position -= passes * static_cast<double>(length);
      if (voice.Position >= static_cast<double>(length)) voice.Position = 0.0;  // rounding at the very edge
    }
    const size_t i0 = static_cast<size_t>(voice.Position);
    // The last frame interpolates against itself rather than wrapping to frame 0.
    const size_t i1 = i0 + 1 < length ? i0 + 1 : i0;
    const float t = static_cast<float>(voice.Position - static_cast<double>(i0));
    float left = samples[2 * i0] + (samples[2 * i1] - samples[2 * i0]) * t;
    float right = samples[2 * i0 + 1] + (samples[2 * i1 + 1] - samples[2 * i0 + 1]) * t;
    if (path.Mono) left = right = 0.5f * (left + right);
    stereo[2 * i] += gain * left;
    stereo[2 * i + 1] += gain * right;
    voice.Position += step;
  }
  return true;
}
