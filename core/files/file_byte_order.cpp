/*
 * Reverses the bytes of 16, 32 and 64-bit values and the bits of a byte, and detects the host's
 * byte order.
 */
#include "core/files/file_byte_order.h"

#include <cstring>

uint16_t vrByteSwap16(uint16_t v) { return static_cast<uint16_t>(v << 8 | v >> 8); }

uint32_t vrByteSwap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint64_t vrByteSwap64(uint64_t v) {
  // Each half is reversed and the halves trade places: 0x0102030405060708 becomes
  // 0x0807060504030201.
  return static_cast<uint64_t>(vrByteSwap32(static_cast<uint32_t>(v))) << 32 | vrByteSwap32(static_cast<uint32_t>(v >> 32));
}

uint8_t vrBitReverse8(uint8_t v) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r << 1 | ((v >> i) & 1));
  return r;
}

int vrHostByteOrder() {
  const uint16_t probe = 0x0102;
  uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 0x02 ? 1234 : 4321;
}
