#pragma once
// The output paths sounds play on. Each has a volume in hundredths of a
// decibel that every Play on it sets for everything still sounding there.
#include <cstdint>
#include <string>

#include "engine/audio/owned_collection.h"

class TTideSound3D;
class TSoundListItem;

enum TAudioPathType { apt3D = 0, aptMono = 1, aptStereo = 2 };

class TAudioPathListItem {
 public:
  explicit TAudioPathListItem(TTideSound3D& owner) : owner_(owner) {}
  ~TAudioPathListItem();
  TAudioPathListItem(const TAudioPathListItem&) = delete;
  TAudioPathListItem& operator=(const TAudioPathListItem&) = delete;

  std::string Name;
  TAudioPathType AudioPathType = apt3D;
  bool Pool = false;
  int32_t Channels = 16;
  int32_t Frequency = 22050;

  void CreateAudioPath();
  bool HasAudioPath() const { return mixerPath_ >= 0; }

  // 0..100, stored as hundredths of a decibel: 100 -> 0, 80 -> -2000, 0 -> -10000.
  void SetPathVolume(int32_t volume);
  int32_t PathVolume() const { return volume_; }
  // Negative becomes 0, which plays every sound at its file's own rate. Only a
  // value that differs from the stored one is set on the path.
  void SetFrequency(int32_t value);
  void SetSoundPosition(float x, float y, float z);

  // Still sounding what was last started here (or started under 250 ms ago).
  bool IsBusy();

  TSoundListItem* LastSound() const { return lastSound_; }

 private:
  friend class TSoundListItem;

  TTideSound3D& owner_;
  int mixerPath_ = -1;
  int32_t volume_ = 0;
  float soundPositionX_ = 0.0f, soundPositionY_ = 0.0f, soundPositionZ_ = 0.0f;
  TSoundListItem* lastSound_ = nullptr;
  uint32_t lastStart_ = 0;
};

class TAudioPathListCollection : public TOwnedCollection<TAudioPathListItem> {
 public:
  explicit TAudioPathListCollection(TTideSound3D& owner) : owner_(owner) {}
  TAudioPathListItem& Add();
  // The next pooled path of that type that is not busy, searching on from the
  // last one handed out; the last match when all are busy; nothing when none match.
  TAudioPathListItem* FindFreePath(TAudioPathType type);

 private:
  TTideSound3D& owner_;
  int nextSearch_[3] = {0, 0, 0};
};
