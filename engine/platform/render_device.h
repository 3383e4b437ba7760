#pragma once
// The drawing device under the screen component: one back buffer, textures,
// blend factors and pre-transformed quads. The OpenGL device draws for real;
// the recording device (engine/graphics) keeps every call for tests.
#include <cstdint>
#include <vector>

namespace platform {

// One pre-transformed vertex, laid out as the engine's vertex buffer: 28 bytes.
struct Vertex {
  float X = 0, Y = 0, Z = 0, RHW = 1;
  uint32_t Color = 0xFFFFFFFF;  // 0xAARRGGBB
  float U = 0, V = 0;
};
static_assert(sizeof(Vertex) == 28, "vertex layout is 28 bytes");

enum class BlendFactor : uint8_t {
  Zero,
  One,
  SrcColor,
  InvSrcColor,
  SrcAlpha,
  InvSrcAlpha,
  DestColor,
  InvDestColor,
};

using TextureHandle = uint32_t;  // 0 = no texture
constexpr TextureHandle kNoTexture = 0;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Back-buffer size in pixels (the game's drawing surface).
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // False while the device cannot render (lost); the frame is then skipped.
  virtual bool CanRender() = 0;
  virtual void BeginFrame() = 0;
  virtual void Clear(uint32_t argb) = 0;
  // Shows the back buffer in the window (scaled, with black bars).
  virtual void Present() = 0;

  virtual void SetBlend(BlendFactor src, BlendFactor dst) = 0;
  virtual void SetLinearFilter(bool on) = 0;

  // Pixels are 0xAARRGGBB, row-major, top row first; width and height are
  // powers of two chosen by the caller.
  virtual TextureHandle CreateTexture(int width, int height, const uint32_t* pixels) = 0;
  // A texture of that size whose texels come later, from FillTexture, before
  // it is first drawn.
  virtual TextureHandle ReserveTexture(int width, int height) = 0;
  // Writes a picture of pictureWidth x pictureHeight pixels (0xAARRGGBB,
  // row-major, top row first) at the texture's top-left; the rest of the
  // texture becomes transparent black.
  virtual void FillTexture(TextureHandle texture, int pictureWidth, int pictureHeight,
                           const uint32_t* pixels) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;
  virtual void BindTexture(TextureHandle texture) = 0;

  // A triangle fan of two triangles: 0-1-2 and 0-2-3. Positions follow the
  // engine's convention (pixel centres on integers).
  virtual void DrawQuad(const Vertex vertices[4]) = 0;

  // The back buffer as 0xAARRGGBB pixels, top row first (screenshots, tests).
  virtual std::vector<uint32_t> ReadBackBuffer() = 0;
};

}  // namespace platform
