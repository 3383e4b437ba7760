#pragma once
// The review sheet: every picture with its name, size and tile grid.
#include <cstdint>
#include <vector>

namespace artgen {

// PNG bytes of the sheet.
std::vector<uint8_t> DrawContactSheet();

}  // namespace artgen
