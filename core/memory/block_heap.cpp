#include "core/memory/block_heap.h"

#include <cstring>

namespace {
constexpr uint32_t kNone = 0xFFFFFFFFu;

char* DataOf(core_MemBlockHeader* h) { return reinterpret_cast<char*>(h) + 32; }

void NewHeader(core_MemBlockHeader* h, uint32_t mark, uint32_t size) {
  std::memset(h, 0, 32);
  h->mark = mark;
  h->size = size;
  h->freePrev = kNone;
  h->freeNext = kNone;
}

// Free-list links are offsets from the first block.
uint32_t Offset(const core_BlockHeap* heap, const core_MemBlockHeader* h) {
  return h ? static_cast<uint32_t>(reinterpret_cast<const char*>(h) - reinterpret_cast<const char*>(heap->start))
           : kNone;
}
core_MemBlockHeader* At(const core_BlockHeap* heap, uint32_t offset) {
  if (offset == kNone) return nullptr;
  return reinterpret_cast<core_MemBlockHeader*>(reinterpret_cast<char*>(heap->start) + offset);
}
core_MemBlockHeader* FreeNext(const core_BlockHeap* heap, const core_MemBlockHeader* h) {
  return At(heap, h->freeNext);
}
core_MemBlockHeader* FreePrev(const core_BlockHeap* heap, const core_MemBlockHeader* h) {
  return At(heap, h->freePrev);
}

void SetFreeLinks(core_BlockHeap* heap, core_MemBlockHeader* h, core_MemBlockHeader* before,
                  core_MemBlockHeader* after) {
  h->freePrev = Offset(heap, before);
  h->freeNext = Offset(heap, after);
  if (before)
    before->freeNext = Offset(heap, h);
  else
    heap->freeFirst = h;
  if (after)
    after->freePrev = Offset(heap, h);
  else
    heap->freeLast = h;
}

void FreeRemove(core_BlockHeap* heap, core_MemBlockHeader* h) {
  core_MemBlockHeader* before = FreePrev(heap, h);
  core_MemBlockHeader* after = FreeNext(heap, h);
  if (before)
    before->freeNext = h->freeNext;
  else
    heap->freeFirst = after;
  if (after)
    after->freePrev = h->freePrev;
  else
    heap->freeLast = before;
  h->freePrev = h->freeNext = kNone;
}

// h takes old's place in the free list (h and old are neighbours in the chain).
void FreeReplace(core_BlockHeap* heap, core_MemBlockHeader* old, core_MemBlockHeader* h) {
  core_MemBlockHeader* before = FreePrev(heap, old);
  core_MemBlockHeader* after = FreeNext(heap, old);
  old->freePrev = old->freeNext = kNone;
  SetFreeLinks(heap, h, before, after);
}

// Enters a free block whose chain neighbours are not free. Its predecessor in
// the free list is found by walking down the chain and up the free list at
// once: whichever meets it first.
void FreeInsert(core_BlockHeap* heap, core_MemBlockHeader* h) {
  core_MemBlockHeader* first = heap->freeFirst;
  if (!first || h < first) {
    SetFreeLinks(heap, h, nullptr, first);
    return;
  }
  core_MemBlockHeader* down = h->prev;
  core_MemBlockHeader* up = first;
  for (;;) {
    if (down && !core_BlockUsed(down) && !core_BlockIsEnd(down)) {
      SetFreeLinks(heap, h, down, FreeNext(heap, down));
      return;
    }
    if (down) down = down->prev;
    core_MemBlockHeader* upNext = FreeNext(heap, up);
    if (!upNext || upNext > h) {
      SetFreeLinks(heap, h, up, upNext);
      return;
    }
    up = upNext;
  }
}

// Step 4 of the bottom-up search: the rover moves past a block just taken, to
// the first block after it that is not used (its free-list successor).
void AdvanceRover(core_BlockHeap* heap, core_MemBlockHeader* taken, core_MemBlockHeader* nextFree) {
  if (heap->rover != taken) return;
  heap->rover = nextFree ? nextFree : heap->end->prev;
}
}  // namespace

uint32_t core_BlockHeapNeed(uint64_t n) {
  uint64_t need = (n + 31) & ~uint64_t(31);
  if (need > 0xFFFFFFE0u) return 0;
  return static_cast<uint32_t>(need);
}

bool core_BlockHeapFormat(core_BlockHeap* heap, void* rangeStart, void* rangeEnd) {
  std::memset(heap, 0, sizeof *heap);
  if (!rangeStart || !rangeEnd) return false;
  uintptr_t s = (reinterpret_cast<uintptr_t>(rangeStart) + 31) & ~uintptr_t(31);
  uintptr_t e = reinterpret_cast<uintptr_t>(rangeEnd) & ~uintptr_t(31);
  // A first block with at least 32 data bytes and the end block.
  if (e <= s || e - s < 96 || e - s > 0xFFFFFFE0u) return false;
  auto* first = reinterpret_cast<core_MemBlockHeader*>(s);
  auto* end = reinterpret_cast<core_MemBlockHeader*>(e - 32);
  NewHeader(first, CORE_MEM_PATTERN | CORE_MEM_FIRST, static_cast<uint32_t>(e - s - 64));
  NewHeader(end, CORE_MEM_PATTERN | CORE_MEM_END, 0);
  first->next = end;
  end->prev = first;
  heap->start = first;
  heap->length = static_cast<uint32_t>(e - s);
  heap->rover = first;
  heap->end = end;
  heap->freeFirst = heap->freeLast = first;
  return true;
}

bool core_BlockHeapContains(const core_BlockHeap* heap, const void* p) {
  if (!heap->start) return false;
  uintptr_t a = reinterpret_cast<uintptr_t>(p);
  uintptr_t s = reinterpret_cast<uintptr_t>(heap->start);
  return a >= s + 32 && a < s + heap->length;
}

void* core_BlockHeapAllocBottom(core_BlockHeap* heap, uint64_t n) {
  if (!heap->start) return nullptr;
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) return nullptr;
  if (need == 0) need = 32;  // a 0-byte request still gets a distinct block
  // Every block below the rover is used, so the rover is the lowest free
  // block, or a used one when nothing is free.
  core_MemBlockHeader* b = heap->rover;
  if (b == heap->end || core_BlockUsed(b)) return nullptr;
  while (b && b->size < need) b = FreeNext(heap, b);
  if (!b) return nullptr;
  b->mark |= CORE_MEM_USED;
  core_MemBlockHeader* nextFree;
  if (b->size > need + 32u) {
    auto* rest = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + need);
    NewHeader(rest, CORE_MEM_PATTERN, b->size - need - 32);
    rest->prev = b;
    rest->next = b->next;
    b->next->prev = rest;
    b->next = rest;
    b->size = need;
    FreeReplace(heap, b, rest);
    nextFree = rest;
  } else {
    nextFree = FreeNext(heap, b);
    FreeRemove(heap, b);
  }
  AdvanceRover(heap, b, nextFree);
  return DataOf(b);
}

void* core_BlockHeapAllocTop(core_BlockHeap* heap, uint64_t n) {
  if (!heap->start) return nullptr;
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) return nullptr;
  if (need == 0) need = 32;
  core_MemBlockHeader* b = heap->freeLast;
  while (b && b->size < need) b = FreePrev(heap, b);
  if (!b) return nullptr;
  core_MemBlockHeader* taken = b;
  if (b->size > need + 32u) {
    // Carved from the block's top; the rest of the block stays free in place.
    taken = reinterpret_cast<core_MemBlockHeader*>(reinterpret_cast<char*>(b) + b->size - need);
    NewHeader(taken, CORE_MEM_PATTERN, need);
    taken->prev = b;
    taken->next = b->next;
    b->next->prev = taken;
    b->next = taken;
    b->size -= need + 32;
  } else {
    core_MemBlockHeader* nextFree = FreeNext(heap, b);
    FreeRemove(heap, b);
    AdvanceRover(heap, b, nextFree);
  }
  taken->mark |= CORE_MEM_USED;
  return DataOf(taken);
}

void core_BlockHeapFree(core_BlockHeap* heap, void* p) {
  if (!p || !core_BlockHeapContains(heap, p)) return;
  core_MemBlockHeader* b = core_BlockHeader(p);
  if ((b->mark & 0xFFFFFFu) != CORE_MEM_PATTERN || !core_BlockUsed(b) || core_BlockIsEnd(b)) return;
  b->mark &= ~CORE_MEM_USED;
  std::memset(DataOf(b), 0xDD, b->size);
  if (b < heap->rover) heap->rover = b;
  core_MemBlockHeader* next = b->next;
  core_MemBlockHeader* prev = b->prev;
  const bool mergeNext = !core_BlockUsed(next) && !core_BlockIsEnd(next);
  const bool mergePrev = !core_BlockIsFirst(b) && prev && !core_BlockUsed(prev);
  if (mergeNext) {
    FreeReplace(heap, next, b);
    b->size += next->size + 32;
    b->next = next->next;
    next->next->prev = b;
    if (heap->rover == next) heap->rover = b;
    std::memset(next, 0xDD, 32);
  } else if (!mergePrev) {
    FreeInsert(heap, b);
  }
  if (mergePrev) {
    if (mergeNext) FreeRemove(heap, b);  // prev stands for both in the list
    prev->size += b->size + 32;
    prev->next = b->next;
    b->next->prev = prev;
    if (heap->rover == b || prev < heap->rover) heap->rover = prev;
    std::memset(b, 0xDD, 32);
  }
}

bool core_BlockHeapShrink(core_BlockHeap* heap, void* p, uint32_t newSize) {
  if (!p || !core_BlockHeapContains(heap, p)) return false;
  core_MemBlockHeader* b = core_BlockHeader(p);
  if (!core_BlockUsed(b)) return false;
  uint32_t keep = core_BlockHeapNeed(newSize);
  if (keep == 0) keep = 32;
  if (b->size < keep + 64u) return false;
  auto* tail = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + keep);
  NewHeader(tail, CORE_MEM_PATTERN, b->size - 32 - keep);
  tail->prev = b;
  tail->next = b->next;
  b->next->prev = tail;
  b->next = tail;
  b->size = keep;
  FreeInsert(heap, tail);
  if (tail < heap->rover) heap->rover = tail;
  return true;
}

core_BlockHeapStats core_BlockHeapGetStats(const core_BlockHeap* heap) {
  core_BlockHeapStats st = {0, 0, 0, 0, 0};
  if (!heap->start) return st;
  const uint32_t maxSteps = heap->length / 32;
  uint32_t steps = 0;
  for (const core_MemBlockHeader* b = heap->start; b && b != heap->end && steps < maxSteps; b = b->next, ++steps) {
    if (core_BlockUsed(b)) {
      ++st.usedCount;
      st.usedSize += b->size;
    } else {
      ++st.freeCount;
      st.freeSize += b->size;
      if (b->size > st.largestFree) st.largestFree = b->size;
    }
  }
  return st;
}

bool core_BlockHeapWalk(const core_BlockHeap* heap) {
  if (!heap->start) return false;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(heap->start);
  const uintptr_t hi = lo + heap->length;
  const core_MemBlockHeader* b = heap->start;
  const core_MemBlockHeader* expectFree = heap->freeFirst;  // next free block the chain must meet
  const core_MemBlockHeader* lastFree = nullptr;
  for (uint32_t steps = 0; steps <= heap->length / 32; ++steps) {
    uintptr_t a = reinterpret_cast<uintptr_t>(b);
    if (!b || a < lo || a + 32 > hi) return false;
    if (core_BlockIsEnd(b)) return b == heap->end && expectFree == nullptr && heap->freeLast == lastFree;
    if (!core_BlockUsed(b)) {
      if (b != expectFree || FreePrev(heap, b) != lastFree) return false;
      lastFree = b;
      expectFree = FreeNext(heap, b);
    }
    b = b->next;
  }
  return false;
}
