// Base64 decoding of arbitrary text into a small destination.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/codecs/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // One byte gives 0 to 255, so the 256-byte buffer holds any capacity asked for.
  const uint32_t capacity = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  uint8_t out[256];
  uint32_t n = vrBase64Decode(out, text.c_str(), capacity);
  if (n > capacity) __builtin_trap();
  char again[400];
  // At most 255 bytes come back, which encode to 340 characters and fit in the 400.
  if (n <= 256 && vrBase64EncodedLength(n) < sizeof again) vrBase64Encode(again, out, n);
  return 0;
}
