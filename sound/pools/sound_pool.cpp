// First-fit block lists over fixed areas, linked by 32-bit offsets.
#include "sound/pools/sound_pool.h"

#include <cstring>

namespace {

// Hands out, splits, frees and merges blocks in a fixed area whose headers form a doubly linked
// list in address order, closed by a zero-size sentinel. SoundPool_Init builds the list and must
// come first; until then first is null and the calls that take a pool find nothing to do.
// Allocation searches from either end as direction says, while freeing and shrinking put space
// back. They share the cursor, below which no block is free, so whatever frees a lower block must
// also lower the cursor.
uint8_t* Bytes(const void* p) { return static_cast<uint8_t*>(const_cast<void*>(p)); }

uint32_t OffsetOf(const SoundPool* pool, const SoundPoolHeader* h) {
  return static_cast<uint32_t>(Bytes(h) - Bytes(pool->first));
}

SoundPoolHeader* NextOf(const SoundPool* pool, const SoundPoolHeader* h) { return SoundPool_HeaderAt(pool, h->next); }
SoundPoolHeader* PrevOf(const SoundPool* pool, const SoundPoolHeader* h) { return SoundPool_HeaderAt(pool, h->prev); }

bool InUse(const SoundPoolHeader* h) { return (h->flags & kSoundPoolUsed) != 0; }

uint8_t* PayloadOf(SoundPoolHeader* h) { return Bytes(h) + kSoundPoolHeaderSize; }

// Rounded request, 0 when it cannot be a payload (payload sizes are 32-bit).
uint32_t NeedFor(size_t size) {
  // The limit is a multiple of 8, so rounding up stays within 32 bits. A request of 13 becomes 16,
  // and 0 becomes 8 because a result of 0 means failure.
  if (size > 0xFFFFFF00u) return 0;
  if (size == 0) size = 1;
  return static_cast<uint32_t>((size + kSoundPoolAlign - 1) & ~(kSoundPoolAlign - 1));
}

// The header in front of a payload when the payload is one of this pool's
// blocks (inside the area, aligned, carrying the header pattern), else null.
SoundPoolHeader* HeaderOf(const SoundPool* pool, const void* payload) {
  if (!pool->first || !payload) return nullptr;
  if (!SoundPool_Owns(pool, payload)) return nullptr;
  uint8_t* p = Bytes(payload);
  // The first payload sits 16 bytes into the area, so a lower address has no room for a header in
  // front. This must be settled before the header is read below.
  if ((p - Bytes(pool->first)) % kSoundPoolAlign != 0 || p < Bytes(pool->first) + kSoundPoolHeaderSize) return nullptr;
  auto* h = reinterpret_cast<SoundPoolHeader*>(p - kSoundPoolHeaderSize);
  // Only the low 24 bits are compared; the used, first and end bits above them vary from block to
  // block.
  if ((h->flags & 0x00FFFFFFu) != kSoundPoolPattern) return nullptr;
  return h;
}

// After the cursor block was taken: the first block after it not in use, or
// the sentinel's previous block when only the sentinel follows.
void MoveCursorPast(SoundPool* pool, SoundPoolHeader* taken) {
  if (taken != pool->cursor) return;
  SoundPoolHeader* c = NextOf(pool, taken);
  while (c != pool->sentinel && InUse(c)) c = NextOf(pool, c);
  // With nothing free, the cursor rests on the last block even though it is in use; both searches
  // skip used blocks, so this only means a short walk.
  if (c == pool->sentinel) c = PrevOf(pool, pool->sentinel);
  pool->cursor = c;
}

void Link(SoundPool* pool, SoundPoolHeader* h, SoundPoolHeader* after) {
  // Puts h between after and after's next.
  SoundPoolHeader* n = NextOf(pool, after);
  h->prev = OffsetOf(pool, after);
  // The old after->next must be copied here, before the last line overwrites it.
  h->next = after->next;
  if (n) n->prev = OffsetOf(pool, h);
  after->next = OffsetOf(pool, h);
}

// b, free, joins a (its previous block).
void Absorb(SoundPool* pool, SoundPoolHeader* a, SoundPoolHeader* b) {
  // The absorbed header becomes payload too: blocks of 32 and 48 bytes join into one of 96.
  a->size += b->size + static_cast<uint32_t>(kSoundPoolHeaderSize);
  a->next = b->next;
  SoundPoolHeader* n = NextOf(pool, b);
  if (n) n->prev = OffsetOf(pool, a);
  b->flags = 0;  // a stale header must not pass for a block
}

void* AllocFront(SoundPool* pool, uint32_t need) {
  SoundPoolHeader* h = pool->cursor;
  while (h && h != pool->sentinel && (InUse(h) || h->size < need)) h = NextOf(pool, h);
  if (!h || h == pool->sentinel) return nullptr;
  h->flags |= kSoundPoolUsed;
  // A split needs room for a header and at least 8 more bytes. A 64-byte block asked for 48 is
  // handed out whole and keeps size 64, since the 16 left over would hold only a header.
  if (h->size > need + kSoundPoolHeaderSize) {
    auto* n = reinterpret_cast<SoundPoolHeader*>(PayloadOf(h) + need);
    n->flags = kSoundPoolPattern;
    n->size = h->size - static_cast<uint32_t>(kSoundPoolHeaderSize) - need;
    Link(pool, n, h);
    h->size = need;
  }
  MoveCursorPast(pool, h);
  return PayloadOf(h);
}

void* AllocBack(SoundPool* pool, uint32_t need) {
  SoundPoolHeader* h = PrevOf(pool, pool->sentinel);
  while (h && (InUse(h) || h->size < need)) h = PrevOf(pool, h);
  if (!h) return nullptr;
  SoundPoolHeader* taken = h;
  if (h->size > need + kSoundPoolHeaderSize) {
    // The new block takes the tail of h. With h at offset 0, size 1000 and need 104, its header
    // lands at 896 and its payload runs from 912 to 1016, while h shrinks to 880 and stays free.
    auto* n = reinterpret_cast<SoundPoolHeader*>(Bytes(h) + h->size - need);
    n->flags = kSoundPoolPattern | kSoundPoolUsed;
    n->size = need;
    Link(pool, n, h);
    h->size -= need + static_cast<uint32_t>(kSoundPoolHeaderSize);
    taken = n;
  } else {
    h->flags |= kSoundPoolUsed;
  }
  MoveCursorPast(pool, taken);
  return PayloadOf(taken);
}

}  // namespace

SoundPoolHeader* SoundPool_HeaderAt(const SoundPool* pool, uint32_t offset) {
  if (!pool->first || offset == kSoundPoolNone) return nullptr;
  return reinterpret_cast<SoundPoolHeader*>(Bytes(pool->first) + offset);
}

bool SoundPool_Owns(const SoundPool* pool, const void* payload) {
  if (!pool->first) return false;
  const uint8_t* p = static_cast<const uint8_t*>(payload);
  const uint8_t* base = Bytes(pool->first);
  return p >= base && p < base + pool->usable;
}

void SoundPool_Init(SoundPool* pool, void* start, void* end) {
  // Returns before the record is cleared, so an earlier set-up survives an empty area.
  if (start == end) return;
  std::memset(pool, 0, sizeof(*pool));
  pool->start = Bytes(start);
  pool->end = reinterpret_cast<uintptr_t>(end);
  uintptr_t first = (reinterpret_cast<uintptr_t>(start) + kSoundPoolAlign - 1) & ~uintptr_t(kSoundPoolAlign - 1);
  uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~uintptr_t(kSoundPoolAlign - 1);
  // An area without room for its two headers stays empty: its first payload
  // would be "usable - 32", which underflows.
  if (last < first || last - first < 2 * kSoundPoolHeaderSize) return;
  uint64_t usable = last - first;
  // The cap is a multiple of 8 and keeps each header offset below kSoundPoolNone.
  if (usable > 0xFFFFFFF0u) usable = 0xFFFFFFF0u;  // offsets and sizes are 32-bit

  pool->first = reinterpret_cast<SoundPoolHeader*>(first);
  pool->usable = static_cast<uint32_t>(usable);
  pool->direction = 0;
  SoundPoolHeader* h = pool->first;
  uint32_t sentinelAt = pool->usable - static_cast<uint32_t>(kSoundPoolHeaderSize);
  SoundPoolHeader* s = SoundPool_HeaderAt(pool, sentinelAt);
  h->flags = kSoundPoolPattern | kSoundPoolFirst;
  // A 65536-byte aligned area puts the sentinel at offset 65520 and leaves 65504 bytes for the
  // first block.
  h->size = pool->usable - 2 * static_cast<uint32_t>(kSoundPoolHeaderSize);
  h->prev = kSoundPoolNone;
  h->next = sentinelAt;
  s->flags = kSoundPoolPattern | kSoundPoolEnd;
  s->size = 0;
  s->prev = 0;
  s->next = kSoundPoolNone;
  pool->cursor = h;
  pool->sentinel = s;
}

void* SoundPool_Alloc(SoundPool* pool, size_t size) {
  if (!pool->first) return nullptr;
  uint32_t need = NeedFor(size);
  if (need == 0) return nullptr;
  return pool->direction == 0 ? AllocFront(pool, need) : AllocBack(pool, need);
}

void SoundPool_Free(SoundPool* pool, void* payload) {
  SoundPoolHeader* h = HeaderOf(pool, payload);
  if (!h || !InUse(h) || h == pool->sentinel) return;
  h->flags &= ~kSoundPoolUsed;
  // This comes before the merges: the cursor must not stay above a block that is now free.
  if (h < pool->cursor) pool->cursor = h;
  SoundPoolHeader* n = NextOf(pool, h);
  if (n && n != pool->sentinel && !InUse(n)) {
    if (pool->cursor == n) pool->cursor = h;
    Absorb(pool, h, n);
  }
  // The first block has no previous one to join.
  if (!(h->flags & kSoundPoolFirst)) {
    SoundPoolHeader* p = PrevOf(pool, h);
    if (p && !InUse(p)) {
      // The cursor moves to p before Absorb clears h's header, or it could be left pointing at a
      // dead block.
      if (pool->cursor == h || p < pool->cursor) pool->cursor = p;
      Absorb(pool, p, h);
    }
  }
}

void SoundPool_Reset(SoundPool* pool) {
  // Both bounds are saved first, since the record holding them is wiped below. Payloads handed out
  // earlier become invalid, and direction goes back to 0.
  uint8_t* start = pool->start;
  uint64_t end = pool->end;
  if (!start) return;
  std::memset(start, 0, static_cast<size_t>(end - reinterpret_cast<uintptr_t>(start)));
  std::memset(pool, 0, sizeof(*pool));
  SoundPool_Init(pool, start, reinterpret_cast<void*>(static_cast<uintptr_t>(end)));
}

void SoundPool_Shrink(SoundPool* pool, void* payload, size_t newSize) {
  SoundPoolHeader* h = HeaderOf(pool, payload);
  if (!h || !InUse(h)) return;
  uint32_t keep = NeedFor(newSize);
  // Shrinking 64 to 40 leaves a free block of 8. When keep plus 16 equals the old size the new
  // block has size 0, which fits no request until a later free merges it with a neighbour.
  if (keep == 0 || static_cast<uint64_t>(keep) + kSoundPoolHeaderSize > h->size) return;
  auto* n = reinterpret_cast<SoundPoolHeader*>(PayloadOf(h) + keep);
  n->flags = kSoundPoolPattern;
  n->size = h->size - keep - static_cast<uint32_t>(kSoundPoolHeaderSize);
  Link(pool, n, h);
  h->size = keep;
  if (n < pool->cursor) pool->cursor = n;
}

namespace {
template <typename F>
void Walk(const SoundPool* pool, F f) {
  if (!pool->first) return;
  for (SoundPoolHeader* h = pool->first; h && h != pool->sentinel; h = NextOf(pool, h)) f(h);
}
}  // namespace

int SoundPool_UsedBlocks(const SoundPool* pool) {
  int n = 0;
  Walk(pool, [&](SoundPoolHeader* h) { n += InUse(h) ? 1 : 0; });
  return n;
}

// Counts payload sizes as recorded, so rounding and unsplit leftovers are included but headers are
// not.
size_t SoundPool_UsedBytes(const SoundPool* pool) {
  size_t n = 0;
  Walk(pool, [&](SoundPoolHeader* h) { n += InUse(h) ? h->size : 0; });
  return n;
}

int SoundPool_FreeBlocks(const SoundPool* pool) {
  int n = 0;
  Walk(pool, [&](SoundPoolHeader* h) { n += InUse(h) ? 0 : 1; });
  return n;
}

size_t SoundPool_FreeBytes(const SoundPool* pool) {
  size_t n = 0;
  Walk(pool, [&](SoundPoolHeader* h) { n += InUse(h) ? 0 : h->size; });
  return n;
}

// This bounds a single request, unlike SoundPool_FreeBytes: free blocks of 64 and 32 total 96, yet
// a request for 72 fails.
size_t SoundPool_LargestFree(const SoundPool* pool) {
  size_t n = 0;
  Walk(pool, [&](SoundPoolHeader* h) {
    if (!InUse(h) && h->size > n) n = h->size;
  });
  return n;
}

// Reads the header with no pool or pattern check, so the payload must be the start of a block;
// MikMod_realloc tests ownership before calling.
uint32_t SoundPool_BlockSize(const void* payload) {
  return reinterpret_cast<const SoundPoolHeader*>(static_cast<const uint8_t*>(payload) - kSoundPoolHeaderSize)->size;
}
