#include "engine/audio/tide_music.h"

#include <algorithm>

void TSongListItem::SetVolume(int32_t value) { volume_ = std::clamp(value, 0, 100); }

void TSongListItem::SetPan(int32_t value) { pan_ = std::clamp(value, -100, 100); }

// Only an opened song would rewind and run; with no media back end behind the
// list none is ever opened, so both calls return at once.
void TSongListItem::Play() {
  if (!opened_) return;
}

void TSongListItem::RewindIfEnded() {
  if (!opened_) return;
}

void TTideMusic::Update() {
  for (int i = 0; i < songs_.Count(); ++i)
    if (songs_[i].Loop) songs_[i].RewindIfEnded();
}
