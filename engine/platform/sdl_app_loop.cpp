/*
 * Turns SDL events into the game's Message form and hands each one to the message hook, then
 * OnMessage, then AfterMessage. It also runs the window timers, drives the idle handler and shows
 * the latest frame. Run repeats a fixed pass: pump events, run due timers, run the idle work,
 * present, then sleep until the next timer, tick or event. quit_ is checked between these steps,
 * so a handler that quits stops the pass before the next step. With fastClock_ set, the loop never
 * sleeps and advances that clock itself.
 */
#include "engine/platform/sdl_app_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/platform/dialogs.h"
#include "engine/platform/sdl_window.h"
#include "engine/platform/text_codec.h"

namespace platform {
namespace {

// Letters become upper-case ASCII. F-keys count up from VK_F1 (F3 gives 114). Keypad 1..9 count up
// from 97 (keypad 3 gives 99). A key with no mapping gives 0, which the key-event case drops.
uint16_t ToVirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return uint16_t('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return uint16_t('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return uint16_t(VK_F1 + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return uint16_t(97 + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_KP_0: return 96;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    default: return 0;
  }
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both the left and right key, so either side sets
// the flag.
uint8_t ShiftOf(uint16_t mod) {
  uint8_t s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mod & KMOD_ALT) s |= ssAlt;
  return s;
}

}  // namespace

void SdlAppLoop::Dispatch(const Message& message) {
  // A handler's exception is shown and the loop goes on with the next message.
  RunGuarded([&] {
    const MessageHook& hook = GetMessageHook();
    // A hook that returns true swallows the message, and OnMessage is then not called.
    // AfterMessage still runs after every message, even when the handler threw.
    if (!(hook && hook(message)) && OnMessage) OnMessage(message);
  });
  if (AfterMessage) RunGuarded(AfterMessage);
}

void SdlAppLoop::TranslateAndDispatch(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  Message m;
  m.TimeMs = e.common.timestamp;
  switch (e.type) {
    case SDL_QUIT:
      m.Kind = MessageKind::Close;
      Dispatch(m);
      break;
    case SDL_WINDOWEVENT:
      // These events can mean the window's picture was lost, so the next present shows the frame
      // even if it repeats.
      if (window_ && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                      e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN))
        window_->RequestPresent();
      if (window_ && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_->SizeChanged(e.window.data1, e.window.data2);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        m.Kind = MessageKind::FocusLost;
        Dispatch(m);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      SDL_GameControllerOpen(e.cdevice.which);  // a device index here
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal, which is an instance id, not a device index. PadRemoved is sent even when no
      // open controller matched, so held pad input is always let go.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
      m.Kind = MessageKind::PadRemoved;
      Dispatch(m);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Buttons and axes beyond the game's enums are dropped.
      if (e.cbutton.button >= uint8_t(TPadButton::Count)) break;
      m.Kind = e.type == SDL_CONTROLLERBUTTONDOWN ? MessageKind::PadButtonDown : MessageKind::PadButtonUp;
      m.Key = e.cbutton.button;
      Dispatch(m);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis >= uint8_t(TPadAxis::Count)) break;
      m.Kind = MessageKind::PadAxis;
      m.Key = e.caxis.axis;
      m.X = e.caxis.value;
      Dispatch(m);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      m.Key = ToVirtualKey(e.key.keysym.sym);
      if (!m.Key) break;
      m.Kind = e.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp;
      m.Shift = ShiftOf(e.key.keysym.mod);
      Dispatch(m);
      // Only key-downs of Backspace, Tab, Enter and Escape add a Char message. It comes after the
      // KeyDown, with the same Shift and time.
      if (const uint8_t typed = TypedControlCharacter(m.Key); typed && e.type == SDL_KEYDOWN) {
        Message c = m;
        c.Kind = MessageKind::Char;
        c.Char = typed;
        Dispatch(c);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      // Each Windows-1252 byte becomes its own Char message, with Key holding the same code.
      for (const char c : Utf8ToCp1252(e.text.text)) {
        m.Kind = MessageKind::Char;
        m.Char = static_cast<uint8_t>(c);
        m.Key = m.Char;
        Dispatch(m);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      m.Kind = MessageKind::MouseMove;
      m.X = e.motion.x;
      m.Y = e.motion.y;
      // The window converts the coordinates in place into the game's picture area.
      if (window_) window_->ToPictureArea(m.X, m.Y);
      Dispatch(m);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only a second click counts as a double click; a third (clicks 3) is a plain MouseDown. Any
      // button other than left or right is reported as 2.
      m.Kind = e.type == SDL_MOUSEBUTTONUP ? MessageKind::MouseUp
               : e.button.clicks == 2     ? MessageKind::MouseDoubleClick
                                          : MessageKind::MouseDown;
      m.Button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      m.X = e.button.x;
      m.Y = e.button.y;
      if (window_) window_->ToPictureArea(m.X, m.Y);
      Dispatch(m);
      break;
    default:
      break;
  }
}

void SdlAppLoop::PumpEvents() {
  SDL_Event e;
  while (!quit_ && SDL_PollEvent(&e)) TranslateAndDispatch(&e);
}

void SdlAppLoop::StartTimer(const void* owner, int id, int periodMs, std::function<void()> fn) {
  // Restarting with the same owner and id replaces the timer. A period below 1 ms is raised to 1
  // ms.
  KillTimer(owner, id);
  timers_.push_back({owner, id, std::max(1, periodMs), SDL_GetTicks64() + uint64_t(std::max(1, periodMs)),
                     std::move(fn)});
}

void SdlAppLoop::KillTimer(const void* owner, int id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const WindowTimer& t) { return t.Owner == owner && t.Id == id; }),
                timers_.end());
}

void SdlAppLoop::RunDueTimers() {
  const uint64_t now = SDL_GetTicks64();
  for (size_t i = 0; i < timers_.size() && !quit_; ++i) {
    if (timers_[i].DueMs > now) continue;
    // The next due time counts from now, not from the old due time, so a late timer does not fire
    // in bursts. Example: period 100, due 200, run at 250: next due 350.
    timers_[i].DueMs = now + uint64_t(timers_[i].PeriodMs);
    auto fn = timers_[i].Fn;  // the handler may kill its own timer
    RunGuarded(fn);
  }
}

void SdlAppLoop::WaitForWork() {
  double wait = -1.0;  // seconds; negative: until the next message
  // wait ends up as the smallest of the idle handler's time and each timer's time. Example: idle
  // 0.010 s and a timer due in 4 ms give 0.004. An overdue timer gives 0, so the loop returns at
  // once.
  if (IdleHandler* idle = GetIdleHandler()) wait = idle->SecondsUntilDue();
  if (!timers_.empty()) {
    const uint64_t now = SDL_GetTicks64();
    for (const auto& t : timers_) {
      const double s = t.DueMs > now ? double(t.DueMs - now) / 1000.0 : 0.0;
      wait = wait < 0 ? s : std::min(wait, s);
    }
  }
  if (wait == 0.0) return;
  if (wait < 0) {
    SDL_WaitEvent(nullptr);
    return;
  }
  // Sleep on the queue until a little before the tick is due (a sleep can
  // overrun by a fraction of a millisecond), then wait out the rest precisely,
  // yielding the core meanwhile. Messages that arrive cut the sleep short.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
  constexpr double kEarly = 0.0015;
  // The sleep is cut to whole milliseconds: 0.010 s waits at most 8 ms. A return value of 1 means
  // an event arrived, and it is handled at once.
  if (wait > kEarly && SDL_WaitEventTimeout(nullptr, int((wait - kEarly) * 1000.0)) == 1) return;
  auto left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
  // This sleeps until 0.2 ms remain; the yield loop then covers the rest.
  if (left > 0.0003) std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0002));
  while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

void SdlAppLoop::Run() {
  while (!quit_) {
    PumpEvents();
    if (quit_) break;
    RunDueTimers();
    if (quit_) break;
    IdleHandler* idle = GetIdleHandler();
    bool done = true;
    if (idle && fastClock_) {
      // Each pass moves the clock by Frequency()/120 + 1 units; with 1,000,000 that is 8334.
      fastClock_->Advance(fastClock_->Frequency() / 120 + 1);
      RunGuarded([&] { idle->Idle(done); });
    } else if (idle) {
      // kMaxTicksPerPresent caps how many due ticks one pass may run.
      RunGuarded([&] { RunDueTicks(*this, kMaxTicksPerPresent); });
    }
    if (quit_) break;
    // The last frame drawn is shown once, however many ticks ran: a present
    // that waits for the display never slows the game.
    if (window_ && window_->PresentLatest() && AfterFirstPresent) {
      // The callback is moved out and cleared before it runs, so it runs once. One it sets anew
      // waits for a later present.
      const std::function<void()> once = std::move(AfterFirstPresent);
      AfterFirstPresent = nullptr;
      RunGuarded(once);
    }
    // With the fast clock the loop never sleeps, and passes run back to back.
    if (!fastClock_) WaitForWork();
  }
}

}  // namespace platform
