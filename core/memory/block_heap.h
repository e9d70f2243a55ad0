// The block-heap mechanics shared by the engine allocator and the memory banks:
// a range cut into blocks, each behind a 32-byte core_MemBlockHeader, chained
// from the first block to an end block of size 0. No lock here: the owners lock.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/memory/allocator.h"

enum : uint32_t {
  // Every block, the end block too, begins with its header; its data follows.
  core_BlockHeapHeaderBytes = sizeof(core_MemBlockHeader),
  // Blocks start and data sizes run in steps of this many bytes; the smallest
  // block holds one step of data.
  core_BlockHeapStep = 32,
  // The index's searches read eight 32-bit words at a time from places
  // aligned to their width.
  core_BlockHeapGroupBytes = 32,
};
static_assert(core_BlockHeapHeaderBytes % core_BlockHeapStep == 0, "a block's data starts on a step");

// The first-fit searches use an index of the free blocks, by size class: the
// sizes 32..1024 have a class each and the larger blocks share one. A sized
// class keeps up to 64 of its blocks in a bin (in any order) and the rest in
// a tree by address (a treap whose priorities are a hash of the address); it
// knows its lowest and highest block, so the lowest free block big enough is
// the lowest of the classes that fit: one pass over the classes' lowest
// words, without branches. For a request of more than 1024 bytes the large
// class's tree, in which each node knows the largest block of its subtree,
// finds it in logarithmic time. That block is exactly the one the chain walk
// would pick. A free block in a bin keeps its slot in its header's first
// spare word; one in a tree keeps its two child links in the spare words
// and, in the large class, that largest size in its last four data bytes
// (the data is otherwise 0xDD).
enum {
  core_BlockHeapClassCount = 34,  // 1..32: 32 to 1024 bytes, 33: larger; 0 unused
  core_BlockHeapBinSize = 64,
  // The classes' lowest and highest words, in whole groups of eight (the
  // slots past the classes stay empty).
  core_BlockHeapClassSlots = 40,
};
struct core_BlockHeap {
  core_MemBlockHeader* start;  // first block, null when not set up
  uint32_t length;             // bytes of the range
  core_MemBlockHeader* rover;  // lowest block a bottom-up search starts from
  core_MemBlockHeader* end;    // end block
  // Per class: the tree's root, the offset of its lowest block (0xFFFFFFFF
  // when empty) and the offset + 1 of its highest (0 when empty), all offsets
  // from start; the bins' entries fill their first binCount slots, the other
  // slots hold 0xFFFFFFFF.
  uint32_t freeRoot[core_BlockHeapClassCount];
  alignas(core_BlockHeapGroupBytes) uint32_t freeLowest[core_BlockHeapClassSlots];
  alignas(core_BlockHeapGroupBytes) uint32_t freeHighestEnd[core_BlockHeapClassSlots];
  uint8_t binCount[core_BlockHeapClassCount];
  alignas(core_BlockHeapGroupBytes) uint32_t bin[core_BlockHeapClassCount][core_BlockHeapBinSize];
};

// For tests: the heap's steps built for AVX2 on, where the processor has
// them, or off (the plain build); true when the AVX2 steps are on now.
bool core_BlockHeapSetWideSearch(bool on);
// Data size for a request of n bytes: n rounded up to 32; 0 when n cannot fit 32 bits.
uint32_t core_BlockHeapNeed(uint64_t n);
// Formats the range (start rounded up, end rounded down to 32). False (and the
// heap left unset) when the range is null or holds less than one 32-byte block.
bool core_BlockHeapFormat(core_BlockHeap* heap, void* rangeStart, void* rangeEnd);
// Whether p lies in the heap's blocks (false for null and before set-up).
inline bool core_BlockHeapContains(const core_BlockHeap* heap, const void* p) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p), s = reinterpret_cast<uintptr_t>(heap->start);
  return heap->start && a >= s + core_BlockHeapHeaderBytes && a < s + heap->length;
}
void* core_BlockHeapAllocBottom(core_BlockHeap* heap, uint64_t n);
void* core_BlockHeapAllocTop(core_BlockHeap* heap, uint64_t n);
// Frees a used block (its data filled with 0xDD) and merges free neighbours.
void core_BlockHeapFree(core_BlockHeap* heap, void* p);
// Counts and data bytes of the used and free blocks (end block excluded).
struct core_BlockHeapStats {
  uint32_t usedCount, usedSize, freeCount, freeSize, largestFree;
};
core_BlockHeapStats core_BlockHeapGetStats(const core_BlockHeap* heap);
// Walks the next links from the first block; true when the walk reaches the
// end block within the range and the index holds exactly the chain's free
// blocks in address order with the right largest sizes (anything broken gives
// false).
bool core_BlockHeapWalk(const core_BlockHeap* heap);
// The steps behind the calls above, for a caller that has made their checks
// itself (the engine allocator's common path): each is chosen once at
// start-up (built for AVX2 or plain).
//   take: the heap is set up and need is a multiple of 32 from 32 on; null
//         when no block fits.
//   give: b is a used block of the heap (header pattern, used, not the end).
typedef void* (*core_BlockHeapTake)(core_BlockHeap* heap, uint32_t need);
typedef void (*core_BlockHeapGive)(core_BlockHeap* heap, core_MemBlockHeader* b);
extern std::atomic<core_BlockHeapTake> core_BlockHeapTakeBottomStep;
extern std::atomic<core_BlockHeapTake> core_BlockHeapTakeTopStep;
extern std::atomic<core_BlockHeapGive> core_BlockHeapGiveStep;
// The data size for a request of n bytes as the calls above take it: n
// rounded up to 32, 32 for 0; 0 when that cannot fit 32 bits.
inline uint32_t core_BlockHeapNeed32(uint32_t n) {
  const uint32_t need = (n + (core_BlockHeapStep - 1)) & ~(core_BlockHeapStep - 1);  // wraps to 0 past 0xFFFFFFE0
  return n == 0 ? core_BlockHeapStep : need;
}
// core_BlockHeapFree for a p that core_BlockHeapContains.
inline void core_BlockHeapFreeInside(core_BlockHeap* heap, void* p) {
  constexpr uint32_t kCheck = 0xFFFFFFu | CORE_MEM_USED | CORE_MEM_END;
  core_MemBlockHeader* b = reinterpret_cast<core_MemBlockHeader*>(static_cast<char*>(p) - core_BlockHeapHeaderBytes);
  if ((b->mark & kCheck) != (CORE_MEM_PATTERN | CORE_MEM_USED)) return;
  core_BlockHeapGiveStep.load(std::memory_order_relaxed)(heap, b);
}

// Keeps newSize (rounded up) data bytes and makes the tail a free block.
// False when the tail would hold less than 32 data bytes.
bool core_BlockHeapShrink(core_BlockHeap* heap, void* p, uint32_t newSize);

inline core_MemBlockHeader* core_BlockHeader(const void* p) {
  return reinterpret_cast<core_MemBlockHeader*>(const_cast<char*>(static_cast<const char*>(p)) - core_BlockHeapHeaderBytes);
}
inline bool core_BlockUsed(const core_MemBlockHeader* h) { return (h->mark & CORE_MEM_USED) != 0; }
inline bool core_BlockIsEnd(const core_MemBlockHeader* h) { return (h->mark & CORE_MEM_END) != 0; }
inline bool core_BlockIsFirst(const core_MemBlockHeader* h) { return (h->mark & CORE_MEM_FIRST) != 0; }
