#pragma once
// TTideRenderer: one textured, coloured quad that the image list and the
// bitmap font position, mirror, rotate and scale, then hand to the screen.
#include <array>
#include <cstdint>

#include "engine/platform/render_device.h"

class TTideScreen;

class TTideRenderer {
 public:
  TTideRenderer();

  bool MirrorX = false;
  bool MirrorY = false;

  void SetScreen(TTideScreen* screen) { screen_ = screen; }
  TTideScreen* Screen() const { return screen_; }
  platform::RenderDevice* Device() const { return device_; }
  // Takes the screen's device and resets the quad to its defaults.
  void Init();
  void Release() {}

  // Corners top-left, top-right, bottom-right, bottom-left, with the
  // half-pixel correction on the right and bottom edges.
  void SetCorners(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  void SetTextureCoords(float u1, float v1, float u2, float v2, float u3, float v3, float u4,
                        float v4);
  void SetColors(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4);
  void SetTexture(platform::TextureHandle texture);
  void Rotate(float cx, float cy, float angle);
  void ScaleRotate(float cx, float cy, float angle, float sx, float sy);
  void Render();

  const std::array<platform::Vertex, 4>& Vertices() const { return vertices_; }
  const std::array<float, 8>& TextureCoords() const { return coords_; }

 private:
  platform::RenderDevice* CurrentDevice() const;

  TTideScreen* screen_ = nullptr;
  platform::RenderDevice* device_ = nullptr;
  std::array<float, 8> coords_{};
  std::array<platform::Vertex, 4> vertices_{};
};
