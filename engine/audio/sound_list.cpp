/*
 * Keeps each named sound effect's decoded wave and starts it on an audio path through the owner's
 * mixer. Every voice is tagged with the item's id, so Stop and IsSounding reach all instances of
 * the sound at once. Play loads on demand, picks a path by index or by pool, writes its settings
 * onto that path and starts a voice only once the path has been created. Each path remembers the
 * last sound started on it, so Stop and the destructor clear those pointers.
 */
#include "engine/audio/sound_list.h"

#include <atomic>

#include "engine/audio/audio_error.h"
#include "engine/audio/tide_sound3d.h"
#include "engine/platform/files.h"

namespace {
// Ids start at 1 and come from an atomic counter, so items built on any thread get distinct ids.
uint64_t NextSoundId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

TSoundListItem::TSoundListItem(TTideSound3D& owner)
    : owner_(owner), id_(NextSoundId()), repeats_(std::make_shared<TVoiceRepeats>()) {}

TSoundListItem::~TSoundListItem() {
  // Unload returns early for an unloaded sound, so the loop below clears the paths whether or not
  // anything was loaded.
  Unload();
  // A path must never point at a sound that is gone.
  TAudioPathListCollection& paths = owner_.AudioPathList();
  for (int i = 0; i < paths.Count(); ++i)
    if (paths[i].lastSound_ == this) paths[i].lastSound_ = nullptr;
}

void TSoundListItem::Load() {
  const auto bytes = platform::ReadWholeFile(fileName_);
  std::optional<TWaveData> wave;
  // An unreadable file and bytes that are no wave raise the same error, and the item stays
  // unloaded.
  if (bytes) wave = DecodeWave(bytes->data(), bytes->size());
  if (!wave) throw EAudioError("Error loading sound: " + fileName_);
  wave_ = std::make_shared<const TWaveData>(std::move(*wave));
  loaded_ = true;
}

void TSoundListItem::Play() {
  if (!loaded_) Load();
  TAudioPathListCollection& paths = owner_.AudioPathList();
  TAudioPathListItem* path = nullptr;
  switch (AudioPathPool) {
    case appUseIndex:
      // With AudioPathIndex 5 and only 3 paths, path stays null: nothing sounds and CurrentPath
      // becomes null.
      if (AudioPathIndex >= 0 && AudioPathIndex < paths.Count()) path = &paths[AudioPathIndex];
      break;
    case app3D: path = paths.FindFreePath(apt3D); break;
    case appMono: path = paths.FindFreePath(aptMono); break;
    case appStereo: path = paths.FindFreePath(aptStereo); break;
  }
  if (path != nullptr) {
    // These are written on every Play, even when no voice can start yet.
    path->SetPathVolume(Volume);
    path->SetFrequency(Frequency);
    path->SetSoundPosition(SoundPositionX, SoundPositionY, SoundPositionZ);
    // Before CreateAudioPaths a path has nothing to play on.
    if (path->HasAudioPath()) owner_.Mixer().StartVoice(wave_, repeats_, path->mixerPath_, id_);
    // The path records this sound and the clock's milliseconds even when no voice was started.
    path->lastSound_ = this;
    path->lastStart_ = owner_.Clock().Milliseconds();
  }
  // Set even when null, so CurrentPath follows only the latest Play.
  currentPath_ = path;
}

void TSoundListItem::Stop() {
  if (!loaded_) return;
  // A single call silences every voice tagged with this item's id.
  owner_.Mixer().StopOwner(id_);
  TAudioPathListCollection& paths = owner_.AudioPathList();
  for (int i = 0; i < paths.Count(); ++i)
    if (paths[i].lastSound_ == this) paths[i].lastSound_ = nullptr;
}

void TSoundListItem::Unload() {
  if (!loaded_) return;
  Stop();
  wave_.reset();
  loaded_ = false;
}

// An unloaded sound never asks the mixer.
bool TSoundListItem::IsSounding() const { return loaded_ && owner_.Mixer().IsSounding(id_); }

TSoundListItem& TSoundListCollection::Add() { return Adopt(std::make_unique<TSoundListItem>(owner_)); }
