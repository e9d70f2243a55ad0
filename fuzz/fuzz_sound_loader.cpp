// The sound-effect loader (WAV, ".tix" and raw 8-bit forms) on arbitrary
// bytes, through the library started on its "nosound" driver; every sample
// that loads is started, mixed a little and freed, and the pools must give
// all of it back. The mix is one short buffer (the driver's own update mixes
// 32 KB, mostly ADPCM decoding of the same few blocks), and the pools and
// inputs are small, so that the target explores thousands of inputs a second.
#include <cstdint>
#include <cstdlib>

#include "sound/drivers/drv_openal_stream.h"
#include "sound/layer/vorozu.h"
#include "sound/loader/sample_loader.h"
#include "sound/mixer/mixer.h"
#include "sound/pools/sound_pool.h"

namespace {

constexpr uint32_t kGeneralPool = 256 << 10;
constexpr uint32_t kSamplePool = 1 << 20;
// An input this size, as 16-bit samples, still fits the pool of samples.
constexpr size_t kMaxInput = 128 << 10;
alignas(16) uint8_t g_memory[kGeneralPool + kSamplePool];
SBYTE g_mix[4096];

bool Start() {
  VorozuMemory memory{kGeneralPool, kSamplePool, sizeof g_memory, g_memory};
  if (!Vorozu_SetupMemory(&memory)) return false;
  drv_openal_SetLoader([] { return 0; });  // no sound device: "nosound"
  return Vorozu_Init(44100, 0, 1, 0, 0, 16, 16) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = Start();
  if (!started) std::abort();
  if (size == 0 || size > kMaxInput) return 0;
  SoundPool_Select(1);
  SAMPLE* s = Sample_LoadMem(reinterpret_cast<const char*>(data), static_cast<int>(size));
  SoundPool_Select(0);
  if (!s) return 0;
  if (s->loopend > s->length || s->loopstart > s->loopend) std::abort();
  int voice = Vorozu_PlaySample(s, kVorozuPlayKeepFlags, 128, 255, 0);
  VC1_WriteBytes(g_mix, sizeof g_mix);
  Vorozu_StopVoice(voice);
  Sample_Free(s);
  if (SoundPool_UsedBlocks(&g_SoundPools[1]) != 0) std::abort();
  return 0;
}
