// The sound-effect loader (WAV, ".tix" and raw 8-bit forms) on arbitrary
// bytes, through the library started on its "nosound" driver; every sample
// that loads is started, mixed a little and freed, and the pools must give
// all of it back.
#include <cstdint>
#include <cstdlib>

#include "sound/drivers/drv_openal_stream.h"
#include "sound/layer/vorozu.h"
#include "sound/loader/sample_loader.h"
#include "sound/pools/sound_pool.h"

namespace {

alignas(16) uint8_t g_memory[(1 << 20) + (4 << 20)];

bool Start() {
  VorozuMemory memory{1 << 20, 4 << 20, sizeof g_memory, g_memory};
  if (!Vorozu_SetupMemory(&memory)) return false;
  drv_openal_SetLoader([] { return 0; });  // no sound device: "nosound"
  return Vorozu_Init(44100, 0, 1, 0, 0, 16, 16) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = Start();
  if (!started) std::abort();
  if (size == 0 || size > (1 << 20)) return 0;
  SoundPool_Select(1);
  SAMPLE* s = Sample_LoadMem(reinterpret_cast<const char*>(data), static_cast<int>(size));
  SoundPool_Select(0);
  if (!s) return 0;
  if (s->loopend > s->length || s->loopstart > s->loopend) std::abort();
  int voice = Vorozu_PlaySample(s, kVorozuPlayKeepFlags, 128, 255, 0);
  MikMod_Update();
  Vorozu_StopVoice(voice);
  Sample_Free(s);
  if (SoundPool_UsedBlocks(&g_SoundPools[1]) != 0) std::abort();
  return 0;
}
