#pragma once
// The game's main window on SDL with an OpenGL context.
#include <string>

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
  uint32_t Id() const;

 private:
  void PictureArea(int& x, int& y, int& w, int& h) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullScreen_ = false;
  bool headless_ = false;
  bool presentRequest_ = true;
  int backWidth_ = 800, backHeight_ = 600;
};

}  // namespace platform
