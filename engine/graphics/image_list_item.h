#pragma once
// TImageListItem: one named picture of the image list, cut into equal tiles
// (patterns), with its texture and the quad draws the game makes of it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/archive_reader.h"
#include "engine/graphics/decoded_picture.h"
#include "engine/graphics/solid_mask.h"
#include "engine/graphics/trect.h"
#include "engine/platform/render_device.h"

class TImageListCollection;
class TTideScreen;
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
  // The picture: a bitmap or PNG file kept as its bytes (decoded again when
  // its texels are needed), or pixels held in memory (pictures made in code).
  bool PictureEmpty() const { return pictureWidth_ <= 0 && ForeignPicture.empty(); }
  int32_t PictureWidth() const { return pictureWidth_; }
  int32_t PictureHeight() const { return pictureHeight_; }
  // A picture in memory; its solid texels follow the colour key in force now.
  void SetPicture(oil::DecodedPicture picture);
  int32_t PatternCount() const { return PatternRows * PatternColumns; }
  // Takes an item as the archive stores it, through the tile setters: the
  // picture as its file, and the solid texels the reader found in it.
  void AssignFromArchive(oil::ArchiveItem&& item, TSolidMask solid);
  // Copies another item's data (no texture).
  void AssignFrom(const TImageListItem& source);

  // 0 means the whole picture.
  void SetTileWidth(int32_t value);
  void SetTileHeight(int32_t value);

  // Makes the texture (its size, coordinates and handle). The texels of a
  // picture kept as a file are written when the texture is first drawn.
  void CreateTexture();
  void ReleaseTexture(bool freeTexture);
  // The texture to draw with: its texels are written first if they are not yet.
  platform::TextureHandle TextureToDraw();
  bool TexelsPending() const { return texelsPending_; }

  // The texels the pixel-exact collision test reads: solid or not, as the
  // texture has (or will have) them once the colour key is applied. The mask
  // is picture-sized; texels past it (the texture's padding) are empty.
  const TSolidMask& CollisionMask() const { return solid_; }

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
  // pictureStays: the picture is kept after this (no Filepath).
  bool MakeTexture(bool pictureStays);
  TColorKey CurrentKey() const;
  bool DecodePictureNow(oil::DecodedPicture* out) const;
  bool WriteTexels();
  void DropPicture();
  // Whether the texture lives on the screen's device of now.
  bool TextureOnDeviceOf(const TTideScreen* screen) const;

  TImageListCollection* collection_ = nullptr;
  oil::PictureFile pictureFile_;       // the picture's file (bitmap or PNG) in the archive, or empty
  oil::DecodedPicture pixels_;         // a picture held in memory, or empty
  int32_t pictureWidth_ = 0, pictureHeight_ = 0;
  TSolidMask solid_;
  TColorKey solidKey_;                 // the key solid_ was made with
  TColorKey textureKey_;               // the key the texture is made with
  bool texelsPending_ = false;         // the texture exists, its texels are not written yet
  platform::RenderDevice* textureDevice_ = nullptr;  // the device the texture lives on
  uint64_t textureDeviceSerial_ = 0;                 // and that device's serial
};
