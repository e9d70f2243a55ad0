// ETC1 block codec: 8-byte blocks of 4 x 4 pixels, two sub-blocks split
// vertically or horizontally, differential (5-bit bases, 3-bit deltas) or
// individual (4-bit bases) colours, a modifier table per sub-block and 2-bit
// selectors.
#pragma once
#include <cstdint>

struct picImage;

enum { PIC_ETC1_LOW = 0, PIC_ETC1_MEDIUM = 1, PIC_ETC1_HIGH = 2 };

struct picEtc1PackParams {
  int quality;  // PIC_ETC1_LOW, _MEDIUM or _HIGH
};

// Builds the solid-colour lookup tables; called before every picture
// compression.
void picEtc1Init();
// Compresses 16 pixels (bytes R, G, B, A in rows) into 8 bytes; returns the
// block's summed squared error over R, G and B.
uint64_t picEtc1CompressBlock(uint8_t* out, const uint8_t* pixels, const picEtc1PackParams* params);
// Decodes 8 bytes into 16 pixels R, G, B, A in rows; alpha is 255 unless
// keepAlpha is set. Returns 0 when a differential colour leaves 0..31
// (decoded with the 5-bit wrap all ETC1 decoders share), else 1.
int picEtc1DecompressBlock(const uint8_t* block, uint8_t* pixels, int keepAlpha);
