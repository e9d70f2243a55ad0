// Memory banks: up to two further block heaps, each over an area taken from the
// C runtime heap, made from the profile's memory entries so the renderer, the
// picture library, the sound layer and the save store take their large blocks
// from the bank the profile gives them. Same block layout as the engine heap.
//
// Once the engine allocator has been moved onto a bank, requests on that bank
// go to the engine allocator, so the area has one rover and one end block.
#pragma once
#include <cstdint>

#include "core/memory/block_heap.h"

enum { VR_ALLOC_MAX_BANKS = 2 };

struct vrAllocBank {
  core_BlockHeap heap;  // start aligned to 32, length, rover, end block
  uint32_t fromTop;     // allocate-from-top flag, 0 at set-up
};

// table: a 32-bit bank count, then one 32-bit size per bank. 0 for a null
// table, a count of 3 or more, or a bank that could not be made.
int vrAllocInit(const uint32_t* table);
int vrAllocMakeBanks();
int vrAllocCheckTable(const uint32_t* table);
void* vrAllocGetBankArea(int bank);
int vrAllocBankCount();

void* vrAlloc(int bank, uint32_t size);
void* vrAllocHead(int bank, uint32_t size);
void* vrAllocTail(int bank, uint32_t size);
void vrFree(int bank, void* p);
// Give the areas back (an area the engine allocator runs on is kept).
void vrAllocFreeBanks();
void vrAllocRelease();

uint32_t vrAllocUsedCount(int bank);
uint32_t vrAllocUsedSize(int bank);
uint32_t vrAllocFreeCount(int bank);
uint32_t vrAllocFreeSize(int bank);
uint32_t vrAllocLargestFree(int bank);
uint32_t vrAllocBlockSize(const void* p);
void vrAllocSetFromTop(int bank, uint32_t flag);
// 1 when the block now holds newSize (rounded up to 32) bytes and its tail is a
// free block; 0 when the tail would be too small for a block of its own.
int vrAllocShrink(int bank, void* p, uint32_t newSize);
// 1 when the chain runs from the first block to the end block.
int vrAllocWalk(int bank);
