#include "core/codecs/lzss.h"

#include <cstring>

namespace {
uint8_t g_Ring[VR_LZSS_RING];
}

uint32_t vrLzssDecode(const void* packed, int32_t packedLength, void* output, uint32_t capacity) {
  if (!packed || !output || packedLength < 1) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(packed);
  uint8_t* out = static_cast<uint8_t*>(output);
  const uint32_t length = static_cast<uint32_t>(packedLength);
  std::memset(g_Ring, ' ', VR_LZSS_RING_START);
  // The tail of the ring is zeroed too, so an early match reaching it reads
  // the same bytes whatever was decoded before.
  std::memset(g_Ring + VR_LZSS_RING_START, 0, VR_LZSS_RING - VR_LZSS_RING_START);
  uint32_t r = VR_LZSS_RING_START;
  uint32_t pos = 0, written = 0, flags = 0;
  while (pos < length && written < capacity) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      flags = in[pos++] | 0xFF00u;  // the high byte counts the eight flags
      if (pos >= length) break;
    }
    if (flags & 1) {
      const uint8_t c = in[pos++];
      out[written++] = c;
      g_Ring[r] = c;
      r = (r + 1) & 0xFFF;
      continue;
    }
    if (length - pos < 2) break;
    const uint32_t b0 = in[pos], b1 = in[pos + 1];
    pos += 2;
    const uint32_t at = b0 | ((b1 & 0xF0) << 4);
    const uint32_t n = (b1 & 0x0F) + 3;
    for (uint32_t k = 0; k < n && written < capacity; ++k) {
      const uint8_t c = g_Ring[(at + k) & 0xFFF];
      out[written++] = c;
      g_Ring[r] = c;
      r = (r + 1) & 0xFFF;
    }
  }
  return written;
}
