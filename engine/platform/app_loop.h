#pragma once
// The application's message loop services that the engine components attach to:
// exactly one idle-hook slot, one message hook, and periodic window timers.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/platform/messages.h"

namespace platform {

// Whoever holds the idle slot is called whenever the message queue is empty.
class IdleHandler {
 public:
  virtual ~IdleHandler() = default;
  // Done = false asks to be called again at once; true lets the loop wait for messages.
  virtual void Idle(bool& done) = 0;
  // How long the loop may sleep before Idle has work again, in seconds; a negative
  // value means "until the next message". The real loop waits this long instead of
  // spinning, so a frame timer costs next to no CPU between its ticks.
  virtual double SecondsUntilDue() const { return 0.0; }
  // How many ticks one pass would run now, one after another: a frame timer
  // that keeps its beat may be a few behind. The default: one when due.
  virtual int TicksDue() const { return SecondsUntilDue() == 0.0 ? 1 : 0; }
};

// Sees every window message before the form does; returns true to swallow it.
using MessageHook = std::function<bool(const Message&)>;

class AppLoop {
 public:
  virtual ~AppLoop() = default;

  // The single idle slot: setting replaces whoever held it; Clear empties it.
  void SetIdleHandler(IdleHandler* handler) { idle_ = handler; }
  void ClearIdleHandler() { idle_ = nullptr; }
  IdleHandler* GetIdleHandler() const { return idle_; }

  // Whether the frame of the tick now running will be shown. A pass runs
  // the ticks that are due and shows only the last one's frame: the others
  // run their logic and draw nothing. Outside a pass every frame is shown.
  bool FrameShown() const { return frameShown_; }
  void SetFrameShown(bool shown) { frameShown_ = shown; }

  void SetMessageHook(MessageHook hook) { hook_ = std::move(hook); }
  const MessageHook& GetMessageHook() const { return hook_; }

  // Window timer `id` of `owner`: calls fn every periodMs milliseconds from the
  // message loop until killed. Starting a running timer restarts it.
  virtual void StartTimer(const void* owner, int id, int periodMs, std::function<void()> fn) = 0;
  virtual void KillTimer(const void* owner, int id) = 0;

 private:
  IdleHandler* idle_ = nullptr;
  bool frameShown_ = true;
  MessageHook hook_;
};

// One pass of a real loop: calls the idle slot as many times as it has ticks
// due (once when none is), at most maxTicks times in all (the timer may run
// late ticks to keep its rate; the bound keeps a stall from being caught up
// all at once). Only the last call's frame is shown (FrameShown). Returns the
// number of calls.
int RunDueTicks(AppLoop& loop, int maxTicks);

// The loop of the running program (set by the program's entry point); tests make their own.
AppLoop& TheAppLoop();
void SetTheAppLoop(AppLoop* loop);

// A loop for tests: timers fire only when Fire is called.
class ManualAppLoop : public AppLoop {
 public:
  struct Timer {
    int PeriodMs;
    std::function<void()> Fn;
  };
  void StartTimer(const void* owner, int id, int periodMs, std::function<void()> fn) override {
    timers_[{owner, id}] = Timer{periodMs, std::move(fn)};
  }
  void KillTimer(const void* owner, int id) override { timers_.erase({owner, id}); }
  const Timer* FindTimer(const void* owner, int id) const {
    auto it = timers_.find({owner, id});
    return it == timers_.end() ? nullptr : &it->second;
  }
  void Fire(const void* owner, int id) {
    if (const Timer* t = FindTimer(owner, id)) {
      auto fn = t->Fn;
      fn();
    }
  }

 private:
  std::map<std::pair<const void*, int>, Timer> timers_;
};

}  // namespace platform
