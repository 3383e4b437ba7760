#pragma once
// Image list items made in memory for the sprite tests: a picture of the given
// size (all texels solid unless given) cut into tiles.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image_list.h"

std::unique_ptr<TImageListItem> MakeTestImage(const std::string& name, int32_t width,
                                              int32_t height, int32_t tileWidth,
                                              int32_t tileHeight,
                                              std::vector<uint32_t> pixels = {});
// The same for an item of an image list's collection.
void FillTestImage(TImageListItem* item, const std::string& name, int32_t width, int32_t height,
                   int32_t tileWidth, int32_t tileHeight, std::vector<uint32_t> pixels = {});
