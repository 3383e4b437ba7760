#pragma once
// TTideScreen: owns the drawing device of the main window, runs the frame
// (clear, begin scene, end scene and present), applies the screen-wide
// transform and colour to every vertex, and tells the other graphics
// components when to release and rebuild their device resources.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/colors.h"
#include "engine/platform/render_device.h"
#include "engine/platform/window.h"

enum TPoolType { plManaged, plDefault };
enum TRenderMode { rmHardware, rmReference, rmSoftware };

// A component that keeps resources on the device. The screen calls these
// around device resets, in the order its kind demands.
class TDeviceResourceClient {
 public:
  enum Kind { ImageList, Font, BitmapFont, GUI };
  virtual ~TDeviceResourceClient() = default;
  virtual Kind ResourceKind() const = 0;
  virtual void ReleaseResources() = 0;
  virtual void RestoreResources() = 0;
};

class TTideScreen {
 public:
  static constexpr int kVertexBufferSize = 32768;

  TTideScreen();
  ~TTideScreen();
  TTideScreen(const TTideScreen&) = delete;
  TTideScreen& operator=(const TTideScreen&) = delete;

  // Published properties.
  TPoolType Pool = plManaged;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  int32_t CenterX = 0, CenterY = 0;
  int32_t OffsetX = 0, OffsetY = 0;
  float Rotation = 0.0f;
  bool ShowMouseCursor = true;
  TRenderMode RenderMode = rmHardware;
  int32_t Width = 800, Height = 600;
  bool ZBuffer = true;
  bool FullScreen = false;
  bool VSYNC = false;
  bool BackBufferAccess = false;
  int32_t BBCount = 0;
  std::function<void()> OnCreate, OnDestroy, OnInit, OnUnInit;

  uint8_t Red() const { return red_; }
  uint8_t Green() const { return green_; }
  uint8_t Blue() const { return blue_; }
  uint8_t Alpha() const { return alpha_; }
  uint32_t Color() const { return color_; }
  void SetRed(uint8_t v);
  void SetGreen(uint8_t v);
  void SetBlue(uint8_t v);
  void SetAlpha(uint8_t v);
  void SetColor(uint32_t c);

  int32_t bpp() const { return bpp_; }
  void Setbpp(int32_t v) { bpp_ = v == 32 ? 32 : 16; }
  uint32_t Frequency() const { return frequency_; }
  void SetFrequency(uint32_t v);

  bool Active() const { return active_; }
  bool Initialized() const { return initialized_; }
  bool InScene() const { return inScene_; }
  int BlendModeCache() const { return blendModeCache_; }
  bool LinearFilter() const { return linearFilter_; }
  // The device, for components that draw; nullptr before Init.
  platform::RenderDevice* Device() const { return device_.get(); }
  // Tells devices apart over time: every device made gets a number of its
  // own (a new device may well live at the address of the one before it).
  uint64_t DeviceSerial() const { return deviceSerial_; }

  void SetWindow(platform::Window* window);
  platform::Window* Window() const { return window_; }
  void Init();
  void UnInit();
  void Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void BeginScene();
  void EndScene();
  void ToggleFullScreen();
  int Reset();
  void SetLinearFilter(bool on);
  void SetBlendMode(int mode);
  // Sets the destination blend factor alone; the source factor of the current
  // mode stays and BlendModeCache is not touched.
  void SetDestBlend(platform::BlendFactor dst);
  // The blend factors in force, and setting both at once without touching
  // BlendModeCache (components that draw in a mode of their own put the
  // previous factors back exactly).
  platform::BlendFactor BlendSource() const { return blendSrc_; }
  platform::BlendFactor BlendDestination() const { return blendDst_; }
  void SetBlendFactors(platform::BlendFactor src, platform::BlendFactor dst) { ApplyBlend(src, dst); }
  // Transforms the vertices in place by the screen transform and colour, then
  // hands them to the device.
  void UploadVertices(platform::Vertex* vertices, int count);

  // Components owned by the same form register here, in component order.
  void AddResourceClient(TDeviceResourceClient* client);
  void RemoveResourceClient(TDeviceResourceClient* client);
  void RestoreResources();
  void ReleaseResources();

  // The size a full-screen device would use: listed sizes pass, others beep
  // and become 800 x 600.
  static bool IsListedSize(int w, int h);

 private:
  void CreateDevice();
  void ApplyBlend(platform::BlendFactor src, platform::BlendFactor dst);

  uint8_t red_ = 255, green_ = 255, blue_ = 255, alpha_ = 255;
  uint32_t color_ = 0xFFFFFFFF;
  int32_t bpp_ = 16;
  uint32_t frequency_ = 0;
  bool active_ = false, initialized_ = false, inScene_ = false;
  int blendModeCache_ = 0;
  platform::BlendFactor blendSrc_ = platform::BlendFactor::SrcAlpha;
  platform::BlendFactor blendDst_ = platform::BlendFactor::InvSrcAlpha;
  bool linearFilter_ = false;
  platform::Window* window_ = nullptr;
  platform::Window* previousWindow_ = nullptr;
  std::unique_ptr<platform::RenderDevice> device_;
  uint64_t deviceSerial_ = 0;
  std::vector<TDeviceResourceClient*> clients_;
};

// Shows the message box for an error code, then (mode 1) ends the program or
// (mode 2) announces the reference rasterizer. Returns Code.
int64_t ShowError(int mode, int64_t code);
// The text shown for an error code.
std::string ErrorText(int64_t code);
