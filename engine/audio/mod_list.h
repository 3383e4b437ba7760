#pragma once
// The named music modules. Each loaded module has a two-second stream buffer
// (22050 Hz, 16-bit stereo) in two one-second halves and a worker thread that
// renders the half the play cursor has just left, so the music plays on while
// the game thread is busy. Play never rewinds: a stopped module goes on where
// it stopped.
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/module_player.h"
#include "engine/audio/owned_collection.h"

class TTideSound3D;

class TModListItem : public TMixerStream {
 public:
  static constexpr int kStreamRate = 22050;
  static constexpr int kHalfFrames = kStreamRate;  // one second
  static constexpr int kBufferFrames = 2 * kHalfFrames;

  explicit TModListItem(TTideSound3D& owner) : owner_(owner) {}
  ~TModListItem() override;
  TModListItem(const TModListItem&) = delete;
  TModListItem& operator=(const TModListItem&) = delete;

  std::string Name;
  std::string FileName;
  bool Loop = false;
  uint32_t RepeatCount = 0;  // kept, no effect
  int32_t Volume = 100;      // kept, not applied

  bool Loaded() const { return loaded_; }
  // Reads the whole file. Raises "Cannot open file ..." when it cannot be read
  // and "Error loading module: ..." when it is no module; Loaded stays false.
  void Load();
  // Starts reading and preparing the module's file on a thread of its own, so
  // that the next Load finds it ready. Load then raises what it would have
  // raised reading the file itself; nothing is heard before Play.
  void Prefetch();
  // Clears the stream and plays on from where the module stopped.
  void Play();
  void Stop();
  void Unload();

  bool IsPlaying() const;
  // Waits until the worker has rendered every half asked for (tests render faster than real time).
  void WaitForStream();

  void MixInto(float* stereo, int frames, int outputRate) override;

 private:
  void RunWorker();
  // Renders the next second of the module into one half of the buffer.
  void FillHalf(int half);
  void RequestFill(int half) { pendingHalves_ |= 1 << half; }

  // A module file read and made ready to play, away from the item.
  struct TPrepared {
    bool Opened = false;  // false: the file could not be read
    std::unique_ptr<TModulePlayer> Player;  // null: the file is no module
  };
  static TPrepared Prepare(const std::string& fileName);

  TTideSound3D& owner_;
  bool loaded_ = false;
  std::future<TPrepared> prefetch_;  // valid from Prefetch to the next Load
  std::string prefetchedFile_;

  // The item's lock: the player renders and changes its options only under it.
  std::mutex playerLock_;
  std::unique_ptr<TModulePlayer> player_;
  std::vector<int16_t> scratch_ = std::vector<int16_t>(2 * kHalfFrames);

  // Guards everything below; held only for copies, never while rendering.
  mutable std::mutex bufferLock_;
  std::condition_variable wake_;
  std::condition_variable filled_;
  std::vector<int16_t> buffer_ = std::vector<int16_t>(2 * kBufferFrames);
  double cursor_ = 0.0;  // the play cursor, in frames of the buffer
  bool playing_ = false;
  int pendingHalves_ = 0;  // bit per half waiting to be rendered
  bool filling_ = false;
  bool ending_ = false;  // the module has rendered its last frame...
  int endFrame_ = 0;     // ...which lies just before this buffer frame
  bool quit_ = false;
  std::thread worker_;
};

class TModListCollection : public TOwnedCollection<TModListItem> {
 public:
  explicit TModListCollection(TTideSound3D& owner) : owner_(owner) {}
  TModListItem& Add();

 private:
  TTideSound3D& owner_;
};
