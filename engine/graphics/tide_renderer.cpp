/*
 * Holds one quad of four vertices (Z 0, RHW 1) that callers shape with corners, texture
 * coordinates, colours and local rotation, then draw. SetScreen and Init must come before drawing;
 * Render sends the quad through the screen's UploadVertices, which rewrites the stored vertices in
 * place with the screen transform and colour, and draws only inside an open scene.
 */
#include "engine/graphics/tide_renderer.h"

#include <cmath>
#include <numbers>

#include "engine/graphics/tide_screen.h"

TTideRenderer::TTideRenderer() {
  for (auto& v : vertices_) {
    v.Z = 0.0f;
    v.RHW = 1.0f;
  }
}

void TTideRenderer::Init() {
  if (!screen_ || !screen_->Device()) return;
  device_ = screen_->Device();
  MirrorY = false;
  MirrorX = false;
  SetCorners(0, 0, 100, 0, 100, 100, 0, 100);
  SetTextureCoords(0, 0, 1, 0, 1, 1, 0, 1);
  SetColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
}

// Only the right and bottom edges get +0.5: Init's SetCorners(0,0,100,0,100,100,0,100) stores x 0
// and 100.5, y 0 and 100.5.
void TTideRenderer::SetCorners(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                               float y4) {
  vertices_[0].X = x1;
  vertices_[0].Y = y1;
  vertices_[1].X = x2 + 0.5f;
  vertices_[1].Y = y2;
  vertices_[2].X = x3 + 0.5f;
  vertices_[2].Y = y3 + 0.5f;
  vertices_[3].X = x4;
  vertices_[3].Y = y4 + 0.5f;
}

void TTideRenderer::SetTextureCoords(float u1, float v1, float u2, float v2, float u3, float v3,
                                     float u4, float v4) {
  coords_ = {u1, v1, u2, v2, u3, v3, u4, v4};
  // Which stored corner each vertex takes: mirroring swaps the corners.
  static constexpr int kOrder[4][4] = {
      {0, 1, 2, 3},  // neither
      {1, 0, 3, 2},  // MirrorX
      {3, 2, 1, 0},  // MirrorY
      {2, 3, 0, 1},  // both
  };
  // This file applies the mirror flags only when coordinates are set, so a flag changed later
  // shows at the next SetTextureCoords; with MirrorX and Init's coordinates, vertex 0 takes corner
  // 1's (1, 0).
  const int* order = kOrder[(MirrorX ? 1 : 0) + (MirrorY ? 2 : 0)];
  for (int i = 0; i < 4; ++i) {
    vertices_[i].U = coords_[order[i] * 2];
    vertices_[i].V = coords_[order[i] * 2 + 1];
  }
}

void TTideRenderer::SetColors(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4) {
  vertices_[0].Color = c1;
  vertices_[1].Color = c2;
  vertices_[2].Color = c3;
  vertices_[3].Color = c4;
}

void TTideRenderer::SetTexture(platform::TextureHandle texture) {
  if (auto* device = CurrentDevice()) device->BindTexture(texture);
}

void TTideRenderer::Rotate(float cx, float cy, float angle) { ScaleRotate(cx, cy, angle, 1.0f, 1.0f); }

// The angle is in degrees about (cx, cy), with sx and sy scaling the offsets before rotation: 90
// degrees moves a vertex 10 right of the centre to 10 below it in y-down coordinates.
void TTideRenderer::ScaleRotate(float cx, float cy, float angle, float sx, float sy) {
  const double r = double(angle) * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  for (auto& v : vertices_) {
    const double dx = double(v.X) - cx, dy = double(v.Y) - cy;
    v.X = static_cast<float>(cx + dx * c * sx - dy * s * sy);
    v.Y = static_cast<float>(cy + dx * s * sx + dy * c * sy);
  }
}

platform::RenderDevice* TTideRenderer::CurrentDevice() const {
  // The screen may have made a new device since Init: always draw on its current one.
  return device_ && screen_ ? screen_->Device() : nullptr;
}

void TTideRenderer::Render() {
  platform::RenderDevice* device = CurrentDevice();
  if (!device) return;
  screen_->UploadVertices(vertices_.data(), 4);
  // Outside an open scene (device lost, full-screen switch) the device ignores draws.
  if (screen_->InScene()) device->DrawQuad(vertices_.data());
}
