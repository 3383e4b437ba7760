/*
 * Routes each message box to the observer first, then to SDL's dialog when not headless and video
 * is up, and otherwise to a stderr line; headless mode also turns URL opening into a report and
 * silences beeps.
 */
#include "engine/platform/dialogs.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>

namespace platform {

namespace {
bool g_headless = false;
MessageBoxObserver g_observer;
}

void SetHeadlessDialogs(bool headless) { g_headless = headless; }
void SetMessageBoxObserver(MessageBoxObserver observer) { g_observer = std::move(observer); }

void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind) {
  if (g_observer) g_observer(kind, caption, text);
  const Uint32 flags =
      kind == MessageBoxKind::Information ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
  // A nonzero return from the SDL dialog falls through to stderr, so the text is never lost.
  if (!g_headless && SDL_WasInit(SDL_INIT_VIDEO) &&
      SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

// The caption is fixed; the exception's message becomes the box text.
void HandleException(const std::exception& e) { ShowMessageBox("Qorvane", e.what()); }

void RunGuarded(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(std::runtime_error("Unknown exception"));
  }
}

bool OpenUrl(const std::string& url) {
  if (g_headless) {
    // Headless runs never start a browser: the address is only reported.
    std::fprintf(stderr, "open %s\n", url.c_str());
    return true;
  }
#if SDL_VERSION_ATLEAST(2, 0, 14)
  return SDL_OpenURL(url.c_str()) == 0;
#else
  (void)url;
  return false;
#endif
}

void Beep() {
  if (!g_headless) std::fputc('\a', stderr);
}

void SetMouseCursorVisible(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
