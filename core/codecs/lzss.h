// LZSS decoder of the classic 4 KB-window scheme: flag bytes read from the
// least significant bit up, 1 = a literal byte, 0 = a two-byte match of 3 to
// 18 bytes from the ring (12-bit position, 4-bit length - 3). The ring starts
// filled with spaces, written from 0xFEE.
#pragma once
#include <cstdint>

enum { VR_LZSS_RING = 4096, VR_LZSS_RING_START = 0xFEE };

// Decodes packedLength bytes of packed into output, writing at most capacity
// bytes; a stream that would write more is cut there. A match whose second
// byte is missing ends the stream. Returns the number of bytes written.
uint32_t vrLzssDecode(const void* packed, int32_t packedLength, void* output, uint32_t capacity);
