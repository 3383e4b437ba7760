#pragma once
// The named sound effects: a wave file each, loaded once and replayed from
// memory. Playing a sound that still sounds starts another instance over it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_path.h"
#include "engine/audio/owned_collection.h"

class TTideSound3D;

enum TAudioPathPool { appUseIndex = 0, app3D = 1, appMono = 2, appStereo = 3 };

class TSoundListItem {
 public:
  explicit TSoundListItem(TTideSound3D& owner);
  ~TSoundListItem();
  TSoundListItem(const TSoundListItem&) = delete;
  TSoundListItem& operator=(const TSoundListItem&) = delete;

  std::string Name;
  int32_t Volume = 100;     // 0..100, becomes the path's volume at every Play
  int32_t Frequency = 0;    // 0 = the file's own rate
  int32_t Pan = 0;          // kept, not applied
  float SoundPositionX = 0.0f, SoundPositionY = 0.0f, SoundPositionZ = 0.0f;
  int32_t AudioPathIndex = 0;
  TAudioPathPool AudioPathPool = appUseIndex;

  const std::string& FileName() const { return fileName_; }
  // A sound already loaded keeps what it loaded.
  void SetFileName(const std::string& value) { fileName_ = value; }
  bool Loaded() const { return loaded_; }
  bool Loop() const { return repeats_->Loop; }
  void SetLoop(bool value) { repeats_->Loop = value; }
  uint32_t RepeatCount() const { return repeats_->RepeatCount; }
  void SetRepeatCount(uint32_t value) { repeats_->RepeatCount = value; }

  // Raises "Error loading sound: <file name>" when the file is missing or no wave.
  void Load();
  void Play();
  // Silences every instance of this sound.
  void Stop();
  void Unload();

  TAudioPathListItem* CurrentPath() const { return currentPath_; }
  bool IsSounding() const;

 private:
  TTideSound3D& owner_;
  const uint64_t id_;
  std::string fileName_;
  bool loaded_ = false;
  std::shared_ptr<const TWaveData> wave_;
  std::shared_ptr<TVoiceRepeats> repeats_;
  TAudioPathListItem* currentPath_ = nullptr;
};

class TSoundListCollection : public TOwnedCollection<TSoundListItem> {
 public:
  explicit TSoundListCollection(TTideSound3D& owner) : owner_(owner) {}
  TSoundListItem& Add();

 private:
  TTideSound3D& owner_;
};
