/*
 * Computes a 32-bit and a 16-bit CRC, both a byte at a time through 256-entry tables indexed by
 * the top byte of the running value combined with the next input byte. The 16-bit table is built
 * by the compiler, the 32-bit one at run time, by an explicit call or on first use.
 */
#include "core/codecs/crc.h"

namespace {
uint32_t g_Crc32Table[256];
bool g_Crc32Ready = false;

// CRC-16/XMODEM (polynomial 0x1021, MSB first) as constant data.
struct Crc16Table {
  uint16_t v[256];
  constexpr Crc16Table() : v() {
    for (int i = 0; i < 256; ++i) {
      uint16_t c = static_cast<uint16_t>(i << 8);
      // Eight shifts per entry: for i = 1 the set bit reaches the top after seven, and the eighth
      // drops it and leaves 0x1021.
      for (int k = 0; k < 8; ++k)
        c = static_cast<uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : (c << 1));
      v[i] = c;
    }
  }
};
constexpr Crc16Table kCrc16;
static_assert(kCrc16.v[1] == 0x1021 && kCrc16.v[2] == 0x2042 && kCrc16.v[3] == 0x3063, "crc16 table");
}  // namespace

void vrCrc32InitTable() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 24;
    for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
    g_Crc32Table[i] = c;
  }
  g_Crc32Ready = true;
}

void vrCrc32Init() { vrCrc32InitTable(); }

uint32_t vrCrc32Update(uint32_t crc, const void* data, size_t length) {
  // The table is built on first use too, so callers that run before the
  // archive layer's start-up still get the right value.
  if (!g_Crc32Ready) vrCrc32InitTable();
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ g_Crc32Table[(crc >> 24) ^ p[i]];
  return crc;
}

// The result can be passed as initial for the next piece, so data may be summed in parts; a length
// of 0 returns initial unchanged.
uint32_t vrCrc32(uint32_t initial, const void* data, size_t length) {
  return vrCrc32Update(initial, data, length);
}

uint16_t vrChecksum16(size_t count, const void* data) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // Starting from 0, leading zero bytes leave the sum at 0.
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i)
    crc = static_cast<uint16_t>((crc << 8) ^ kCrc16.v[((crc >> 8) ^ p[i]) & 0xFF]);
  return crc;
}

uint16_t vrCrc16Words(size_t count, const uint16_t* words) {
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    // The low byte goes first whatever the host's byte order: 0x3412 feeds 0x12, then 0x34. The
    // count is in words, not bytes.
    const uint8_t bytes[2] = {static_cast<uint8_t>(words[i] & 0xFF), static_cast<uint8_t>(words[i] >> 8)};
    for (uint8_t b : bytes) crc = static_cast<uint16_t>((crc << 8) ^ kCrc16.v[((crc >> 8) ^ b) & 0xFF]);
  }
  return crc;
}
