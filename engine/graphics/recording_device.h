/*
 * Every call lands in public counters and containers that a test inspects afterwards. The state
 * set by SetBlend, SetLinearFilter and BindTexture persists and is copied into each recorded Quad.
 * RecordingWindow hands out these devices, fails on request and reports a fixed 800x600 client
 * area.
 */
#pragma once
// A drawing device that draws nothing and records everything: the test back
// end for the screen, the image list, the fonts and the sprites.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/render_device.h"
#include "engine/platform/window.h"

class RecordingDevice : public platform::RenderDevice {
 public:
  // A snapshot of the device state at one DrawQuad call, with its four vertices.
  struct Quad {
    platform::TextureHandle Texture;
    platform::BlendFactor Src, Dst;
    bool LinearFilter;
    platform::Vertex Vertices[4];
  };
  struct Texture {
    int Width, Height;
    std::vector<uint32_t> Pixels;
  };

  RecordingDevice(int width = 800, int height = 600) : width_(width), height_(height) {}

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Setting Lost makes the device report that it cannot render, as a lost device would.
  bool CanRender() override { return !Lost; }
  void BeginFrame() override { ++Frames; }
  void Clear(uint32_t argb) override { Clears.push_back(argb); }
  void Present() override { ++Presents; }
  void SetBlend(platform::BlendFactor src, platform::BlendFactor dst) override {
    Src = src;
    Dst = dst;
    ++BlendChanges;
  }
  void SetLinearFilter(bool on) override { Linear = on; }
  platform::TextureHandle CreateTexture(int width, int height, const uint32_t* pixels) override;
  platform::TextureHandle ReserveTexture(int width, int height) override;
  void FillTexture(platform::TextureHandle texture, int pictureWidth, int pictureHeight,
                   const uint32_t* pixels) override;
  // Erasing a handle that is not in the map does nothing.
  void DestroyTexture(platform::TextureHandle texture) override { Textures.erase(texture); }
  void BindTexture(platform::TextureHandle texture) override { Bound = texture; }
  void DrawQuad(const platform::Vertex vertices[4]) override;
  // Always returns a zeroed buffer of width*height pixels, since nothing is drawn.
  std::vector<uint32_t> ReadBackBuffer() override { return std::vector<uint32_t>(width_ * height_); }

  bool Lost = false;
  // BlendChanges counts every SetBlend call, even one that repeats the same factors.
  int Frames = 0, Presents = 0, BlendChanges = 0, TextureFills = 0;
  std::vector<uint32_t> Clears;
  // Plain alpha blending is in force until the first SetBlend.
  platform::BlendFactor Src = platform::BlendFactor::SrcAlpha;
  platform::BlendFactor Dst = platform::BlendFactor::InvSrcAlpha;
  bool Linear = false;
  platform::TextureHandle Bound = platform::kNoTexture;
  std::map<platform::TextureHandle, Texture> Textures;
  std::vector<Quad> Quads;

 private:
  int width_, height_;
  // Handles are never reused, so a destroyed texture's handle stays unknown to FillTexture.
  platform::TextureHandle next_ = 1;
};

// A window that makes recording devices; remembers the full-screen switch.
class RecordingWindow : public platform::Window {
 public:
  std::unique_ptr<platform::RenderDevice> CreateRenderDevice(int width, int height,
                                                             std::string* error) override;
  void SetFullScreen(bool on) override { fullScreen_ = on; }
  bool IsFullScreen() const override { return fullScreen_; }
  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }
  // The device the screen got last (owned by the screen).
  RecordingDevice* LastDevice = nullptr;
  // When set, CreateRenderDevice returns no device and gives the error "no device".
  bool FailCreate = false;

 private:
  // Only remembered; the client size stays 800x600 either way.
  bool fullScreen_ = false;
};
