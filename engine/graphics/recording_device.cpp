#include "engine/graphics/recording_device.h"

platform::TextureHandle RecordingDevice::CreateTexture(int width, int height,
                                                       const uint32_t* pixels) {
  Texture t{width, height, std::vector<uint32_t>(pixels, pixels + size_t(width) * height)};
  const platform::TextureHandle id = next_++;
  Textures.emplace(id, std::move(t));
  return id;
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
  LastDevice = device.get();
  return device;
}
