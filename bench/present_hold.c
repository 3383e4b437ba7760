/* Holds every buffer swap of a program to the next refresh of a display of
 * PRESENT_HZ (default 60), as vsync or a compositor would, so the game's tick
 * rate can be measured against a slow present on a machine without one.
 * Built and preloaded by bench/tick_rate.py. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*) = 0;
  static double period = 0;
  if (!real) {
    real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const char* hz = getenv("PRESENT_HZ");
    period = 1.0 / (hz && atof(hz) > 0 ? atof(hz) : 60.0);
  }
  real(window);
  const double now = Now();
  const double next = ((long long)(now / period) + 1) * period;
  const double wait = next - now;
  struct timespec ts = {(time_t)wait, (long)((wait - (time_t)wait) * 1e9)};
  nanosleep(&ts, 0);
}
