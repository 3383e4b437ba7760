/*
 * Streams one module through a two-half ring buffer into the mixer. Prepare reads and decodes the
 * file, either directly or on a background task started by Prefetch. Load installs the player,
 * starts the worker thread once, and registers the item as a mixer stream. MixInto runs on the
 * audio thread and reads the ring with interpolation; as its cursor leaves a half, it flags that
 * half in pendingHalves_ for refill. The worker then renders the flagged half under playerLock_
 * and copies it in under bufferLock_, so rendering never blocks the mix.
 */
#include "engine/audio/mod_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

#include "engine/audio/audio_error.h"
#include "engine/audio/tide_sound3d.h"
#include "engine/platform/files.h"

// Unloading here joins the worker and leaves the mixer before the members it uses are destroyed.
TModListItem::~TModListItem() { Unload(); }

TModListItem::TPrepared TModListItem::Prepare(const std::string& fileName) {
  TPrepared prepared;
  const auto bytes = platform::ReadWholeFile(fileName);
  // A missing file gives Opened = false. A file that fails to decode gives Opened = true with no
  // player, and Load reports the two cases with different messages.
  if (!bytes) return prepared;
  prepared.Opened = true;
  prepared.Player = TModulePlayer::FromMemory(*bytes);
  return prepared;
}

void TModListItem::Prefetch() {
  if (loaded_ || prefetch_.valid()) return;
  prefetchedFile_ = FileName;
  try {
    prefetch_ = std::async(std::launch::async, &TModListItem::Prepare, prefetchedFile_);
  } catch (const std::system_error&) {
    // No thread to be had: Load reads the file itself.
  }
}

void TModListItem::Load() {
  std::optional<TPrepared> prepared;
  if (prefetch_.valid()) {
    // What the file held when it was fetched; a file name changed since
    // then is read anew.
    std::future<TPrepared> fetched = std::move(prefetch_);
    // When the file name has changed, the stale fetch is still waited for, then discarded, and
    // Prepare reads the current file.
    if (prefetchedFile_ == FileName) prepared = fetched.get();
    else fetched.wait();
  }
  if (!prepared) prepared = Prepare(FileName);
  if (!prepared->Opened) throw EAudioError("Cannot open file \"" + FileName + "\"");
  std::unique_ptr<TModulePlayer> player = std::move(prepared->Player);
  if (!player) throw EAudioError("Error loading module: " + FileName);
  {
    std::lock_guard lock(playerLock_);
    // The player is swapped under playerLock_ because the worker may be rendering with the old
    // one.
    player_ = std::move(player);
  }
  // The worker and the stream registration are set up only once; a later Load only replaces the
  // player.
  if (!worker_.joinable()) {
    {
      std::lock_guard lock(bufferLock_);
      quit_ = false;
    }
    worker_ = std::thread(&TModListItem::RunWorker, this);
    owner_.Mixer().AddStream(this);
  }
  loaded_ = true;
}

void TModListItem::Play() {
  if (!loaded_) Load();
  {
    std::lock_guard lock(playerLock_);
    // Looping is applied on each Play, so a change to Loop made before Play takes effect.
    player_->SetLooping(Loop);
  }
  {
    std::lock_guard lock(bufferLock_);
    std::fill(buffer_.begin(), buffer_.end(), int16_t{0});
    ending_ = false;
    playing_ = true;
    // The half ahead of the cursor is rendered at once, so at most the rest
    // of the current (cleared) half is heard as silence.
    pendingHalves_ = 0;
    // pendingHalves_ holds one bit per half. With the cursor in the first half, half 1 is the one
    // ahead and is rendered first.
    RequestFill(cursor_ < kHalfFrames ? 1 : 0);
  }
  wake_.notify_one();
}

void TModListItem::Stop() {
  if (!loaded_) return;
  std::lock_guard lock(bufferLock_);
  playing_ = false;
  pendingHalves_ = 0;
  // Wakes anyone in WaitForStream, which returns once playing stops.
  filled_.notify_all();
}

void TModListItem::Unload() {
  if (!loaded_) return;
  Stop();
  {
    std::lock_guard lock(bufferLock_);
    quit_ = true;
  }
  wake_.notify_one();
  // The worker is joined before the player is freed, so no render can be using it.
  worker_.join();
  owner_.Mixer().RemoveStream(this);
  {
    std::lock_guard lock(playerLock_);
    player_.reset();
  }
  loaded_ = false;
}

bool TModListItem::IsPlaying() const {
  std::lock_guard lock(bufferLock_);
  return playing_;
}

void TModListItem::WaitForStream() {
  std::unique_lock lock(bufferLock_);
  // Returns when playback stops, or when no half is pending and none is being filled.
  filled_.wait(lock, [this] { return !playing_ || (pendingHalves_ == 0 && !filling_); });
}

void TModListItem::RunWorker() {
  std::unique_lock lock(bufferLock_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || (playing_ && pendingHalves_ != 0); });
    if (quit_) return;
    // The half the cursor reaches first goes first.
    const int ahead = cursor_ < kHalfFrames ? 1 : 0;
    // Example: with the cursor in the first half, ahead = 1, so half 1 is filled if its bit is
    // set, otherwise half 0.
    const int half = (pendingHalves_ & (1 << ahead)) ? ahead : 1 - ahead;
    pendingHalves_ &= ~(1 << half);
    filling_ = true;
    lock.unlock();
    FillHalf(half);
    lock.lock();
    filling_ = false;
    filled_.notify_all();
  }
}

void TModListItem::FillHalf(int half) {
  size_t rendered = 0;
  {
    std::lock_guard lock(playerLock_);
    if (player_) rendered = player_->Render(kStreamRate, scratch_.data(), kHalfFrames);
  }
  // A short render leaves the rest of the half silent instead of holding stale samples.
  std::fill(scratch_.begin() + 2 * static_cast<std::ptrdiff_t>(rendered), scratch_.end(), int16_t{0});
  std::lock_guard lock(bufferLock_);
  std::copy(scratch_.begin(), scratch_.end(), buffer_.begin() + 2 * half * kHalfFrames);
  if (rendered < static_cast<size_t>(kHalfFrames) && !ending_) {
    // The end of a module that does not loop: what was rendered still plays out.
    ending_ = true;
    // endFrame_ is the ring position just past the last rendered frame: half 1 with 100 frames
    // rendered gives kHalfFrames + 100. It is set only on the first short render.
    endFrame_ = half * kHalfFrames + static_cast<int>(rendered);
  }
}

void TModListItem::MixInto(float* stereo, int frames, int outputRate) {
  std::unique_lock lock(bufferLock_);
  if (!playing_) return;
  const double step = static_cast<double>(kStreamRate) / outputRate;
  const int16_t* samples = buffer_.data();
  const int pendingBefore = pendingHalves_;
  constexpr float kScale = 1.0f / 32768.0f;
  for (int i = 0; i < frames; ++i) {
    if (ending_) {
      // The forward distance from the cursor to the end around the ring; adding kBufferFrames
      // keeps the fmod argument non-negative. Playback stops once less than one step remains.
      const double toEnd = std::fmod(endFrame_ - cursor_ + kBufferFrames, static_cast<double>(kBufferFrames));
      if (toEnd < step) {
        playing_ = false;
        ending_ = false;
        filled_.notify_all();
        break;
      }
    }
    const int i0 = static_cast<int>(cursor_);
    // The neighbour wraps to frame 0 because the buffer is a ring.
    const int i1 = (i0 + 1) % kBufferFrames;
    const float t = static_cast<float>(cursor_ - i0);
    const float left = samples[2 * i0] + (samples[2 * i1] - samples[2 * i0]) * t;
    const float right = samples[2 * i0 + 1] + (samples[2 * i1 + 1] - samples[2 * i0 + 1]) * t;
    stereo[2 * i] += left * kScale;
    stereo[2 * i + 1] += right * kScale;

    double next = cursor_ + step;
    // Entering the second half frees the first for the next second, and the wrap the second.
    if (cursor_ < kHalfFrames && next >= kHalfFrames) RequestFill(0);
    if (next >= kBufferFrames) {
      next -= kBufferFrames;
      RequestFill(1);
    }
    cursor_ = next;
  }
  // The worker is woken only if this call requested a fill, and only after the lock is released.
  const bool wakeWorker = pendingHalves_ != pendingBefore;
  lock.unlock();
  if (wakeWorker) wake_.notify_one();
}

TModListItem& TModListCollection::Add() { return Adopt(std::make_unique<TModListItem>(owner_)); }
