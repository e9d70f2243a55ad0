// A sound effect loaded through the file layer, with the first loop of its
// WAV "smpl" chunk: byte 0 sets how many junk bytes stand before the WAV in
// the file (the load starts where the file stands); the rest is the file.
// A loop never reaches past the sample nor ends before it starts, and the sample plays, mixes and goes
// back to its pool.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/files/file_layer.h"
#include "fuzz/quiet_file_errors.h"
#include "fuzz/scratch_file.h"
#include "sound/drivers/drv_openal_stream.h"
#include "sound/layer/vorozu.h"
#include "sound/loader/sample_loader.h"
#include "sound/pools/sound_pool.h"
#include "sound/sample_flags.h"

namespace {

// Small pools: the inputs stay small, and a pool this size is quick to clear.
alignas(16) uint8_t g_memory[(256 << 10) + (1 << 20)];

bool Start() {
  fuzzQuietFileErrors();
  VorozuMemory memory{256 << 10, 1 << 20, sizeof g_memory, g_memory};
  if (!Vorozu_SetupMemory(&memory)) return false;
  drv_openal_SetLoader([] { return 0; });  // no sound device: "nosound"
  return Vorozu_Init(44100, 0, 1, 0, 0, 16, 16) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = Start();
  if (!started) std::abort();
  if (size < 1 || size > (256u << 10)) return 0;
  const uint32_t junk = data[0] % 8;
  std::string bytes(junk, '\x5A');
  bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path =
      fuzzWriteScratch("effect.wav", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (path.empty()) return 0;
  vrFile file = vrFileOpen(path.c_str());
  if (!file) return 0;
  if (junk && vrFileSeek(&file, junk, 0) != 0) {
    if (file) vrFileClose(file);
    return 0;
  }
  SAMPLE* s = Vorozu_LoadWav(file);
  if (file) vrFileClose(file);
  if (SoundPool_Selected() != 0) __builtin_trap();  // the general pool again on every way out
  if (!s) return 0;
  // A looping sample's loop lies inside it and runs forward.
  if (s->loopend > s->length || ((s->flags & SF_LOOP) && s->loopstart >= s->loopend)) __builtin_trap();
  int voice = Vorozu_PlaySample(s, kVorozuPlayKeepFlags, 128, 255, 0);
  MikMod_Update();
  Vorozu_StopVoice(voice);
  Sample_Free(s);
  if (SoundPool_UsedBlocks(&g_SoundPools[1]) != 0) __builtin_trap();
  return 0;
}
