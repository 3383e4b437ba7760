// For binaries that open a real OpenGL device (and the game runs they start):
// the driver keeps a little memory that the leak checker cannot see past once
// the driver is unloaded at exit, so leak checking is off here. Every other
// test binary, the game logic on the recording device included, keeps it on.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
const bool kChildrenToo = [] {
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  return true;
}();
}  // namespace
