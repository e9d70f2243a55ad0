// Module loading and samples over memory: part of the layer, no caller.
#include "sound/layer/vorozu_internal.h"
#include "sound/mixer/mixer.h"
#include "sound/reader/sample_reader.h"

MODULE* Vorozu_LoadModule(const char* name) {
  if (!name) return nullptr;
  vrFile file = vrFileOpen(name);
  if (!file) return nullptr;
  g_VorozuFile = file;
  MODULE* module = Player_LoadGeneric(Vorozu_FileReader(), kVorozuModuleChannels, 0);
  vrFileClose(file);
  g_VorozuFile = nullptr;
  return module;
}

SAMPLE* Vorozu_SampleFromMemory(const void* data, uint32_t length, uint32_t loopStart, uint32_t speed) {
  // Without the memory source the mixer would read from no reader; held
  // compressed it would have to encode from one.
  if (!data || !VC_MemorySource() || VC_AdpcmStorage()) return nullptr;
  VC_SetMemorySourcePointer(data);
  auto* s = static_cast<SAMPLE*>(MikMod_calloc(1, sizeof(SAMPLE)));
  if (!s) return nullptr;
  s->speed = speed;
  s->volume = 64;
  s->panning = PAN_CENTER;
  s->length = length;
  s->loopstart = loopStart;
  s->loopend = length / 2;
  s->flags = SF_LOOP;
  s->inflags = s->flags;
  s->handle = -1;
  if (!SL_RegisterSample(s, MD_SNDFX, nullptr) || SL_LoadSamples()) {
    MikMod_free(s);
    return nullptr;
  }
  return s;
}
