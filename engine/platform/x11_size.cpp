/*
 * Reads a window's real size from the X server through SDL's native window info; builds without
 * X11 support, windows not on X and zero-sized replies all return false.
 */
#include "engine/platform/x11_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QV_HAVE_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version field is filled in first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) || !w || !h)
    return false;
  *width = int(w);
  *height = int(h);
  return true;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace platform
