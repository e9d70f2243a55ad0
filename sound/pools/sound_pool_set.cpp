// The sound layer's three pools, the selector and pool 2's static area.
#include "sound/pools/sound_pool.h"

SoundPool g_SoundPools[kSoundPoolCount];

namespace {
int g_selected = kSoundPoolGeneral;
alignas(16) uint8_t g_staticArea[kSoundPoolStaticSize];
}  // namespace

void SoundPool_Select(int pool) {
  if (pool >= 0 && pool < kSoundPoolCount) g_selected = pool;
}

int SoundPool_Selected() { return g_selected; }

uint8_t* SoundPool_StaticArea() { return g_staticArea; }

// A block goes back to the pool whose area holds it, whichever is selected:
// the mixer frees sample data (pool 1) while pool 0 is selected.
void SoundPool_FreeOwned(void* payload) {
  if (!payload) return;
  for (SoundPool& pool : g_SoundPools) {
    if (SoundPool_Owns(&pool, payload)) {
      SoundPool_Free(&pool, payload);
      return;
    }
  }
}
