#pragma once
// The OpenGL drawing device: an off-screen back buffer of the game's size,
// quads batched while texture and blend factors stay the same, and a present
// that scales the back buffer into the window with black bars.
#include <memory>
#include <string>

#include "engine/platform/render_device.h"

struct SDL_Window;

namespace platform {

// Needs a current OpenGL 3.3 core context on `window` (nullptr: off-screen only).
// `presentRequest`, when given, is set by the window when its picture was lost
// (exposed, resized): the next present then shows the frame even if it repeats.
std::unique_ptr<RenderDevice> CreateGlRenderDevice(SDL_Window* window, int width, int height,
                                                   std::string* error, bool* presentRequest = nullptr);

}  // namespace platform
