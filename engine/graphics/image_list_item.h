#pragma once
// TImageListItem: one named picture of the image list, cut into equal tiles
// (patterns), with its texture and the quad draws the game makes of it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/archive_reader.h"
#include "engine/graphics/decoded_picture.h"
#include "engine/graphics/trect.h"
#include "engine/platform/render_device.h"

class TImageListCollection;
class TTideRenderer;

class TImageListItem {
 public:
  TImageListItem() = default;
  explicit TImageListItem(TImageListCollection* collection) : collection_(collection) {}
  TImageListItem(const TImageListItem&) = delete;
  TImageListItem& operator=(const TImageListItem&) = delete;

  // Published properties.
  std::string Name;
  std::string PictureClass;              // "TBitmap", "TPNGObject", "TIcon", "TMetafile" or ""
  oil::DecodedPicture Pixels;            // the picture, decoded
  std::vector<uint8_t> ForeignPicture;   // icon or metafile data: known, never a texture
  int32_t TileHeight = 1;
  int32_t TileWidth = 1;
  uint32_t TransparentColor = 0;         // platform colour, 0x00BBGGRR or a system colour
  bool Transparent = false;
  std::string Filepath;

  // Kept by CreateTexture.
  int32_t PatternRows = 0;
  int32_t PatternColumns = 0;
  int32_t ImageHeight = 0, ImageWidth = 0;      // at least 1 once a texture was made
  int32_t TextureHeight = 0, TextureWidth = 0;  // at least 2 once a texture was made
  TTideRenderer* Renderer = nullptr;            // the list's renderer while the item can draw
  platform::RenderDevice* Device = nullptr;
  platform::TextureHandle Texture = platform::kNoTexture;

  TImageListCollection* Collection() const { return collection_; }
  bool PictureEmpty() const { return Pixels.Empty() && ForeignPicture.empty(); }
  int32_t PatternCount() const { return PatternRows * PatternColumns; }
  // Takes over an item as the archive stores it, through the tile setters.
  void AssignFromArchive(oil::ArchiveItem&& item);

  // 0 means the whole picture.
  void SetTileWidth(int32_t value);
  void SetTileHeight(int32_t value);

  void CreateTexture();
  void ReleaseTexture(bool freeTexture);

  // The texels the pixel-exact collision test reads: the texture's own copy,
  // texture-sized, colour-keyed texels and the padding zero; before a texture
  // exists, the picture itself.
  const oil::DecodedPicture& CollisionPixels() const { return texels_.Empty() ? Pixels : texels_; }

  void DrawQuad(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                int32_t y4, float angle, float rotCenterX, float rotCenterY, float scaleX,
                float scaleY, uint32_t color1, uint32_t color2, uint32_t color3, uint32_t color4,
                bool mirrorY, bool mirrorX, int32_t patternIndex, int32_t drawMode);
  void DrawColors(int32_t x, int32_t y, float angle, float rotCenterX, float rotCenterY,
                  float scaleX, float scaleY, uint32_t color1, uint32_t color2, uint32_t color3,
                  uint32_t color4, bool mirrorY, bool mirrorX, int32_t patternIndex,
                  int32_t drawMode);
  void DrawColor(int32_t x, int32_t y, float angle, float rotCenterX, float rotCenterY,
                 float scaleX, float scaleY, uint32_t color, bool mirrorY, bool mirrorX,
                 int32_t patternIndex, int32_t drawMode);
  void Draw(int32_t x, int32_t y, int32_t patternIndex);
  void DrawAlpha(int32_t x, int32_t y, float angle, float rotCenterX, float rotCenterY,
                 float scaleX, float scaleY, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                 bool additive, int32_t patternIndex, int32_t drawMode);
  void DrawRect(const TRect& rect, int32_t dx, int32_t dy, float angle, float rotCenterX,
                float rotCenterY, float scaleX, float scaleY, uint8_t r, uint8_t g, uint8_t b,
                uint8_t a, bool mirrorY, bool mirrorX, int32_t patternIndex, int32_t drawMode);

 private:
  bool LoadPictureFromFile(const std::string& path);
  bool MakeTexture();

  TImageListCollection* collection_ = nullptr;
  oil::DecodedPicture texels_;
  platform::RenderDevice* textureDevice_ = nullptr;  // the device the texture lives on
};
