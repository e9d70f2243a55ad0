// The library's work buffers, palette, settings and last-picture record.
#include <cstring>

#include "picture/picture.h"
#include "platform/posix/host_memory.h"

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
  // The second buffer begins at the first 32-byte boundary past the first
  // buffer's end: where the block and the work size are both multiples of
  // 32 that is base + work size + 32, and with any other work size the two
  // buffers never share bytes (a conversion of a picture filling the first
  // one would write over its last pixels before reading them). The block's
  // 64 spare bytes hold both roundings.
  g_picSecondBuffer =
      reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(g_picWorkBuffer) + s_workSize + 31) & ~uintptr_t(31));
  // Both buffers read as zero without a write: their pages go back to the
  // system, which clears each one only when a picture first writes it, so a
  // start commits no more of the buffers than its pictures use. One range
  // (the second buffer starts within 32 bytes of the first one's end), so
  // the page where they meet is given back too.
  host_MemoryZero(g_picWorkBuffer, size_t(g_picSecondBuffer - g_picWorkBuffer) + s_workSize);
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
