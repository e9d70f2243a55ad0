// Engine allocator: one first-fit block heap over a caller-given range, with
// 32-byte block headers and sizes rounded up to 32. Objects are taken from the
// bottom, short-lived texts from the top. Thread-safe: one lock guards the heap.
//
// Before a heap is set up, allocation falls back on the C runtime heap; a free
// is routed by address: inside the heap -> heap, inside a range the heap was
// moved away from -> left alone, a fallback block -> the C runtime heap.
// Running out of heap is a fatal stop: no caller checks for null (except
// those of core_MemAllocOrNull).
#pragma once
#include <cstddef>
#include <cstdint>

struct alignas(32) core_MemBlockHeader {
  uint32_t mark;  // 0xAAAAAA in bits 0..23, bit 24 used, bit 25 first, bit 26 end
  uint32_t size;  // data bytes after the header, a multiple of 32
  core_MemBlockHeader* prev;
  core_MemBlockHeader* next;
  // Spare words: while the block is free, its place in the index of free
  // blocks, so a search skips the used blocks: its slot in its class's bin,
  // or the byte offsets from the heap's first block of its left and right
  // children in a tree (0xFFFFFFFF = none).
  uint32_t freePrev;
  uint32_t freeNext;
};
static_assert(sizeof(core_MemBlockHeader) == 32, "block header must stay 32 bytes");

enum : uint32_t {
  CORE_MEM_PATTERN = 0xAAAAAAu,
  CORE_MEM_USED = 1u << 24,
  CORE_MEM_FIRST = 1u << 25,
  CORE_MEM_END = 1u << 26,
};

struct core_BlockHeap;

// Sets the heap up over the range. A null or too-small range is reported and
// leaves the heap in service unchanged.
void core_MemInit(void* rangeStart, void* rangeEnd);
void* core_MemAlloc(uint32_t size);  // direction from core_MemSetAllocFromTop
void* core_MemAllocFromBottom(uint32_t size);
void* core_MemAllocFromTop(uint32_t size);
// As core_MemAlloc, but null when the heap cannot hold size bytes, for the
// few callers whose request comes from outside (a profile's budget) and who
// can go on without the block.
void* core_MemAllocOrNull(uint32_t size);
void core_MemFree(void* p);
uint32_t core_MemBlockSize(const void* p);
// The switch is per thread, so one thread's texts never turn another thread's
// objects upside down; prefer the explicit calls above.
void core_MemSetAllocFromTop(unsigned char flag);

// The first block of the heap in service, null before set-up.
const void* core_MemHeapStart();
// Runs fn on the heap in service while holding its lock (nothing when no heap).
void core_MemVisit(void (*fn)(core_BlockHeap* heap, void* context), void* context);
// Reports "Memory error, impossible d'allouer %d bytes\n" and stops the program.
[[noreturn]] void core_MemFatal(uint64_t size);
