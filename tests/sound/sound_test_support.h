// Helpers for the sound tests: pools over test-owned areas, a reader over
// bytes in memory, a little-endian byte builder and a pool header walker.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/mixer/mixer.h"
#include "sound/pools/sound_pool.h"

// A reader over a byte vector (the library's MREADER interface).
struct MemReader {
  MREADER base;
  std::vector<uint8_t> bytes;
  size_t pos = 0;

  explicit MemReader(std::vector<uint8_t> data = {}) : bytes(std::move(data)) {
    base.Seek = [](MREADER* r, long offset, int whence) -> int {
      auto* m = reinterpret_cast<MemReader*>(r);
      long to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<long>(m->pos) + offset
                                                                : static_cast<long>(m->bytes.size()) + offset;
      if (to < 0 || to > static_cast<long>(m->bytes.size())) return -1;
      m->pos = static_cast<size_t>(to);
      return 0;
    };
    base.Tell = [](MREADER* r) -> long { return static_cast<long>(reinterpret_cast<MemReader*>(r)->pos); };
    base.Read = [](MREADER* r, void* out, size_t n) -> BOOL {
      auto* m = reinterpret_cast<MemReader*>(r);
      if (m->pos + n > m->bytes.size()) return 0;
      std::memcpy(out, m->bytes.data() + m->pos, n);
      m->pos += n;
      return 1;
    };
    base.Get = [](MREADER* r) -> int {
      auto* m = reinterpret_cast<MemReader*>(r);
      return m->pos < m->bytes.size() ? m->bytes[m->pos++] : EOF;
    };
    base.Eof = [](MREADER* r) -> BOOL {
      auto* m = reinterpret_cast<MemReader*>(r);
      return m->pos >= m->bytes.size();
    };
    base.iobase = base.prev_iobase = 0;
  }
  MREADER* reader() { return &base; }
};
static_assert(offsetof(MemReader, base) == 0, "the reader is the first member");

inline std::vector<uint8_t> LittleEndianWords(const std::vector<int16_t>& words) {
  std::vector<uint8_t> out;
  for (int16_t w : words) {
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(w) >> 8) & 0xFF));
  }
  return out;
}

// Sets pools 0 and 1 over test-owned areas and pool 2 over its static area;
// pool 0 selected. The mixer's handle table and switches start clean.
class SoundPoolsFixture : public ::testing::Test {
 protected:
  static constexpr size_t kGeneralBytes = 1 << 20;
  static constexpr size_t kSampleBytes = 4 << 20;

  void SetUp() override {
    general_.assign(kGeneralBytes / 8, 0);
    samples_.assign(kSampleBytes / 8, 0);
    std::memset(g_SoundPools, 0, sizeof(g_SoundPools));
    SoundPool_Init(&g_SoundPools[0], general_.data(), general_.data() + general_.size());
    SoundPool_Init(&g_SoundPools[1], samples_.data(), samples_.data() + samples_.size());
    uint8_t* area = SoundPool_StaticArea();
    SoundPool_Init(&g_SoundPools[2], area, area + kSoundPoolStaticSize);
    SoundPool_Select(0);
    VC1_Exit();
    VC_SetAdpcmStorage(0);
    VC_SetMemorySource(0);
    VC_SetMemorySourcePointer(nullptr);
    MikMod_errno = 0;
  }
  void TearDown() override {
    VC1_Exit();
    VC_SetAdpcmStorage(0);
    VC_SetMemorySource(0);
    std::memset(g_SoundPools, 0, sizeof(g_SoundPools));
  }

  std::vector<uint64_t> general_;
  std::vector<uint64_t> samples_;
};

// Checks every header of a pool: the pattern, the first and end bits, links
// that agree both ways and point at the next header in memory, payloads that
// are 8-byte multiples and add up to the area, no two free blocks side by
// side (unless allowed, after a shrink), and no free block below the cursor.
inline ::testing::AssertionResult PoolIsConsistent(const SoundPool& pool, bool allowAdjacentFree = false) {
  if (!pool.first) return ::testing::AssertionSuccess();
  uint64_t total = 0;
  bool seenCursor = false;
  bool previousFree = false;
  const SoundPoolHeader* prev = nullptr;
  const SoundPoolHeader* h = pool.first;
  for (int guard = 0; guard < 1000000; ++guard) {
    if ((h->flags & 0x00FFFFFFu) != kSoundPoolPattern)
      return ::testing::AssertionFailure() << "bad pattern at header " << guard;
    bool isFirst = h == pool.first;
    if (((h->flags & kSoundPoolFirst) != 0) != isFirst)
      return ::testing::AssertionFailure() << "first bit wrong at header " << guard;
    if (h->size % kSoundPoolAlign != 0) return ::testing::AssertionFailure() << "size not a multiple of 8";
    if (reinterpret_cast<uintptr_t>(h + 1) % kSoundPoolAlign != 0)
      return ::testing::AssertionFailure() << "payload not 8-byte aligned";
    if (SoundPool_HeaderAt(&pool, h->prev) != prev) return ::testing::AssertionFailure() << "prev link wrong";
    if (h == pool.cursor) seenCursor = true;
    total += kSoundPoolHeaderSize;
    if (h == pool.sentinel) {
      if (!(h->flags & kSoundPoolEnd) || h->size != 0 || h->next != kSoundPoolNone)
        return ::testing::AssertionFailure() << "bad sentinel";
      if (total != pool.usable)
        return ::testing::AssertionFailure() << "blocks cover " << total << " of " << pool.usable;
      if (!seenCursor) return ::testing::AssertionFailure() << "cursor is not a header of the list";
      return ::testing::AssertionSuccess();
    }
    if (h->flags & kSoundPoolEnd) return ::testing::AssertionFailure() << "end bit before the sentinel";
    bool isFree = !(h->flags & kSoundPoolUsed);
    if (isFree && !seenCursor) return ::testing::AssertionFailure() << "free block below the cursor";
    if (isFree && previousFree && !allowAdjacentFree) return ::testing::AssertionFailure() << "two free blocks side by side";
    previousFree = isFree;
    total += h->size;
    const SoundPoolHeader* next = SoundPool_HeaderAt(&pool, h->next);
    if (reinterpret_cast<const uint8_t*>(next) != reinterpret_cast<const uint8_t*>(h + 1) + h->size)
      return ::testing::AssertionFailure() << "next link does not follow the payload";
    prev = h;
    h = next;
  }
  return ::testing::AssertionFailure() << "list does not end";
}
