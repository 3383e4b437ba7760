#pragma once
// The music list: named songs meant for a media player. The game never opens
// one, so Play and Update find every song closed and do nothing; the list
// still exists and takes the calls.
#include <cstdint>
#include <string>

#include "engine/audio/owned_collection.h"

class TSongListItem {
 public:
  int32_t Volume() const { return volume_; }
  void SetVolume(int32_t value);  // clamped to 0..100
  int32_t Pan() const { return pan_; }
  void SetPan(int32_t value);     // clamped to -100..100

  std::string FileName;
  std::string Name;
  bool Loop = false;

  bool Opened() const { return opened_; }
  // Rewinds and runs an open song; a closed one stays quiet.
  void Play();
  // An open looping song that has reached its end starts over.
  void RewindIfEnded();

 private:
  int32_t volume_ = 100;
  int32_t pan_ = 0;
  bool opened_ = false;  // no media back end opens songs in this game
};

class TSongListCollection : public TOwnedCollection<TSongListItem> {
 public:
  TSongListItem& Add() { return Adopt(std::make_unique<TSongListItem>()); }
};

class TTideMusic {
 public:
  TSongListCollection& Songs() { return songs_; }
  // Once per menu frame: restarts looping songs that have ended.
  void Update();

 private:
  TSongListCollection songs_;
};
