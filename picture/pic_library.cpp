// The library's work buffers, palette, settings and last-picture record.
#include <cstring>

#include "picture/picture.h"

static uint8_t* g_picWorkBuffer = nullptr;
static uint8_t* g_picSecondBuffer = nullptr;
static uint32_t s_workSize = 0;
static uint8_t s_palette[768];
static picSettings s_settings;
static picSettings* s_callerSettings = nullptr;
static picImage s_lastPicture;
// Every hand-out of the buffers or the palette counts (whoever writes them
// asks for them first), and so does a new start, which clears them.
static uint32_t s_bufferUses = 0;

// Zeroes n bytes, writing only the pages that do not already read as zero:
// fresh memory from the system is all zeros, and writing it would make the
// system hand out (and clear) every page of both buffers at start-up.
static void ClearUnlessZero(uint8_t* p, size_t n) {
  const size_t kPage = 4096;
  while (n) {
    // Up to the next page boundary, so each step covers at most one page.
    size_t step = kPage - (reinterpret_cast<uintptr_t>(p) & (kPage - 1));
    if (step > n) step = n;
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= step; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      any |= w;
    }
    for (; i < step; ++i) any |= p[i];
    if (any) std::memset(p, 0, step);
    p += step;
    n -= step;
  }
}

// The bytes of a 1024 x 1024 picture of 32 bits.
static const uint32_t kWrittenHead = 4u << 20;

// Work size in 64 bits; 0 when the settings describe more than 32 bits hold.
static uint64_t WorkSizeOf(const picSettings* s) {
  uint64_t size = uint64_t(s->width) * s->height * s->bytesPerPixel;
  return size * 2 + 64 > 0xFFFFFFFFull ? 0 : size;
}

int picGetBufferSize(picSettings* settings) {
  if (!settings) return 0;
  uint64_t work = WorkSizeOf(settings);
  if (!work) return 0;  // both buffers would not fit a 32-bit size
  settings->bufferSize = uint32_t(work * 2 + 64);
  return 1;
}

int picInit(picSettings* settings) {
  if (!settings || !settings->memory) return 0;
  uint64_t work = WorkSizeOf(settings);
  if (!work) return 0;
  s_workSize = uint32_t(work);
  ++s_bufferUses;
  uintptr_t base = reinterpret_cast<uintptr_t>(settings->memory);
  g_picWorkBuffer = reinterpret_cast<uint8_t*>((base + 32) & ~uintptr_t(31));
  g_picSecondBuffer = reinterpret_cast<uint8_t*>((base + s_workSize + 32) & ~uintptr_t(31));
  // The head of each buffer, which the first large picture uses, is cleared
  // by writing: its pages are made now, at start-up, rather than one by one
  // when that picture is decoded. The rest is only checked.
  const uint32_t head = s_workSize < kWrittenHead ? s_workSize : kWrittenHead;
  std::memset(g_picWorkBuffer, 0, head);
  std::memset(g_picSecondBuffer, 0, head);
  ClearUnlessZero(g_picWorkBuffer + head, s_workSize - head);
  ClearUnlessZero(g_picSecondBuffer + head, s_workSize - head);
  s_settings = *settings;
  s_callerSettings = settings;
  std::memset(&s_lastPicture, 0, sizeof s_lastPicture);
  return 1;
}

void picGetSettings(picSettings* out) {
  if (out) *out = s_settings;
}

uint8_t* picWorkBuffer() {
  ++s_bufferUses;
  return g_picWorkBuffer;
}
uint8_t* picSecondBuffer() {
  ++s_bufferUses;
  return g_picSecondBuffer;
}
uint32_t picWorkSize() { return s_workSize; }
uint8_t* picPalette() {
  ++s_bufferUses;
  return s_palette;
}
uint32_t picBufferUses() { return s_bufferUses; }
const picImage* picLastPicture() { return &s_lastPicture; }
picImage* picLastPictureRecord() { return &s_lastPicture; }

bool picFits(int64_t width, int64_t height, int64_t depth, int64_t bytesPerPixel) {
  if (width < 0 || height < 0 || depth < 0 || bytesPerPixel < 0) return false;
  if (width > 0xFFFFFF || height > 0xFFFFFF || depth > 0xFFFF || bytesPerPixel > 16) return false;
  return uint64_t(width) * uint64_t(height) * uint64_t(depth) * uint64_t(bytesPerPixel) <= s_workSize;
}

uint64_t picSliceBytes(uint32_t format, int64_t width, int64_t height, int64_t bytesPerPixel) {
  if (width < 0 || height < 0 || bytesPerPixel < 0) return 0;
  if (format == PIC_FMT_PAL4) return uint64_t((width + 1) / 2) * uint64_t(height);
  return uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel);
}

void memswap(void* a, void* b, uint32_t n) {
  uint8_t* p = static_cast<uint8_t*>(a);
  uint8_t* q = static_cast<uint8_t*>(b);
  if (p == q || !n) return;
  // Word steps when the count allows; memcpy keeps unaligned blocks legal.
  if (n % 8 == 0) {
    for (uint32_t i = 0; i < n; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, p + i, 8);
      std::memcpy(&y, q + i, 8);
      std::memcpy(p + i, &y, 8);
      std::memcpy(q + i, &x, 8);
    }
  } else if (n % 4 == 0) {
    for (uint32_t i = 0; i < n; i += 4) {
      uint32_t x, y;
      std::memcpy(&x, p + i, 4);
      std::memcpy(&y, q + i, 4);
      std::memcpy(p + i, &y, 4);
      std::memcpy(q + i, &x, 4);
    }
  } else {
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t t = p[i];
      p[i] = q[i];
      q[i] = t;
    }
  }
}
