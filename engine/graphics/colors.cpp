/*
 * Turns platform colours, system colour values included, into packed colours, and rounds doubles
 * for the engine.
 */
#include "engine/graphics/colors.h"

#include <cmath>

namespace {
// The desktop's default system colours (0x00BBGGRR), indexed by the low byte
// of a system colour value 0xFF0000xx.
constexpr uint32_t kSystemColors[] = {
    0xC8D0D4, 0x3A6EA5, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xD77800, 0xC8D0D4,
};
}  // namespace

uint32_t ResolvePlatformColor(int32_t c) {
  const uint32_t u = static_cast<uint32_t>(c);
  // A top byte of 0xFF marks a system colour. An index past the table's 31 entries gives 0.
  if ((u & 0xFF000000u) == 0xFF000000u) {
    const uint32_t index = u & 0xFF;
    return index < sizeof(kSystemColors) / sizeof(kSystemColors[0]) ? kSystemColors[index] : 0;
  }
  return u & 0xFFFFFF;
}

uint32_t ColorToARGB(int32_t c, uint8_t a) {
  const uint32_t bgr = ResolvePlatformColor(c);
  // Red and blue trade places: 0x0000FF with alpha 0x80 gives 0x80FF0000.
  return (uint32_t(a) << 24) | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

int32_t RoundToInt(double f) {
  // For example, 2.49996 shifts to 2.99996, which rounds at four decimals to 3.0, so the result is
  // 3.
  const double shifted = f >= 0 ? f + 0.5 : f - 0.5;
  return static_cast<int32_t>(std::trunc(std::nearbyint(shifted * 10000.0) / 10000.0));
}
