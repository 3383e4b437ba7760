#pragma once
// Packed colours (0xAARRGGBB) and the engine's rounding helper.
#include <cstdint>

constexpr uint32_t MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// A platform colour value 0x00BBGGRR becomes opaque 0xFFRRGGBB; larger values
// (as unsigned) pass unchanged, so -1 is opaque white.
constexpr uint32_t ColorToD3D(int32_t c) {
  const uint32_t u = static_cast<uint32_t>(c);
  if (u > 0xFFFFFF) return u;
  return 0xFF000000u | ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

// Resolves a platform colour (system colour names included) and returns
// 0xAARRGGBB with the given alpha.
uint32_t ColorToARGB(int32_t c, uint8_t a);
// A platform colour (0x00BBGGRR, or a system colour 0xFF0000xx) as 0x00BBGGRR.
uint32_t ResolvePlatformColor(int32_t c);

constexpr uint32_t BlackColor() { return 0xFF000000u; }

// Halves round away from zero; a value within 0.00005 below a half already
// rounds up.
int32_t RoundToInt(double f);
