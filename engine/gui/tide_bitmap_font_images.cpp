// Image-list mode of the bitmap font: the glyphs are the tiles of a picture.
#include <algorithm>

#include "engine/graphics/image_list.h"
#include "engine/gui/tide_bitmap_font.h"

void TTideBitmapFont::SetTideImageList(TTideImageList* list) {
  if (list == imageList_) return;
  imageList_ = list;
  if (imageList_) SetTideImageIndex(imageIndex_);
}

TImageListItem* TTideBitmapFont::GlyphImage() const {
  if (!imageList_ || imageIndex_ < 0 || imageIndex_ >= imageList_->ImageList().Count()) return nullptr;
  return imageList_->ImageList().Items(imageIndex_);
}

void TTideBitmapFont::SetTideImageIndex(int32_t index) {
  if (index < 0) return;
  imageIndex_ = index;
  TImageListItem* item = GlyphImage();
  if (!item) return;
  ownTexture_ = false;
  fontName_ = item->Name;
  textureScale_ = 1.0f;
  ReleaseOwnTexture();
  cellWidth_ = item->TileWidth;
  cellHeight_ = item->TileHeight;
  // Cells are numbered row by row; a picture narrower or lower than one cell
  // gives every glyph the cell at the top-left.
  const int32_t columns = cellWidth_ > 0 ? item->ImageWidth / cellWidth_ : 0;
  const int32_t rows = cellHeight_ > 0 ? item->ImageHeight / cellHeight_ : 0;
  const float textureWidth = static_cast<float>(std::max(item->TextureWidth, 1));
  const float textureHeight = static_cast<float>(std::max(item->TextureHeight, 1));
  for (int32_t g = 0; g < 256; ++g) {
    glyphSizes_[g] = {cellWidth_, cellHeight_};
    glyphInks_[g] = {0.0f, 0.0f, float(cellWidth_), float(cellHeight_)};
    const int32_t cell = std::min(g, columns * rows);
    const int32_t x = columns > 0 ? cellWidth_ * (cell % columns) : 0;
    const int32_t y = columns > 0 ? cellHeight_ * (cell / columns) : 0;
    glyphRects_[g] = {x / textureWidth, y / textureHeight, (x + cellWidth_) / textureWidth,
                      (y + cellHeight_) / textureHeight};
  }
}

platform::TextureHandle TTideBitmapFont::GlyphTexture() const {
  if (ownTexture_) return texture_;
  // The picture's texels are written when it is first drawn, by either.
  TImageListItem* item = GlyphImage();
  return item ? item->TextureToDraw() : platform::kNoTexture;
}
