// Byte and bit reversal used by the file layer on big-endian hosts.
#pragma once
#include <cstdint>

uint16_t vrByteSwap16(uint16_t v);
uint32_t vrByteSwap32(uint32_t v);
uint64_t vrByteSwap64(uint64_t v);
uint8_t vrBitReverse8(uint8_t v);
// 1234 on a little-endian host, 4321 on a big-endian one.
int vrHostByteOrder();
