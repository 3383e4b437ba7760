#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/gl_render_device.h"

namespace platform {

bool SdlWindow::Open(const std::string& title, int clientWidth, int clientHeight, bool headless,
                     std::string* error) {
  headless_ = headless;
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                             clientHeight, flags);
  if (!window_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // Vsync is a wish only; the frame timer paces the game by itself.
  SDL_GL_SetSwapInterval(0);
  return true;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
}

std::unique_ptr<RenderDevice> SdlWindow::CreateRenderDevice(int width, int height, std::string* error) {
  if (!window_) {
    if (error) *error = "no window";
    return nullptr;
  }
  backWidth_ = width;
  backHeight_ = height;
  // Headless, nobody sees the window: the device draws and reads back off screen only.
  return CreateGlRenderDevice(headless_ ? nullptr : window_, width, height, error, &presentRequest_);
}

void SdlWindow::SetFullScreen(bool on) {
  if (!window_ || on == fullScreen_) return;
  // Desktop full screen: the display keeps its mode; the picture is scaled.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
  presentRequest_ = true;
}

void SdlWindow::PictureArea(int& x, int& y, int& w, int& h) const {
  int ww = backWidth_, wh = backHeight_;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  const double scale = std::min(double(ww) / backWidth_, double(wh) / backHeight_);
  w = std::max(1, int(backWidth_ * scale + 0.5));
  h = std::max(1, int(backHeight_ * scale + 0.5));
  x = (ww - w) / 2;
  y = (wh - h) / 2;
}

int SdlWindow::ClientWidth() const {
  int x, y, w, h;
  PictureArea(x, y, w, h);
  return w;
}

int SdlWindow::ClientHeight() const {
  int x, y, w, h;
  PictureArea(x, y, w, h);
  return h;
}

void SdlWindow::ToPictureArea(int& px, int& py) const {
  int x, y, w, h;
  PictureArea(x, y, w, h);
  px = std::clamp(px - x, 0, w - 1);
  py = std::clamp(py - y, 0, h - 1);
}

uint32_t SdlWindow::Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

}  // namespace platform
