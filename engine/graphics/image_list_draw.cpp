// The quad draws of an image item. Every draw ends in DrawQuad, which picks
// the pattern's texture coordinates and hands one quad to the renderer.
#include "engine/graphics/image_list_item.h"
#include "engine/graphics/tide_renderer.h"
#include "engine/graphics/tide_screen.h"

namespace {
// Draw passes this as every corner colour.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
}

void TImageListItem::DrawQuad(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3, int32_t x4, int32_t y4, float angle, float rotCenterX,
                              float rotCenterY, float scaleX, float scaleY, uint32_t color1,
                              uint32_t color2, uint32_t color3, uint32_t color4, bool mirrorY,
                              bool mirrorX, int32_t patternIndex, int32_t drawMode) {
  // Without a texture there is nothing to draw with (the sprite reports it).
  if (Renderer == nullptr) return;
  // A scale of zero is taken as 1, so it never collapses the quad.
  if (scaleX == 0.0f) scaleX = 1.0f;
  if (scaleY == 0.0f) scaleY = 1.0f;
  // A drawMode of -1 leaves the blend mode as it is.
  if (drawMode != -1 && Renderer->Screen()) Renderer->Screen()->SetBlendMode(drawMode);
  Renderer->SetColors(color1, color2, color3, color4);
  // The mirror flags are set on every draw, so none is left over from an earlier one.
  Renderer->MirrorY = mirrorY;
  Renderer->MirrorX = mirrorX;

  double centerX, centerY;
  if (patternIndex != -1) {
    // Past the last pattern draws the last one; a grid with no whole tile
    // draws the top-left tile.
    const int32_t count = PatternCount();
    if (patternIndex >= count) patternIndex = count - 1;
    int32_t column = 0, row = 0;
    // With 4 columns, pattern 6 is column 2, row 1.
    if (PatternColumns > 0) {
      column = patternIndex % PatternColumns;
      row = patternIndex / PatternColumns;
    }
    const double tw = TextureWidth, th = TextureHeight;
    // With 32-pixel tiles in a 128-wide texture, column 2 spans u from 0.5 to 0.75.
    const float u0 = float(double(column) * TileWidth / tw);
    const float u1 = float((double(column) * TileWidth + TileWidth) / tw);
    const float v0 = float(double(row) * TileHeight / th);
    const float v1 = float((double(row) * TileHeight + TileHeight) / th);
    Renderer->SetTextureCoords(u0, v0, u1, v0, u1, v1, u0, v1);
    // The rotation centre is a fraction of the tile, measured from its top-left corner: 0.5 on a
    // 32-pixel tile at x 100 gives 116.
    centerX = double(TileWidth) * rotCenterX + x1;
    centerY = double(TileHeight) * rotCenterY + y1;
  } else {
    // Only the image's share of the texture is used: 100 pixels of a 128-wide texture give u
    // 0.78125.
    const float u = float(double(ImageWidth) / TextureWidth);
    const float v = float(double(ImageHeight) / TextureHeight);
    Renderer->SetTextureCoords(0, 0, u, 0, u, v, 0, v);
    centerX = double(ImageWidth) * rotCenterX + x1;
    centerY = double(ImageHeight) * rotCenterY + y1;
  }
  Renderer->SetTexture(TextureToDraw());
  // The renderer adds half a pixel back on the right and bottom edges.
  Renderer->SetCorners(x1 - 0.5f, y1 - 0.5f, x2 - 0.5f, y2 - 0.5f, x3 - 0.5f, y3 - 0.5f, x4 - 0.5f,
                       y4 - 0.5f);
  // Scaling and rotation act around the centre worked out above, on the corners already set.
  Renderer->ScaleRotate(float(centerX), float(centerY), angle, scaleX, scaleY);
  Renderer->Render();
}

void TImageListItem::DrawColors(int32_t x, int32_t y, float angle, float rotCenterX,
                                float rotCenterY, float scaleX, float scaleY, uint32_t color1,
                                uint32_t color2, uint32_t color3, uint32_t color4, bool mirrorY,
                                bool mirrorX, int32_t patternIndex, int32_t drawMode) {
  // The quad is one tile in size at x, y. With pattern -1, the whole image is squeezed into that
  // tile-sized quad.
  DrawQuad(x, y, x + TileWidth, y, x + TileWidth, y + TileHeight, x, y + TileHeight, angle,
           rotCenterX, rotCenterY, scaleX, scaleY, color1, color2, color3, color4, mirrorY, mirrorX,
           patternIndex, drawMode);
}

void TImageListItem::DrawColor(int32_t x, int32_t y, float angle, float rotCenterX,
                               float rotCenterY, float scaleX, float scaleY, uint32_t color,
                               bool mirrorY, bool mirrorX, int32_t patternIndex,
                               int32_t drawMode) {
  // One colour is used for all four corners.
  DrawColors(x, y, angle, rotCenterX, rotCenterY, scaleX, scaleY, color, color, color, color,
             mirrorY, mirrorX, patternIndex, drawMode);
}

void TImageListItem::Draw(int32_t x, int32_t y, int32_t patternIndex) {
  // Draw uses no rotation, scale 1 and no mirroring. It passes blend mode 0 rather than -1, so the
  // mode is set on every call.
  DrawColors(x, y, 0, 0, 0, 1, 1, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, false,
             false, patternIndex, 0);
}

// With additive, the destination factor One adds the drawn colour on top; otherwise InvSrcAlpha
// blends by the source's alpha.
void TImageListItem::DrawAlpha(int32_t x, int32_t y, float angle, float rotCenterX,
                               float rotCenterY, float scaleX, float scaleY, uint8_t r, uint8_t g,
                               uint8_t b, uint8_t a, bool additive, int32_t patternIndex,
                               int32_t drawMode) {
  // Only the destination factor changes here, behind the blend-mode cache:
  // DrawQuad's mode overrides it unless that mode is already the cached one.
  if (Renderer && Renderer->Screen())
    Renderer->Screen()->SetDestBlend(additive ? platform::BlendFactor::One
                                              : platform::BlendFactor::InvSrcAlpha);
  // The colour is packed as 0xAARRGGBB.
  const uint32_t color = MakeColor(r, g, b, a);
  DrawColors(x, y, angle, rotCenterX, rotCenterY, scaleX, scaleY, color, color, color, color, false,
             false, patternIndex, drawMode);
}

void TImageListItem::DrawRect(const TRect& rect, int32_t dx, int32_t dy, float angle,
                              float rotCenterX, float rotCenterY, float scaleX, float scaleY,
                              uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool mirrorY,
                              bool mirrorX, int32_t patternIndex, int32_t drawMode) {
  const uint32_t color = MakeColor(r, g, b, a);
  // The rect is moved by dx, dy. Its corners, not the tile's size, make the quad, so the tile or
  // image stretches to fit it, while the rotation centre still comes from the tile size.
  const int32_t left = rect.Left + dx, top = rect.Top + dy;
  const int32_t right = rect.Right + dx, bottom = rect.Bottom + dy;
  DrawQuad(left, top, right, top, right, bottom, left, bottom, angle, rotCenterX, rotCenterY, scaleX,
           scaleY, color, color, color, color, mirrorY, mirrorX, patternIndex, drawMode);
}
