#pragma once
// The game's main window as the screen component sees it: it makes the drawing
// device and switches between windowed and desktop full screen.
#include <memory>
#include <string>

#include "engine/platform/render_device.h"

namespace platform {

class Window {
 public:
  virtual ~Window() = default;
  // A device drawing into a back buffer of the given size; nullptr with a
  // reason when none can be made.
  virtual std::unique_ptr<RenderDevice> CreateRenderDevice(int width, int height,
                                                           std::string* error) = 0;
  // Desktop full screen (never a display-mode switch): the back buffer is
  // scaled into the whole display with black bars.
  virtual void SetFullScreen(bool on) = 0;
  virtual bool IsFullScreen() const = 0;
  // Client area in window pixels (mouse positions come in these).
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
};

}  // namespace platform
