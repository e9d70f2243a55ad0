// The size at which a one-line text shows whole in its room. Header-only.
#pragma once
#include <cstdint>

// The scale for a text width units wide (in its font's units): largest
// when the text fits room at it, else the one at which it fills room. An
// empty width keeps largest.
inline float menus_FitScale(int32_t width, float room, float largest) {
  if (width <= 0 || width * largest <= room) return largest;
  return room / static_cast<float>(width);
}
