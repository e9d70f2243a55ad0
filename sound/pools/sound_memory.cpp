// The library's memory entry points: no process heap, only the sound pools.
#include "sound/pools/sound_memory.h"

#include <cstdint>
#include <cstring>

#include "sound/mikmod_internal.h"
#include "sound/pools/sound_pool.h"

namespace {

void OutOfMemory() {
  MikMod_errno = MMERR_OUT_OF_MEMORY;
  if (_mm_errorhandler) _mm_errorhandler();
}

void* ZeroedFrom(int pool, size_t size) {
  void* p = SoundPool_Alloc(&g_SoundPools[pool], size);
  if (!p) {
    OutOfMemory();
    return nullptr;
  }
  std::memset(p, 0, size);
  return p;
}

// count x size in 64 bits; a product beyond the pools' 32-bit sizes fails.
void* ZeroedArray(int pool, size_t count, size_t size) {
  if (size != 0 && count > UINT32_MAX / size) {
    OutOfMemory();
    return nullptr;
  }
  return ZeroedFrom(pool, count * size);
}

}  // namespace

extern "C" {

void* MikMod_malloc(size_t size) { return ZeroedFrom(SoundPool_Selected(), size); }

void* MikMod_calloc(size_t count, size_t size) { return ZeroedArray(SoundPool_Selected(), count, size); }

void* MikMod_realloc(void* old, size_t size) {
  if (!old) return MikMod_malloc(size);
  bool known = false;
  for (const SoundPool& pool : g_SoundPools) known = known || SoundPool_Owns(&pool, old);
  if (!known) return nullptr;  // not a block of ours: its size is unknown
  void* p = MikMod_malloc(size);
  if (!p) return nullptr;  // the old block stays
  size_t oldSize = SoundPool_BlockSize(old);
  std::memcpy(p, old, oldSize < size ? oldSize : size);
  SoundPool_FreeOwned(old);
  return p;
}

CHAR* MikMod_strdup(const CHAR* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  auto* p = static_cast<CHAR*>(MikMod_malloc(n));
  if (p) std::memcpy(p, text, n);
  return p;
}

void MikMod_free(void* block) { SoundPool_FreeOwned(block); }

void* _mm_calloc_static(size_t count, size_t size) { return ZeroedArray(kSoundPoolStatic, count, size); }

void _mm_free_static(void* block) { SoundPool_FreeOwned(block); }

void* _mm_malloc_sample(size_t size) { return MikMod_malloc(size); }

void _mm_free_sample(void* block) { SoundPool_FreeOwned(block); }

}  // extern "C"
