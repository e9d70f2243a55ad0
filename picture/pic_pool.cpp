/*
 * Runs up to four independent heaps inside memory ranges that the caller supplies. Each range is
 * one chain of headers in address order, linked both ways and closed by an end marker, so
 * neighbours in the chain are also neighbours in memory. Setup and reset lay out a single free
 * block, allocation splits free blocks, and freeing merges them with free neighbours. The pool
 * records are static and have no lock, so two threads must not use one pool at once.
 */
#include "picture/pic_pool.h"
#include "platform/posix/host_memory.h"

#include <cstdlib>
#include <cstring>

namespace {

const uint32_t kNone = 0xFFFFFFFFu;

// Links are byte offsets from the pool's first block, so a header stays 16
// bytes on every host.
struct BlockHeader {
  uint32_t flags;
  uint32_t size;
  uint32_t prev;
  uint32_t next;
};
static_assert(sizeof(BlockHeader) == PIC_POOL_HEADER, "pool block header is 16 bytes");

// A pool counts as set up once first is non-null. No free block lies below the offset rover, which
// lets the forward search start there; last is the offset of the end marker. Mode 0 searches from
// the front, other values from the back.
struct Pool {
  uint8_t* start;
  uint8_t* end;
  uint8_t* first;
  uint32_t usable;
  int mode;
  uint32_t rover;
  uint32_t last;
};

Pool s_pools[PIC_POOL_COUNT];

Pool* Get(int pool) {
  if (pool < 0 || pool >= PIC_POOL_COUNT || !s_pools[pool].first) return nullptr;
  return &s_pools[pool];
}

BlockHeader* At(Pool* p, uint32_t off) { return reinterpret_cast<BlockHeader*>(p->first + off); }
uint32_t OffsetOf(Pool* p, BlockHeader* b) { return uint32_t(reinterpret_cast<uint8_t*>(b) - p->first); }
bool IsFree(const BlockHeader* b) { return !(b->flags & (PIC_POOL_USED | PIC_POOL_END)); }

// With 1024 usable bytes the free block gets 1024 - 32 = 992 bytes and the end marker sits at
// offset 1008. The mode is left as it was.
void Layout(Pool* p) {
  BlockHeader* f = At(p, 0);
  f->flags = PIC_POOL_PATTERN | PIC_POOL_FIRST;
  f->size = p->usable - 2 * PIC_POOL_HEADER;
  f->prev = kNone;
  p->last = p->usable - PIC_POOL_HEADER;
  f->next = p->last;
  BlockHeader* e = At(p, p->last);
  e->flags = PIC_POOL_PATTERN | PIC_POOL_END;
  e->size = 0;
  e->prev = 0;
  e->next = kNone;
  p->rover = 0;
}

// The block of a data pointer, or null when it does not belong to the pool.
BlockHeader* BlockOf(Pool* p, void* data) {
  uint8_t* d = static_cast<uint8_t*>(data);
  if (d < p->first + PIC_POOL_HEADER || d >= p->first + p->last) return nullptr;
  BlockHeader* b = reinterpret_cast<BlockHeader*>(d - PIC_POOL_HEADER);
  if ((b->flags & 0xFFFFFFu) != PIC_POOL_PATTERN || !(b->flags & PIC_POOL_USED)) return nullptr;
  return b;
}

}  // namespace

int picPoolSetup(int pool, void* start, void* end) {
  if (pool < 0 || pool >= PIC_POOL_COUNT || !start || end <= start) return 0;
  Pool& p = s_pools[pool];
  uintptr_t s = reinterpret_cast<uintptr_t>(start), e = reinterpret_cast<uintptr_t>(end);
  uintptr_t first = (s + 3) & ~uintptr_t(3), last = e & ~uintptr_t(3);
  // Three headers' worth is the least: one block header, 16 data bytes and the end marker. The
  // upper limit keeps offsets and rounded sizes within 32 bits.
  if (last < first + 3 * PIC_POOL_HEADER || last - first > 0xFFFFFFF0u) {
    p = Pool{};
    return 0;
  }
  p.start = static_cast<uint8_t*>(start);
  p.end = static_cast<uint8_t*>(end);
  p.first = reinterpret_cast<uint8_t*>(first);
  p.usable = uint32_t(last - first);
  Layout(&p);
  return 1;
}

int picPoolReset(int pool) {
  Pool* p = Get(pool);
  if (!p) return 0;
  // Zeros without writing: pool 0 spans the free part of both work buffers
  // (tens of MiB) before every PNG decode, and writing it would commit all
  // of it each time; its whole pages go back to the system instead.
  host_MemoryZero(p->start, size_t(p->end - p->start));
  // The zeroing also wiped the headers, so they are rebuilt after it. Pointers handed out before
  // the reset are no longer valid.
  Layout(p);
  return 1;
}

void picPoolSetMode(int pool, int mode) {
  if (Pool* p = Get(pool)) p->mode = mode;
}

void* picPoolAlloc(int pool, uint32_t size) {
  Pool* p = Get(pool);
  // Testing before the rounding keeps size + 3 from wrapping, since usable is at most 0xFFFFFFF0.
  if (!p || size > p->usable) return nullptr;
  size = (size + 3) & ~3u;
  if (p->mode == 0) {
    for (uint32_t off = p->rover; off != kNone; off = At(p, off)->next) {
      BlockHeader* b = At(p, off);
      if (b->flags & PIC_POOL_END) break;
      if (!IsFree(b) || b->size < size) continue;
      b->flags |= PIC_POOL_USED;
      // Splits only when more than a header's worth is left over; otherwise the caller gets the
      // whole block. A request for 100 from a 992-byte block at offset 0 puts the rest at 116 with
      // 992 - 100 - 16 = 876 bytes.
      if (b->size > size + PIC_POOL_HEADER) {
        uint32_t rest = off + PIC_POOL_HEADER + size;
        BlockHeader* n = At(p, rest);
        n->flags = PIC_POOL_PATTERN;
        n->size = b->size - size - PIC_POOL_HEADER;
        n->prev = off;
        n->next = b->next;
        At(p, b->next)->prev = rest;
        b->next = rest;
        b->size = size;
      }
      // The block at the rover was just taken, so the rover moves to the next free one, or to the
      // end marker when none follows.
      if (off == p->rover) {
        uint32_t r = b->next;
        while (!(At(p, r)->flags & PIC_POOL_END) && !IsFree(At(p, r))) r = At(p, r)->next;
        p->rover = r;
      }
      return reinterpret_cast<uint8_t*>(b) + PIC_POOL_HEADER;
    }
    return nullptr;
  }
  for (uint32_t off = At(p, p->last)->prev; off != kNone; off = At(p, off)->prev) {
    BlockHeader* b = At(p, off);
    if (!IsFree(b) || b->size < size) continue;
    // With 992 free bytes at offset 0 and a request for 100, the new header goes to 892 and the
    // front keeps 876 bytes.
    if (b->size > size + PIC_POOL_HEADER) {
      // Carved from the end; the free block keeps the front.
      uint32_t taken = off + PIC_POOL_HEADER + b->size - size - PIC_POOL_HEADER;
      BlockHeader* n = At(p, taken);
      n->flags = PIC_POOL_PATTERN | PIC_POOL_USED;
      n->size = size;
      n->prev = off;
      n->next = b->next;
      At(p, b->next)->prev = taken;
      b->next = taken;
      b->size -= size + PIC_POOL_HEADER;
      return reinterpret_cast<uint8_t*>(n) + PIC_POOL_HEADER;
    }
    b->flags |= PIC_POOL_USED;
    return reinterpret_cast<uint8_t*>(b) + PIC_POOL_HEADER;
  }
  return nullptr;
}

void* picPoolCalloc(uint32_t size) {
  void* d = picPoolAlloc(0, size);
  if (d) std::memset(d, 0, (size + 3) & ~3u);
  return d;
}

void picPoolFree(int pool, void* data) {
  if (!data) return;
  Pool* p = Get(pool);
  if (!p) {
    std::free(data);  // no pool: the block came from the process heap
    return;
  }
  BlockHeader* b = BlockOf(p, data);
  if (!b) return;
  uint32_t off = OffsetOf(p, b);
  b->flags &= ~PIC_POOL_USED;
  // Keeps the rule that no free block lies below the rover.
  if (off < p->rover) p->rover = off;
  BlockHeader* n = At(p, b->next);
  if (IsFree(n)) {
    b->size += n->size + PIC_POOL_HEADER;
    b->next = n->next;
    At(p, n->next)->prev = off;
  }
  if (!(b->flags & (PIC_POOL_FIRST | PIC_POOL_END)) && b->prev != kNone) {
    BlockHeader* q = At(p, b->prev);
    if (IsFree(q)) {
      q->size += b->size + PIC_POOL_HEADER;
      q->next = b->next;
      At(p, b->next)->prev = b->prev;
      if (b->prev < p->rover) p->rover = b->prev;
    }
  }
}

void picPoolFreeDefault(void* data) {
  if (data) picPoolFree(0, data);
}

// Moves the data to a new zeroed block even when shrinking, so the pool must have room for both at
// once. On failure the old block stays allocated.
void* picPoolRealloc(void* data, uint32_t size) {
  void* fresh = picPoolCalloc(size);
  if (!fresh) return nullptr;
  if (data) {
    Pool* p = Get(0);
    BlockHeader* b = p ? BlockOf(p, data) : nullptr;
    if (b) std::memcpy(fresh, data, b->size < size ? b->size : size);
    picPoolFree(0, data);
  }
  return fresh;
}

// Byte counts leave out the headers: a fresh pool of 1024 usable bytes reports one free block of
// 992.
int picPoolGetStats(int pool, picPoolStats* out) {
  Pool* p = Get(pool);
  if (!p || !out) return 0;
  *out = picPoolStats{};
  for (uint32_t off = 0; off != kNone; off = At(p, off)->next) {
    BlockHeader* b = At(p, off);
    if (b->flags & PIC_POOL_END) break;
    if (b->flags & PIC_POOL_USED) {
      ++out->usedBlocks, out->usedBytes += b->size;
    } else {
      ++out->freeBlocks, out->freeBytes += b->size;
      if (b->size > out->largestFree) out->largestFree = b->size;
    }
  }
  return 1;
}
