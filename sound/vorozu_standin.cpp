// Stand-in for the sound layer: memory set-up, a start that finds no output, empty fades.
#include "sound/vorozu_standin.h"

int g_VorozuMusicVoice = -1;

namespace {
// The three sound pools: music, samples and a fixed 64 KB area.
struct Pool {
  uint8_t* start;
  uint32_t size;
};
Pool g_pools[3];
uint8_t g_fixedPool[65536];
}  // namespace

int Vorozu_SetupMemory(VorozuMemory* record) {
  if (!record || !record->memory) return 0;
  uint8_t* block = static_cast<uint8_t*>(record->memory);
  g_pools[0] = {block, record->musicSize};
  g_pools[1] = {block + record->musicSize, record->sampleSize};
  g_pools[2] = {g_fixedPool, sizeof g_fixedPool};
  return 1;
}

// No output driver is registered yet: the start fails and nothing plays.
int Vorozu_Init(uint16_t mixRate, int modeA, int modeB, int interpolation, int musicVoices, int effectVoices,
                int option) {
  return 0;
}

void core_SoundFadeUpdate() {}
void core_SoundFadeOutAll(int speed) {}
