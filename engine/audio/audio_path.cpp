#include "engine/audio/audio_path.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_list.h"
#include "engine/audio/tide_sound3d.h"

namespace {
// Something started this recently counts as sounding even before the mixer has heard it.
constexpr uint32_t kBusyAfterStartMs = 250;
}  // namespace

TAudioPathListItem::~TAudioPathListItem() {
  if (HasAudioPath()) owner_.Mixer().StopPath(mixerPath_);
}

void TAudioPathListItem::CreateAudioPath() {
  if (HasAudioPath()) return;
  mixerPath_ = owner_.Mixer().AddPath(AudioPathType == aptMono);
  owner_.Mixer().SetPathGain(mixerPath_, std::pow(10.0f, static_cast<float>(volume_) / 2000.0f));
}

void TAudioPathListItem::SetPathVolume(int32_t volume) {
  volume_ = std::clamp(volume, 0, 100) * 100 - 10000;
  // Hundredths of a decibel to an amplitude factor.
  if (HasAudioPath()) owner_.Mixer().SetPathGain(mixerPath_, std::pow(10.0f, static_cast<float>(volume_) / 2000.0f));
}

void TAudioPathListItem::SetFrequency(int32_t value) {
  value = std::max(value, 0);
  // The path starts out playing at each sound's own rate whatever Frequency
  // says; only a change reaches the mix.
  if (value == Frequency) return;
  Frequency = value;
  if (HasAudioPath()) owner_.Mixer().SetPathFrequency(mixerPath_, Frequency);
}

void TAudioPathListItem::SetSoundPosition(float x, float y, float z) {
  // Kept for the 3-D paths' sake; the mix itself is plain stereo.
  soundPositionX_ = x;
  soundPositionY_ = y;
  soundPositionZ_ = z;
}

bool TAudioPathListItem::IsBusy() {
  TSoundListItem* sound = lastSound_;
  if (sound == nullptr) return false;
  const uint32_t sinceStart = owner_.Clock().Milliseconds() - lastStart_;
  // The sound's latest play may have gone to another path; it still counts
  // here as long as that path carries it.
  const TAudioPathListItem* latest = sound->CurrentPath();
  const bool busy = sound->Loaded() && latest != nullptr && latest->lastSound_ == sound &&
                    (sinceStart < kBusyAfterStartMs || sound->IsSounding());
  if (!busy) lastSound_ = nullptr;
  return busy;
}

TAudioPathListItem& TAudioPathListCollection::Add() {
  return Adopt(std::make_unique<TAudioPathListItem>(owner_));
}

TAudioPathListItem* TAudioPathListCollection::FindFreePath(TAudioPathType type) {
  const int count = Count();
  if (count == 0) return nullptr;
  const int start = nextSearch_[type];
  TAudioPathListItem* lastMatch = nullptr;
  for (int i = 1; i <= count; ++i) {
    TAudioPathListItem& item = Items((start + i) % count);
    if (!item.Pool || item.AudioPathType != type) continue;
    if (!item.IsBusy()) {
      nextSearch_[type] = (start + i) % count;
      return &item;
    }
    lastMatch = &item;
  }
  return lastMatch;
}
