/*
 * Builds image list items in memory for the sprite tests. MakeTestImage allocates an item and
 * passes it to FillTestImage, which names it, gives it a picture and sets the image and tile sizes
 * that pattern lookups read, so no texture or device is needed.
 */
#include "tests/sprite/test_images.h"

std::unique_ptr<TImageListItem> MakeTestImage(const std::string& name, int32_t width,
                                              int32_t height, int32_t tileWidth,
                                              int32_t tileHeight, std::vector<uint32_t> pixels) {
  auto item = std::make_unique<TImageListItem>();
  FillTestImage(item.get(), name, width, height, tileWidth, tileHeight, std::move(pixels));
  return item;
}

void FillTestImage(TImageListItem* item, const std::string& name, int32_t width, int32_t height,
                   int32_t tileWidth, int32_t tileHeight, std::vector<uint32_t> pixels) {
  item->Name = name;
  // An empty pixel vector is filled with width × height texels of 0xFFFFFFFF; the product is taken
  // in size_t, not int32_t.
  if (pixels.empty()) pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
  item->PictureClass = "TPNGObject";
  item->SetPicture({width, height, std::move(pixels)});
  // What a texture would leave behind, so that patterns work without a device.
  item->ImageWidth = width;
  item->ImageHeight = height;
  item->SetTileWidth(tileWidth);
  item->SetTileHeight(tileHeight);
}
