/*
 * Keeps blocks in one doubly linked list in address order, each a 32-byte header followed by its
 * data, closed by an end block without data. Formatting lays one free block over the range;
 * allocations split free blocks from the bottom up or the top down, and a free joins a block with
 * its free neighbours. The rover ties these together: no free block lies below it, so the bottom
 * search can start there. Nothing here locks; callers must keep calls on one heap apart.
 */
#include "core/block_heap.h"

#include <cstring>

namespace {
char* DataOf(core_MemBlockHeader* h) { return reinterpret_cast<char*>(h) + 32; }

// Step 4 of the bottom-up search: the rover moves past a block just taken.
void AdvanceRover(core_BlockHeap* heap, core_MemBlockHeader* taken) {
  if (heap->rover != taken) return;
  core_MemBlockHeader* b = taken->next;
  while (b != heap->end && core_BlockUsed(b)) b = b->next;
  // With no free block left above, the rover rests on the last block before the end; it is used,
  // so the next bottom search fails at once.
  heap->rover = (b == heap->end) ? heap->end->prev : b;
}
}  // namespace

// Rounds up to a multiple of 32: 33 gives 64. A result of 0 means either n was 0 or the rounded
// size exceeds 0xFFFFFFE0, so callers look at n to tell the two apart.
uint32_t core_BlockHeapNeed(uint64_t n) {
  uint64_t need = (n + 31) & ~uint64_t(31);
  if (need > 0xFFFFFFE0u) return 0;
  return static_cast<uint32_t>(need);
}

bool core_BlockHeapFormat(core_BlockHeap* heap, void* rangeStart, void* rangeEnd) {
  std::memset(heap, 0, sizeof *heap);
  if (!rangeStart || !rangeEnd) return false;
  // The start moves up and the end down to 32-byte boundaries, which keeps headers and data
  // aligned inside the caller's range.
  uintptr_t s = (reinterpret_cast<uintptr_t>(rangeStart) + 31) & ~uintptr_t(31);
  uintptr_t e = reinterpret_cast<uintptr_t>(rangeEnd) & ~uintptr_t(31);
  // A first block with at least 32 data bytes and the end block.
  if (e <= s || e - s < 96 || e - s > 0xFFFFFFE0u) return false;
  auto* first = reinterpret_cast<core_MemBlockHeader*>(s);
  auto* end = reinterpret_cast<core_MemBlockHeader*>(e - 32);
  std::memset(first, 0, 32);
  std::memset(end, 0, 32);
  first->mark = CORE_MEM_PATTERN | CORE_MEM_FIRST;
  // Both headers come off the total: an aligned range of 1024 bytes leaves 960 data bytes.
  first->size = static_cast<uint32_t>(e - s - 64);
  first->next = end;
  end->mark = CORE_MEM_PATTERN | CORE_MEM_END;
  end->prev = first;
  heap->start = first;
  heap->length = static_cast<uint32_t>(e - s);
  heap->rover = first;
  heap->end = end;
  return true;
}

// Tests the address range alone, from the first data byte on; it does not prove that p is the
// start of a block.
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
  core_MemBlockHeader* b = heap->rover;
  while (b == heap->end || core_BlockUsed(b) || b->size < need) {
    if (b == heap->end || b->next == heap->end || b->next == nullptr) return nullptr;
    b = b->next;
  }
  b->mark |= CORE_MEM_USED;
  // Splits only when the rest can hold its header and at least 32 data bytes. A 96-byte block
  // asked for 64 is handed out whole, as just a header would be left over.
  if (b->size > need + 32u) {
    auto* rest = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + need);
    std::memset(rest, 0, 32);
    rest->mark = CORE_MEM_PATTERN;
    rest->size = b->size - need - 32;
    rest->prev = b;
    rest->next = b->next;
    b->next->prev = rest;
    b->next = rest;
    b->size = need;
  }
  AdvanceRover(heap, b);
  return DataOf(b);
}

void* core_BlockHeapAllocTop(core_BlockHeap* heap, uint64_t n) {
  if (!heap->start) return nullptr;
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) return nullptr;
  if (need == 0) need = 32;
  // Searches downwards from the end, so the highest free block that fits is used.
  core_MemBlockHeader* b = heap->end->prev;
  while (b && (core_BlockUsed(b) || b->size < need)) b = b->prev;
  if (!b) return nullptr;
  core_MemBlockHeader* taken = b;
  if (b->size > need + 32u) {
    // The new block is cut from the upper end, so the lower part keeps its header and stays free.
    // With size 256 and need 64, the new header sits 192 bytes after b, and b keeps 160 data
    // bytes.
    taken = reinterpret_cast<core_MemBlockHeader*>(reinterpret_cast<char*>(b) + b->size - need);
    std::memset(taken, 0, 32);
    taken->mark = CORE_MEM_PATTERN;
    taken->size = need;
    taken->prev = b;
    taken->next = b->next;
    b->next->prev = taken;
    b->next = taken;
    b->size -= need + 32;
  }
  taken->mark |= CORE_MEM_USED;
  AdvanceRover(heap, taken);
  return DataOf(taken);
}

void core_BlockHeapFree(core_BlockHeap* heap, void* p) {
  if (!p || !core_BlockHeapContains(heap, p)) return;
  core_MemBlockHeader* b = core_BlockHeader(p);
  // A second free of the same block finds the used bit clear, or the pattern gone if its header
  // was absorbed and overwritten, and is ignored.
  if ((b->mark & 0xFFFFFFu) != CORE_MEM_PATTERN || !core_BlockUsed(b) || core_BlockIsEnd(b)) return;
  b->mark &= ~CORE_MEM_USED;
  // Filled before any merge, while size still covers this block's data alone.
  std::memset(DataOf(b), 0xDD, b->size);
  // Keeps the rule that no free block lies below the rover.
  if (b < heap->rover) heap->rover = b;
  core_MemBlockHeader* next = b->next;
  if (!core_BlockUsed(next) && !core_BlockIsEnd(next)) {
    b->size += next->size + 32;
    b->next = next->next;
    next->next->prev = b;
    if (heap->rover == next) heap->rover = b;
    std::memset(next, 0xDD, 32);
  }
  core_MemBlockHeader* prev = b->prev;
  // The lower neighbour absorbs b, whose header then ceases to exist, so a rover on b must move to
  // prev before the header is overwritten.
  if (!core_BlockIsFirst(b) && prev && !core_BlockUsed(prev)) {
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
  // The cut-off tail needs a header and at least 32 data bytes; with less to gain, the block stays
  // as it is and the result is false.
  if (b->size < keep + 64u) return false;
  auto* tail = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + keep);
  std::memset(tail, 0, 32);
  tail->mark = CORE_MEM_PATTERN;
  tail->size = b->size - 32 - keep;
  tail->prev = b;
  tail->next = b->next;
  b->next->prev = tail;
  b->next = tail;
  b->size = keep;
  if (tail < heap->rover) heap->rover = tail;
  return true;
}

core_BlockHeapStats core_BlockHeapGetStats(const core_BlockHeap* heap) {
  core_BlockHeapStats st = {0, 0, 0, 0, 0};
  if (!heap->start) return st;
  // Bounds the walk if damaged links form a loop; intact blocks take at least 64 bytes each, so a
  // sound list ends well before the limit.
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

// Follows the next links and succeeds only on reaching the heap's own end block. Each header must
// lie wholly inside the range before it is read, and the step limit stops loops. Sizes and prev
// links are not checked.
bool core_BlockHeapWalk(const core_BlockHeap* heap) {
  if (!heap->start) return false;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(heap->start);
  const uintptr_t hi = lo + heap->length;
  const core_MemBlockHeader* b = heap->start;
  for (uint32_t steps = 0; steps <= heap->length / 32; ++steps) {
    uintptr_t a = reinterpret_cast<uintptr_t>(b);
    if (!b || a < lo || a + 32 > hi) return false;
    if (core_BlockIsEnd(b)) return b == heap->end;
    b = b->next;
  }
  return false;
}
