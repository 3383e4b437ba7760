#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>

#include "engine/platform/gl_render_device.h"
#include "engine/platform/x11_size.h"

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
  // The frame timer paces the game; waiting for the refresh is a setting.
  SDL_GL_SetSwapInterval(0);
  SDL_GetWindowSize(window_, &reportedWidth_, &reportedHeight_);
  link_.DrawableSize = [this](int& w, int& h) { DrawableSize(w, h); };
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
  return CreateGlRenderDevice(headless_ ? nullptr : window_, width, height, error, &presentRequest_, &link_,
                              programFolder_);
}

void SdlWindow::SetFullScreen(bool on) {
  if (!window_ || on == fullScreen_) return;
  // Desktop full screen: the display keeps its mode; the picture is scaled.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
  presentRequest_ = true;
}

void SdlWindow::SizeChanged(int width, int height) {
  if (width > 0 && height > 0) {
    reportedWidth_ = width;
    reportedHeight_ = height;
  }
  askedServerMs_ = 0;  // ask the server again at the next look
  presentRequest_ = true;
}

void SdlWindow::DrawableSize(int& width, int& height) const {
  if (window_ && !headless_) {
    const uint64_t now = SDL_GetTicks64();
    if (askedServerMs_ == 0 || now - askedServerMs_ >= 200) {
      askedServerMs_ = now;
      int w = 0, h = 0;
      if (X11WindowSize(window_, &w, &h)) {
        reportedWidth_ = w;
        reportedHeight_ = h;
      }
    }
  }
  width = reportedWidth_;
  height = reportedHeight_;
  if (!window_) return;
  // A full-screen request that no window manager grants leaves SDL's idea of
  // the size ahead of the real window; only the events tell the real one.
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
    width = int(double(reportedWidth_) * dw / ww + 0.5);
    height = int(double(reportedHeight_) * dh / wh + 0.5);
  }
}

void SdlWindow::SetVSync(bool on) {
  // Adaptive sync first (a late frame tears rather than waits), then plain.
  if (!window_ || headless_) return;
  if (!on || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool SdlWindow::PresentLatest() {
  if (!link_.ShowLatest || !link_.ShowLatest()) return false;
  if (presentHz_ <= 0) return true;
  const auto period = std::chrono::nanoseconds(1000000000 / presentHz_);
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  std::this_thread::sleep_for(period - since % period);
  return true;
}

// The picture's place in window units, as the device places it in pixels.
void SdlWindow::PictureArea(int& x, int& y, int& w, int& h) const {
  int dw = backWidth_, dh = backHeight_;
  DrawableSize(dw, dh);
  double scale = std::min(double(dw) / backWidth_, double(dh) / backHeight_);
  if (link_.IntegerScaling && scale >= 1.0) scale = std::floor(scale);
  // Pixels per window unit (1 but on HiDPI displays).
  const double unitX = reportedWidth_ > 0 ? double(dw) / reportedWidth_ : 1.0;
  const double unitY = reportedHeight_ > 0 ? double(dh) / reportedHeight_ : 1.0;
  w = std::max(1, int(backWidth_ * scale / unitX + 0.5));
  h = std::max(1, int(backHeight_ * scale / unitY + 0.5));
  x = (reportedWidth_ - w) / 2;
  y = (reportedHeight_ - h) / 2;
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
