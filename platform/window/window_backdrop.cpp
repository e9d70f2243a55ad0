// The backdrop's stretch: one texel column per window column, worked out
// once, then one texel row per window row.
#include "platform/window/window_backdrop.h"

#include <cmath>
#include <vector>

namespace {
// The texel under the centre of pixel i of count, for the fractions
// from..to across a picture of size texels.
int TexelOf(int i, int count, float from, float to, int size) {
  const double at = from + (static_cast<double>(to) - from) * (i + 0.5) / count;
  const double texel = std::floor(at * size);
  if (!(texel >= 0)) return 0;  // NaN included
  return texel >= size ? size - 1 : static_cast<int>(texel);
}
}  // namespace

void win_ScaleBackdrop(const GLFWbackdrop& b, uint32_t* out, int width, int height) {
  win_ScaleBackdropRows(b, out, width, height, 0, height);
}

void win_ScaleBackdropRows(const GLFWbackdrop& b, uint32_t* out, int width, int height, int first, int rows) {
  if (!out || width < 1 || height < 1 || !b.pixels || b.width < 1 || b.height < 1) return;
  if (first < 0 || rows < 1 || first > height - rows) return;
  std::vector<int> columns(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<size_t>(x)] = TexelOf(x, width, b.s0, b.s1, b.width);
  for (int y = first; y < first + rows; ++y) {
    const unsigned int* row = b.pixels + static_cast<size_t>(TexelOf(y, height, b.t0, b.t1, b.height)) * b.width;
    uint32_t* to = out + static_cast<size_t>(y - first) * width;
    for (int x = 0; x < width; ++x) to[x] = row[columns[static_cast<size_t>(x)]];
  }
}
