#pragma once
// The game's main window on SDL with an OpenGL context.
#include <cstdint>
#include <string>

#include "engine/platform/gl_render_device.h"
#include "engine/platform/window.h"

struct SDL_Window;

namespace platform {

class SdlWindow : public Window {
 public:
  // Starts SDL's video (headless: the off-screen driver, nothing shown) and
  // opens a window with the given client size; false with a reason on failure.
  bool Open(const std::string& title, int clientWidth, int clientHeight, bool headless,
            std::string* error);
  ~SdlWindow() override;

  std::unique_ptr<RenderDevice> CreateRenderDevice(int width, int height, std::string* error) override;
  void SetFullScreen(bool on) override;
  bool IsFullScreen() const override { return fullScreen_; }
  int ClientWidth() const override;
  int ClientHeight() const override;

  // Window pixels to the area the back buffer is shown in (the black bars cut off).
  void ToPictureArea(int& x, int& y) const;
  SDL_Window* Handle() const { return window_; }
  // The window's picture was lost (exposed, resized): show the next frame in full.
  void RequestPresent() { presentRequest_ = true; }
  // The window's size as the display reports it in its size events.
  void SizeChanged(int width, int height);
  // Shows the frame drawn last, once (the loop calls this after its ticks);
  // true when there was one to show.
  bool PresentLatest();
  // Display settings: wait for the refresh; whole-number scaling; and, for
  // pacing tests, hold every present to the next refresh of a display of
  // this rate, as a driver that syncs every present would (0: off).
  void SetVSync(bool on);
  void SetIntegerScaling(bool on) { link_.IntegerScaling = on; }
  void SetPresentRefresh(int hz) { presentHz_ = hz; }
  // Where devices made later keep their shader program between runs ("": nowhere).
  void SetProgramCacheFolder(std::string folder) { programFolder_ = std::move(folder); }
  uint32_t Id() const;

 private:
  void PictureArea(int& x, int& y, int& w, int& h) const;
  // The drawable in pixels: the reported window size, times the pixels per
  // window unit that SDL gives (HiDPI).
  void DrawableSize(int& width, int& height) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string programFolder_;
  bool fullScreen_ = false;
  bool headless_ = false;
  bool presentRequest_ = true;
  int backWidth_ = 800, backHeight_ = 600;
  // The window's size in window units: from the size events, or asked of the
  // X server (at most five times a second).
  mutable int reportedWidth_ = 800, reportedHeight_ = 600;
  mutable uint64_t askedServerMs_ = 0;
  int presentHz_ = 0;
  PresentLink link_;
};

}  // namespace platform
