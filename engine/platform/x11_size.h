#pragma once
// The real size of a window on an X server, asked of the server itself. SDL
// takes a full-screen request as granted at once; with no window manager to
// grant it, the window keeps its size and only the server knows.
struct SDL_Window;

namespace platform {

// False when the window is not on X (Wayland, off screen) or the server cannot say.
bool X11WindowSize(SDL_Window* window, int* width, int* height);

}  // namespace platform
