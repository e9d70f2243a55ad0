/*
 * Fills and copies raw memory in rounds built from std::memcpy, so the pointers need no alignment.
 * The direct copies do whole 64-byte rounds and then the remainder, while the staged copy passes
 * each piece through a stack buffer.
 */
#include "core/memory/fast_copy.h"

#include <cstring>

void vrFastFill(void* block, uint64_t pattern, size_t count) {
  unsigned char* p = static_cast<unsigned char*>(block);
  for (size_t i = 0; i < count; ++i) std::memcpy(p + i * 8, &pattern, 8);
}

void vrFastCopy(void* dst, const void* src, size_t bytes) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  size_t rounds = bytes / 64;
  for (size_t i = 0; i < rounds; ++i) std::memcpy(d + i * 64, s + i * 64, 64);
  // For 150 bytes rounds is 2, so this copies the last 22 from offset 128.
  std::memcpy(d + rounds * 64, s + rounds * 64, bytes % 64);
}

void vrFastCopyPrefetch(void* dst, const void* src, size_t bytes) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  size_t rounds = bytes / 64;
  for (size_t i = 0; i < rounds; ++i) {
    // The last full round has no full block after it to prefetch.
    if (i + 1 < rounds) __builtin_prefetch(s + (i + 1) * 64);
    std::memcpy(d + i * 64, s + i * 64, 64);
  }
  std::memcpy(d + rounds * 64, s + rounds * 64, bytes % 64);
}

void vrFastCopyStaged(void* dst, const void* src, size_t bytes) {
  alignas(64) unsigned char stage[2048];  // per call, so threads never share it
  unsigned char* d = static_cast<unsigned char*>(dst);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  for (size_t done = 0; done < bytes;) {
    // 5000 bytes go as 2048, 2048 and 904.
    size_t n = bytes - done < sizeof stage ? bytes - done : sizeof stage;
    std::memcpy(stage, s + done, n);
    std::memcpy(d + done, stage, n);
    done += n;
  }
}
