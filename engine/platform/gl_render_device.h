#pragma once
// The OpenGL drawing device: an off-screen back buffer of the game's size,
// quads batched while texture and blend factors stay the same, and a present
// that scales the back buffer into the window with black bars. A window of
// exactly the game's size gets whole frames drawn straight into it.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/render_device.h"

struct SDL_Window;

namespace platform {

// Needs a current OpenGL 3.3 core context on `window` (nullptr: off-screen only).
// `presentRequest`, when given, is set by the window when its picture was lost
// (exposed, resized): the next present then shows the frame even if it repeats.
// `link`, when given, ties the device's presents to the window's loop: a
// present then only draws the frame, and the window shows it later through
// ShowLatest (once per loop pass, however many frames were drawn).
struct PresentLink {
  // The window's real drawable size in pixels.
  std::function<void(int& width, int& height)> DrawableSize;
  // Scale the picture by whole numbers only (when it fits at least once).
  bool IntegerScaling = false;
  // Set by the device: shows the frame drawn last if it has not been shown;
  // true when it showed one.
  std::function<bool()> ShowLatest;
};
// `programFolder`, when not empty, keeps the linked shader program between
// runs (see gl_program_cache.h).
std::unique_ptr<RenderDevice> CreateGlRenderDevice(SDL_Window* window, int width, int height,
                                                   std::string* error, bool* presentRequest = nullptr,
                                                   PresentLink* link = nullptr,
                                                   const std::string& programFolder = {});
// What the device's program binaries are filed under: the driver's own
// description and the shader sources. Needs a current context.
std::string GlProgramBinaryKey();

}  // namespace platform
