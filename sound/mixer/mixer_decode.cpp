// Decoding a span of a compressed sample for the mixing routines.
#include "sound/codec/adpcm.h"
#include "sound/mixer/mixer_internal.h"

void Mixer_DecodeSpan(const uint8_t* data, ULONG size, int64_t first, int count, int16_t* out) {
  // The nibble area holds (size + 20) / 2 bytes; samples past it read as 0.
  const int64_t available = static_cast<int64_t>(Adpcm_NibbleBytes(size)) * 2;
  int n = count;
  if (first >= available) n = 0;
  else if (first + n > available) n = static_cast<int>(available - first);
  if (n > 0) Adpcm_DecodeBlock(out, data, static_cast<uint32_t>(first), static_cast<uint32_t>(n), data + Adpcm_NibbleBytes(size));
  for (int i = n < 0 ? 0 : n; i < count; ++i) out[i] = 0;
}
