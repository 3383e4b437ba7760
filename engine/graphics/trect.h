#pragma once
// A rectangle in screen pixels: Left and Top inside, Right and Bottom just past.
#include <cstdint>

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
