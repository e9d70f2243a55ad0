// Decoder of IT 2.14 packed sample data. Bits are taken least significant
// first from bytes read through a reader's Get while the block's byte count
// lasts, zeros once it is used up. A block covers 32,768 samples of 8-bit
// input or 16,384 of 16-bit input and starts with its byte count as a
// little-endian 16-bit word.
#pragma once
#include <cstdint>

#include <mikmod.h>

constexpr uint32_t kItBlockSamples8 = 0x8000;
constexpr uint32_t kItBlockSamples16 = 0x4000;

struct ItUnpackState {
  int bits;            // current width: 9 (8-bit) or 17 (16-bit) at a block's start
  uint32_t buffer;     // bits not yet taken from the last byte
  int bufferBits;
  int32_t last;        // running value (wraps at 8 or 16 bits)
  uint32_t bytesLeft;  // bytes of the block still to read
};

// Starts a block: width reset, bit buffer and last value cleared, the byte
// count read from the reader.
void ItUnpack_BeginBlock(ItUnpackState* state, bool sixteenBits, MREADER* reader);
// Decodes count samples into out as 16-bit values (8-bit input scaled by 256).
// Returns count, or 0 with the library's error code 14 (invalid IT-packed
// data) when the data asks for an impossible width.
int ItUnpack_Decode(ItUnpackState* state, bool sixteenBits, MREADER* reader, int16_t* out, int count);
