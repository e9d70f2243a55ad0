// Sound memory pools: the music library and the software mixer never use the
// process heap. Each pool is a first-fit block list inside a fixed area handed
// over at start-up: pool 0 takes the library's general allocations, pool 1 the
// sample data while a sound file is loaded, pool 2 (over a 64 KB static area)
// the mixer's fixed tables and the library's driver list text.
//
// Every block has a 16-byte header in front of its payload. The header links
// its neighbours by 32-bit byte offsets from the pool's first header (so the
// header stays 16 bytes on 64-bit hosts); payloads are 8-byte aligned and
// their sizes multiples of 8, since the pools hold pointers and 64-bit fields.
// No lock: callers hold the library's mutexes or run on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>

struct SoundPoolHeader {
  uint32_t flags;  // 0xAAAAAA in bits 0..23, plus the bits below
  uint32_t size;   // payload bytes, a multiple of 8
  uint32_t prev;   // offset of the previous header from the first, or kSoundPoolNone
  uint32_t next;   // offset of the next header from the first, or kSoundPoolNone
};
static_assert(sizeof(SoundPoolHeader) == 16, "pool headers are 16 bytes");

constexpr uint32_t kSoundPoolPattern = 0x00AAAAAAu;
constexpr uint32_t kSoundPoolUsed = 1u << 24;
constexpr uint32_t kSoundPoolFirst = 1u << 25;
constexpr uint32_t kSoundPoolEnd = 1u << 26;
constexpr uint32_t kSoundPoolNone = 0xFFFFFFFFu;  // the null link (offset 0 is the first header)
constexpr size_t kSoundPoolHeaderSize = sizeof(SoundPoolHeader);
constexpr size_t kSoundPoolAlign = 8;
constexpr int kSoundPoolCount = 3;
constexpr size_t kSoundPoolStaticSize = 65536;  // pool 2's area

enum SoundPoolId { kSoundPoolGeneral = 0, kSoundPoolSamples = 1, kSoundPoolStatic = 2 };

struct SoundPool {
  uint8_t* start;                // the area as handed over
  uint64_t end;                  // its end address
  SoundPoolHeader* first;        // first block header (start rounded up to 8); null: not set up
  uint32_t usable;               // (end rounded down to 8) - first
  int direction;                 // 0: first fit from the front; else from the back
  SoundPoolHeader* cursor;       // lowest block that may be free
  SoundPoolHeader* sentinel;     // the end header
};

// Sets the pool up over [start, end): a first block holding all but the two
// headers and the end sentinel. Nothing happens when start equals end; an area
// too small for the two headers leaves the pool empty (never set up). Areas
// beyond 4 GB use their first 4 GB (offsets are 32-bit).
void SoundPool_Init(SoundPool* pool, void* start, void* end);
// Payload of at least size bytes (8-byte aligned, not cleared), or null when
// no free block fits, the pool was never set up or the size does not fit.
void* SoundPool_Alloc(SoundPool* pool, size_t size);
// Frees and merges with free neighbours; ignores a pool never set up, a null
// payload and a block not in use.
void SoundPool_Free(SoundPool* pool, void* payload);
// Clears the area and the record and sets the pool up again over the same area.
void SoundPool_Reset(SoundPool* pool);
// Keeps the first newSize bytes (rounded up to 8) of the block and makes the
// rest, less one header, a free block after it (not merged with a following
// free block). Does nothing unless newSize + 16 fits in the old payload.
void SoundPool_Shrink(SoundPool* pool, void* payload, size_t newSize);

// Statistics, each a walk from the first block to the sentinel.
int SoundPool_UsedBlocks(const SoundPool* pool);
size_t SoundPool_UsedBytes(const SoundPool* pool);
int SoundPool_FreeBlocks(const SoundPool* pool);
size_t SoundPool_FreeBytes(const SoundPool* pool);
size_t SoundPool_LargestFree(const SoundPool* pool);
// The payload size recorded in the block's header.
uint32_t SoundPool_BlockSize(const void* payload);

// True when the payload lies inside the pool's area.
bool SoundPool_Owns(const SoundPool* pool, const void* payload);
// The header at an offset from the pool's first header, or null for kSoundPoolNone.
SoundPoolHeader* SoundPool_HeaderAt(const SoundPool* pool, uint32_t offset);

// The three pools of the sound layer, the selected one (0 or 1) and pool 2's
// static area.
extern SoundPool g_SoundPools[kSoundPoolCount];
void SoundPool_Select(int pool);
int SoundPool_Selected();
uint8_t* SoundPool_StaticArea();
// Frees a payload into whichever of the three pools owns its address; a
// payload none of them owns is left alone.
void SoundPool_FreeOwned(void* payload);
