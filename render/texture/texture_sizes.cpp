// Power-of-two size rules of the texture upload.
#include "render/render_internal.h"
#include "render/texture/texture.h"

namespace {
const int kLargest = 8192;

// The nearer power of two of lo..8192: down when less than half way up.
int Round(int n, int smallest) {
  if (n > kLargest) return kLargest;
  if (n <= smallest) return smallest;
  int lo = smallest;
  while (lo * 2 < n) lo *= 2;
  return n - lo < lo / 2 ? lo : lo * 2;
}

int Cap(int n, uint32_t limit) { return limit && uint32_t(n) > limit ? int(limit) : n; }
}  // namespace

int vadurov_TextureSizeRound(int n) { return Round(n, 32); }

int vadurov_TextureDepthRound(int n) { return Round(n, 1); }

int vadurov_TextureSizeFloor(int n) {
  if (n > kLargest) return kLargest;
  if (n < 64) return 1;
  int size = 64;
  while (size * 2 <= n) size *= 2;
  return size;
}

uint32_t vadurov_TextureBytes(uint32_t bits, uint32_t width, uint32_t height, uint32_t depth) {
  const uint64_t pixels = uint64_t(width) * height * depth;
  uint64_t bytes = bits == 2 ? pixels / 4 : bits == 4 ? pixels / 2 : bits == 8 ? pixels : pixels * 4;
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(bytes);
}

// Capped by the capability maxima (used by the upload).
int vadurov_CapWidth(int n) { return Cap(n, g_vadurov.caps.maxTextureWidth); }
int vadurov_CapHeight(int n) { return Cap(n, g_vadurov.caps.maxTextureHeight); }
int vadurov_CapDepth(int n) { return Cap(n, g_vadurov.caps.max3DDepth); }
