// One run of a picture reader on arbitrary bytes: refusal or a picture inside
// the work buffer, never an access outside the input or the buffers. Shared by
// the per-format targets, which differ only in the reader they hand in.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "picture/pic_formats.h"
#include "picture/picture.h"

// Small picture buffers, side x side pixels, so that size checks are reached.
// Set up by the first call; each target is its own program and always asks
// for the same side.
inline void fuzzPictureBuffers(uint32_t side) {
  static std::vector<uint8_t> block = [side] {
    picSettings s{side, side, 4, 0, nullptr};
    picGetBufferSize(&s);
    std::vector<uint8_t> b(s.bufferSize);
    s.memory = b.data();
    picInit(&s);
    return b;
  }();
}

inline int fuzzPictureReader(picReader read, const uint8_t* data, size_t size) {
  fuzzPictureBuffers(96);
  if (size > 0xFFFFFF) return 0;
  picImage r{};
  picMemorySource src;
  picInput in = picInputFromMemory(&src, data, uint32_t(size));
  if (read(&in, &r, uint32_t(size), 0)) {
    if (r.pixels != picWorkBuffer() || !picFits(r.width, r.height, 1, r.bytesPerPixel)) __builtin_trap();
    picConvert(&r, 6);
  }
  return 0;
}
