/*
 * Keeps each texture it is given in Textures under a handle counted up from 1, so tests can read
 * back its texels. Each quad is stored with the bound texture, blend factors and filter in force
 * when it was drawn.
 */
#include "engine/graphics/recording_device.h"

#include <algorithm>

platform::TextureHandle RecordingDevice::CreateTexture(int width, int height,
                                                       const uint32_t* pixels) {
  // Copies exactly width*height pixels, so the caller's buffer must hold that many.
  Texture t{width, height, std::vector<uint32_t>(pixels, pixels + size_t(width) * height)};
  const platform::TextureHandle id = next_++;
  Textures.emplace(id, std::move(t));
  return id;
}

platform::TextureHandle RecordingDevice::ReserveTexture(int width, int height) {
  const platform::TextureHandle id = next_++;
  // A reserved texture is all zero texels until FillTexture writes it.
  Textures.emplace(id, Texture{width, height, std::vector<uint32_t>(size_t(width) * height, 0)});
  return id;
}

void RecordingDevice::FillTexture(platform::TextureHandle texture, int pictureWidth,
                                  int pictureHeight, const uint32_t* pixels) {
  auto it = Textures.find(texture);
  // A destroyed or never-made handle is ignored and not counted as a fill.
  if (it == Textures.end()) return;
  ++TextureFills;
  Texture& t = it->second;
  // Clearing first leaves the padding zero, and only the overlap is copied. For example, a 3x5
  // picture in a 4x8 texture leaves column 3 and rows 5 to 7 at 0.
  std::fill(t.Pixels.begin(), t.Pixels.end(), 0u);
  for (int y = 0; y < pictureHeight && y < t.Height; ++y)
    for (int x = 0; x < pictureWidth && x < t.Width; ++x)
      t.Pixels[size_t(y) * t.Width + x] = pixels[size_t(y) * pictureWidth + x];
}

void RecordingDevice::DrawQuad(const platform::Vertex vertices[4]) {
  Quad q{Bound, Src, Dst, Linear, {vertices[0], vertices[1], vertices[2], vertices[3]}};
  Quads.push_back(q);
}

std::unique_ptr<platform::RenderDevice> RecordingWindow::CreateRenderDevice(int width, int height,
                                                                            std::string* error) {
  if (FailCreate) {
    if (error) *error = "no device";
    return nullptr;
  }
  auto device = std::make_unique<RecordingDevice>(width, height);
  // The window keeps only a raw pointer; ownership goes to the caller.
  LastDevice = device.get();
  return device;
}
