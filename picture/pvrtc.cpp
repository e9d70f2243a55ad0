// PVRTC decoding (2 and 4 bits per pixel) to 32-bit pixels. Each pixel
// blends two colours, bilinearly interpolated from the four blocks around
// it, by the modulation value of its block.
#include <cstring>

#include "core/util/little_endian.h"
#include "picture/codecs.h"
#include "picture/picture.h"

namespace {

struct Colour {
  int r, g, b, a;  // 5-bit colour channels, 4-bit alpha
};

// The colour in the low half of the colour word (blue of 4 bits when
// opaque, 3 bits when translucent; bit 0 is the mode flag).
Colour LowColour(uint32_t word) {
  const uint32_t v = word & 0xFFFF;
  if (v & 0x8000)
    return {int((v >> 10) & 31), int((v >> 5) & 31), int((v & 0x1E) | ((v & 0x1E) >> 4)), 15};
  return {int(((v & 0xF00) >> 7) | ((v & 0xF00) >> 11)), int(((v & 0xF0) >> 3) | ((v & 0xF0) >> 7)),
          int(((v & 0xE) << 1) | ((v & 0xE) >> 2)), int((v & 0x7000) >> 11)};
}

// The colour in the high half (blue of 5 bits opaque, 4 bits translucent).
Colour HighColour(uint32_t word) {
  const uint32_t v = word >> 16;
  if (v & 0x8000) return {int((v >> 10) & 31), int((v >> 5) & 31), int(v & 31), 15};
  return {int(((v & 0xF00) >> 7) | ((v & 0xF00) >> 11)), int(((v & 0xF0) >> 3) | ((v & 0xF0) >> 7)),
          int(((v & 0xF) << 1) | ((v & 0xF) >> 3)), int((v & 0x7000) >> 11)};
}

// Block index of block (x, y): bits of x and y interleaved (x in the even
// bits) up to the smaller count, the larger coordinate's rest above them.
uint32_t Twiddle(uint32_t xBlocks, uint32_t yBlocks, uint32_t x, uint32_t y) {
  const uint32_t minimum = xBlocks < yBlocks ? xBlocks : yBlocks;
  uint32_t rest = xBlocks < yBlocks ? y : x;
  uint32_t out = 0, shift = 0;
  for (uint32_t bit = 1; bit < minimum; bit <<= 1, ++shift) {
    if (x & bit) out |= 1u << (2 * shift);
    if (y & bit) out |= 1u << (2 * shift + 1);
  }
  return out | ((rest >> shift) << (2 * shift));
}

bool PowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// The 2 x 2 block window: modulation codes and mode flags per pixel.
struct Window {
  int code[8][16];  // [row][column], up to 16 columns x 8 rows
  int mode[8][16];
  Colour low[4], high[4];  // P, Q, R, S
};

void Unpack(const uint8_t* block, bool twoBit, int ox, int oy, Window* w, int which) {
  uint32_t bits = vrLoad32LE(block);
  const uint32_t colour = vrLoad32LE(block + 4);
  const int flag = int(colour & 1);
  w->low[which] = LowColour(colour);
  w->high[which] = HighColour(colour);
  const int cols = twoBit ? 8 : 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < cols; ++x) {
      w->mode[oy + y][ox + x] = flag;
      int& c = w->code[oy + y][ox + x];
      if (!twoBit) {
        c = int(bits & 3), bits >>= 2;
      } else if (!flag) {
        c = (bits & 1) ? 3 : 0, bits >>= 1;
      } else if (((x ^ y) & 1) == 0) {  // stored; the others are interpolated
        c = int(bits & 3), bits >>= 2;
      } else {
        c = 0;
      }
    }
}

const int kStandard[4] = {0, 3, 5, 8};
const int kPunchThrough[4] = {0, 4, 4, 8};

}  // namespace

int picDecompressPvrtc(const uint8_t* data, int twoBitMode, int width, int height, uint8_t* out) {
  if (!data || !out || width < 1 || height < 1) return 0;
  const bool twoBit = twoBitMode != 0;
  const int W = twoBit ? 8 : 4;
  const uint32_t xBlocks = uint32_t(width / W < 2 ? 2 : width / W);
  const uint32_t yBlocks = uint32_t(height / 4 < 2 ? 2 : height / 4);
  if (!PowerOfTwo(xBlocks) || !PowerOfTwo(yBlocks)) return 0;  // the wrap needs masks
  Window w;
  uint32_t current[4] = {~0u, ~0u, ~0u, ~0u};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Blocks around the pixel: from the centre of block (bx, by) to the
      // centre of (bx + 1, by + 1), wrapping at the edges.
      const uint32_t bx = (uint32_t(x) + xBlocks * W - W / 2) / W & (xBlocks - 1);
      const uint32_t by = (uint32_t(y) + yBlocks * 4 - 2) / 4 & (yBlocks - 1);
      const uint32_t bx1 = (bx + 1) & (xBlocks - 1), by1 = (by + 1) & (yBlocks - 1);
      const uint32_t blocks[4] = {Twiddle(xBlocks, yBlocks, bx, by), Twiddle(xBlocks, yBlocks, bx1, by),
                                  Twiddle(xBlocks, yBlocks, bx, by1), Twiddle(xBlocks, yBlocks, bx1, by1)};
      if (std::memcmp(blocks, current, sizeof blocks) != 0) {
        std::memcpy(current, blocks, sizeof blocks);
        for (int k = 0; k < 4; ++k) Unpack(data + size_t(blocks[k]) * 8, twoBit, (k & 1) * W, (k >> 1) * 4, &w, k);
      }
      const int u = ((x & (W - 1)) | ((~x & (W / 2)) << 1)) - W / 2;
      const int v = ((y & 3) | ((~y & 2) << 1)) - 2;
      int low[4], high[4];
      const Colour* sets[2] = {w.low, w.high};
      for (int s = 0; s < 2; ++s) {
        const Colour* c = sets[s];
        const int p[4] = {c[0].r, c[0].g, c[0].b, c[0].a}, q[4] = {c[1].r, c[1].g, c[1].b, c[1].a};
        const int r[4] = {c[2].r, c[2].g, c[2].b, c[2].a}, t[4] = {c[3].r, c[3].g, c[3].b, c[3].a};
        int* dst = s ? high : low;
        for (int ch = 0; ch < 4; ++ch) {
          const int top = p[ch] * W + (q[ch] - p[ch]) * u;
          const int bottom = r[ch] * W + (t[ch] - r[ch]) * u;
          int value = top * 4 + (bottom - top) * v;
          if (twoBit) value >>= ch == 3 ? 1 : 2;
          else if (ch != 3) value >>= 1;
          dst[ch] = ch == 3 ? value + (value >> 4) : value + (value >> 5);
        }
      }
      // The pixel's modulation in the window.
      const int wx = u + W / 2, wy = v + 2;
      const int code = w.code[wy][wx], flag = w.mode[wy][wx];
      int mod;
      bool transparent = false;
      if (!flag) {
        mod = kStandard[code];
      } else if (!twoBit) {
        mod = kPunchThrough[code];
        transparent = code == 2;
      } else if (((wx ^ wy) & 1) == 0) {
        mod = kStandard[code];
      } else {
        const int s = kStandard[w.code[wy - 1][wx]] + kStandard[w.code[wy + 1][wx]] + kStandard[w.code[wy][wx - 1]] +
                      kStandard[w.code[wy][wx + 1]];
        mod = (s + 2) / 4;
      }
      int result[4];
      for (int ch = 0; ch < 4; ++ch) result[ch] = (low[ch] * 8 + (high[ch] - low[ch]) * mod) >> 3;
      if (transparent) result[3] = 0;
      uint8_t* o = out + (size_t(y) * width + x) * 4;
      o[0] = uint8_t(result[2]), o[1] = uint8_t(result[1]), o[2] = uint8_t(result[0]), o[3] = uint8_t(result[3]);
    }
  return 1;
}

int picDecodePvrtc(const picImage* r, uint32_t* out) {
  if (!r || !out || !r->pixels || (r->format != PIC_FMT_PVRTC2 && r->format != PIC_FMT_PVRTC4)) return 0;
  const bool twoBit = r->format == PIC_FMT_PVRTC2;
  const uint64_t across = uint64_t(r->width / (twoBit ? 8 : 4)), down = uint64_t(r->height / 4);
  const uint64_t bytes = (across < 2 ? 2 : across) * (down < 2 ? 2 : down) * 8;
  if (bytes > picWorkSize()) return 0;
  return picDecompressPvrtc(r->pixels, twoBit ? 1 : 0, r->width, r->height, reinterpret_cast<uint8_t*>(out));
}
