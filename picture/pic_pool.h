// Arena pools: numbered first-fit heaps over caller-given memory ranges, with
// 16-byte block headers. The PNG front end lays pool 0 over the free part of
// the work buffers before each decode or encode.
#pragma once
#include <cstdint>

enum { PIC_POOL_COUNT = 4, PIC_POOL_HEADER = 16 };

// Block flags: the pattern in bits 0..23 and three state bits.
enum : uint32_t {
  PIC_POOL_PATTERN = 0xAAAAAAu,
  PIC_POOL_USED = 1u << 24,
  PIC_POOL_FIRST = 1u << 25,
  PIC_POOL_END = 1u << 26,
};

struct picPoolStats {
  uint32_t usedBlocks, usedBytes, freeBlocks, freeBytes, largestFree;
};

// 1 when the pool is laid out, 0 for a bad pool number or a range too small.
// The range is heap or private anonymous memory: a reset clears it by
// giving its whole pages back to the system (host_MemoryZero).
int picPoolSetup(int pool, void* start, void* end);
int picPoolReset(int pool);
void* picPoolAlloc(int pool, uint32_t size);
void* picPoolCalloc(uint32_t size);
void picPoolFree(int pool, void* p);
void picPoolFreeDefault(void* p);
void* picPoolRealloc(void* p, uint32_t size);
int picPoolGetStats(int pool, picPoolStats* out);
void picPoolSetMode(int pool, int mode);
