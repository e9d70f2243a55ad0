// The software drawing routines over client-memory pixel buffers.
#include "render/software/software_draw.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
// Draws into plain memory: 32-bit fills, rectangles, lines and circles, and 8-bit plots and volume
// fills. The 32-bit shapes combine pixels through one raster-operation helper, and the outline and
// the disc share one stepping routine that hands them offsets for an eighth of the circle to
// mirror. Nothing is kept between calls. The 32-bit routines check for a null buffer but not for
// coordinates outside it, while the two 8-bit ones test every coordinate before they write.
inline void Apply(uint32_t* p, uint32_t value, int op) {
  switch (op) {
    case VR_ROP_SET: *p = value; break;
    case VR_ROP_AND: *p &= value; break;
    case VR_ROP_OR: *p |= value; break;
    case VR_ROP_XOR: *p ^= value; break;
    default: break;
  }
}

// The circle stepping shared by the outline and the disc: i counts up from 0,
// j starts at r - 1 and follows r x sin(acos(i / r)), truncated.
template <typename Visit>
void StepCircle(int r, Visit visit) {
  // Also keeps the division below away from zero. With r = 4 the visited pairs are (0,3), (1,3)
  // and (2,3); the next j is 2, below i = 3, and the loop ends. With r = 1 only (0,0) is visited.
  if (r <= 0) return;
  const float step = 1.0f / static_cast<float>(r);
  int i = 0, j = r - 1;
  float a = 0.0f;
  while (i <= j) {
    visit(i, j);
    ++i;
    a += step;
    // acos gives NaN above 1, so the running sum is clamped before it is used.
    j = static_cast<int>(static_cast<float>(r) * std::sin(std::acos(a > 1.0f ? 1.0f : a)));
  }
}
}  // namespace

void vrFillBuffer(uint32_t value, uint32_t* buffer, int width, int height, int op) {
  // Sizes below 1 have to be refused before the casts, since a negative int would turn into a huge
  // size_t.
  if (!buffer || width < 1 || height < 1) return;
  const size_t n = size_t(width) * size_t(height);
  for (size_t i = 0; i < n; ++i) Apply(buffer + i, value, op);
}

void vrFillRect(int x0, int y0, int x1, int y1, uint32_t value, uint32_t* buffer, int pitch, int, int op) {
  if (!buffer) return;
  // Sorting the corners lets the loops count upwards only. Corners (2,1) and (0,1) become x 0 to 2
  // on row 1, three pixels.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Apply(buffer + ptrdiff_t(y) * pitch + x, value, op);
}

void vrDrawLine(int x0, int y0, int x1, int y1, uint32_t value, uint32_t* buffer, int pitch, int, int op) {
  if (!buffer) return;
  int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  int sx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0;
  int sy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
  int x = x0, y = y0;
  buffer[ptrdiff_t(y) * pitch + x] = value;
  if (dx >= dy) {
    // Starting at half the long side centres the steps. From (0,0) to (4,2) the error starts at 2
    // and the pixels after the first are (1,1), (2,1), (3,2) and (4,2). When both ends are equal
    // the loop does not run and one pixel is drawn.
    int error = dx / 2;
    for (int k = 0; k < dx; ++k) {
      x += sx;
      error += dy;
      // One test is enough because dy is at most dx here, so y moves at most one row for each x
      // step.
      if (error >= dx) {
        error -= dx;
        y += sy;
      }
      Apply(buffer + ptrdiff_t(y) * pitch + x, value, op);
    }
  } else {
    int error = dy / 2;
    for (int k = 0; k < dy; ++k) {
      y += sy;
      error += dx;
      if (error >= dy) {
        error -= dy;
        x += sx;
      }
      Apply(buffer + ptrdiff_t(y) * pitch + x, value, op);
    }
  }
}

void vrDrawCircle(int cx, int cy, int r, uint32_t value, uint32_t* buffer, int pitchX, int pitchY, int op) {
  if (!buffer) return;
  // Both pitches serve as row strides: pitchY for the centre and the rows at distance j, pitchX
  // for the rows at distance i. An ordinary buffer therefore needs the same value in both.
  uint32_t* centre = buffer + ptrdiff_t(cy) * pitchY + cx;
  StepCircle(r, [&](int i, int j) {
    // (cx +- j, cy +- i) through the horizontal pitch, (cx +- i, cy +- j)
    // through the vertical one.
    const ptrdiff_t ix = ptrdiff_t(i) * pitchX, jy = ptrdiff_t(j) * pitchY;
    Apply(centre + j + ix, value, op);
    Apply(centre - j + ix, value, op);
    Apply(centre + j - ix, value, op);
    Apply(centre - j - ix, value, op);
    Apply(centre + i + jy, value, op);
    Apply(centre - i + jy, value, op);
    Apply(centre + i - jy, value, op);
    Apply(centre - i - jy, value, op);
  });
}

void vrDrawCircleFilled(int cx, int cy, int r, uint32_t value, uint32_t* buffer, int pitch, int, int op) {
  if (!buffer) return;
  uint32_t* centre = buffer + ptrdiff_t(cy) * pitch + cx;
  StepCircle(r, [&](int i, int j) {
    // Each pair fills from the rim in to the diagonal, k from j down to i, along rows and columns
    // at distance i. The swapped writes cover the other side of the diagonal, so the eight wedges
    // close into a disc.
    for (int k = j; k >= i; --k) {
      Apply(centre + k + ptrdiff_t(i) * pitch, value, op);
      Apply(centre - k + ptrdiff_t(i) * pitch, value, op);
      Apply(centre + k - ptrdiff_t(i) * pitch, value, op);
      Apply(centre - k - ptrdiff_t(i) * pitch, value, op);
      Apply(centre + i + ptrdiff_t(k) * pitch, value, op);
      Apply(centre - i + ptrdiff_t(k) * pitch, value, op);
      Apply(centre + i - ptrdiff_t(k) * pitch, value, op);
      Apply(centre - i - ptrdiff_t(k) * pitch, value, op);
    }
  });
}

void vrPlotClipped(uint32_t value, int x, int y, int, uint8_t* buffer, int width, int height, int bits) {
  // The width is also the row stride, so a buffer with padded rows does not fit this routine.
  if (bits != 8 || !buffer || x < 0 || y < 0 || x >= width || y >= height) return;
  buffer[size_t(y) * size_t(width) + size_t(x)] = static_cast<uint8_t>(value);
}

long vrFloodFill3D(uint32_t value, int x, int y, int z, uint8_t* volume, int width, int height, int depth,
                   int bits) {
  // Only the low byte counts, so 256 is refused like 0. Zero marks an empty voxel, and filling
  // with it would leave no trace of the fill.
  if (bits != 8 || !volume || static_cast<uint8_t>(value) == 0 || width < 1 || height < 1 || depth < 1) return 0;
  if (x < 0 || y < 0 || z < 0 || x >= width || y >= height || z >= depth) return 0;
  const size_t plane = size_t(width) * size_t(height);
  auto index = [&](int px, int py, int pz) { return size_t(pz) * plane + size_t(py) * size_t(width) + size_t(px); };
  const size_t seed = index(x, y, z);
  long written = 0;
  struct Step {
    int x, y, z;
  };
  std::vector<Step> work;
  // Voxels this fill wrote stay passable for the later octants, so that each
  // octant reaches its whole corner of the volume; `seen` keeps one octant
  // from walking a voxel twice.
  std::vector<bool> filled(plane * size_t(depth), false), seen;
  for (int octant = 0; octant < 8; ++octant) {
    // The three octant bits choose the signs: octant 5 walks -x, +y, -z. An octant does not turn
    // back along an axis, so a pocket that can be reached only by doubling back stays empty.
    const int dx = (octant & 1) ? -1 : 1, dy = (octant & 2) ? -1 : 1, dz = (octant & 4) ? -1 : 1;
    seen.assign(filled.size(), false);
    work.clear();
    work.push_back({x, y, z});
    while (!work.empty()) {
      Step s = work.back();
      work.pop_back();
      // Neighbours are pushed unchecked, so this test must stay ahead of the index calculation.
      if (s.x < 0 || s.y < 0 || s.z < 0 || s.x >= width || s.y >= height || s.z >= depth) continue;
      const size_t at = index(s.x, s.y, s.z);
      // The seed passes even when its voxel is non-zero, which lets a fill start on an occupied
      // voxel.
      if (seen[at] || (volume[at] != 0 && at != seed && !filled[at])) continue;
      seen[at] = true;
      // Octants overlap on the planes through the seed; counting only first visits makes an empty
      // 3 x 3 x 3 volume filled from its centre return 27.
      if (!filled[at]) {
        filled[at] = true;
        ++written;
      }
      volume[at] = static_cast<uint8_t>(value);
      // Pushed in reverse so the x step is taken first.
      work.push_back({s.x, s.y, s.z + dz});
      work.push_back({s.x, s.y + dy, s.z});
      work.push_back({s.x + dx, s.y, s.z});
    }
  }
  return written;
}
