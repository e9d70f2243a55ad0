// Sample flags of this sound system: the library's own (SF_16BITS, SF_SIGNED,
// SF_LOOP...) plus the two it adds for samples held as IMA ADPCM blocks. The
// format part of the flags is the low seven bits, one more than the library's,
// so that SF_ADPCM travels with a sample through the reader.
#pragma once
#include <cstdint>

constexpr uint16_t SF_ADPCM = 0x0040;         // data held as IMA ADPCM blocks
constexpr uint16_t SF_ADPCM_STORED = 0x4000;  // the file already holds the blocks
constexpr uint16_t kSampleFormatMask = 0x007F;
