#pragma once
// PNG files of finished pictures: 8-bit RGBA, no time stamp, same bytes on every run.
#include <cstdint>
#include <vector>

#include "tools/artgen/picture.h"

namespace artgen {

std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace artgen
