// Engine allocator: one first-fit block heap over a caller-given range, with
// 32-byte block headers and sizes rounded up to 32. Objects are taken from the
// bottom, short-lived texts from the top. Thread-safe: one lock guards the heap.
//
// Before a heap is set up, allocation falls back on malloc; a free is routed by
// address: inside the heap -> heap, inside a retired heap -> ignored, else free().
#pragma once
#include <cstddef>
#include <cstdint>

struct core_MemBlockHeader {
  uint32_t mark;  // 0xAAAAAA in bits 0..23, bit 24 used, bit 25 first, bit 26 end
  uint32_t size;  // data bytes after the header, a multiple of 32
  core_MemBlockHeader* prev;
  core_MemBlockHeader* next;
  uint8_t unused[32 - 8 - 2 * sizeof(void*)];
};
static_assert(sizeof(core_MemBlockHeader) == 32, "block header must stay 32 bytes");

enum : uint32_t {
  CORE_MEM_PATTERN = 0xAAAAAAu,
  CORE_MEM_USED = 1u << 24,
  CORE_MEM_FIRST = 1u << 25,
  CORE_MEM_END = 1u << 26,
};

void core_MemInit(void* rangeStart, void* rangeEnd);
void* core_MemAlloc(uint32_t size);            // direction from core_MemSetAllocFromTop
void* core_MemAllocFromBottom(uint32_t size);
void* core_MemAllocFromTop(uint32_t size);
void core_MemFree(void* p);
uint32_t core_MemBlockSize(const void* p);
// Per-thread switch kept for callers that set a direction around a call.
void core_MemSetAllocFromTop(unsigned char flag);
