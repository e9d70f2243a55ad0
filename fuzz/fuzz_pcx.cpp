// The PCX reader on arbitrary bytes: refusal or a picture inside the work
// buffer, never an access outside the input or the buffers.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "picture/pic_formats.h"
#include "picture/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small buffers so that size checks are reached; set up once.
  static std::vector<uint8_t> block = [] {
    picSettings s{96, 96, 4, 0, nullptr};
    picGetBufferSize(&s);
    std::vector<uint8_t> b(s.bufferSize);
    s.memory = b.data();
    picInit(&s);
    return b;
  }();
  if (size > 0xFFFFFF) return 0;
  picImage r{};
  picMemorySource src;
  picInput in = picInputFromMemory(&src, data, uint32_t(size));
  if (picReadPcx(&in, &r, uint32_t(size), 0)) {
    if (r.pixels != picWorkBuffer() || !picFits(r.width, r.height, 1, r.bytesPerPixel)) __builtin_trap();
    picConvert(&r, 6);
  }
  return 0;
}
