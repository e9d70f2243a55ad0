// Stand-in for the framework's sound-effect fades: updates and a stop.
#include "sound/layer/sound_fades_standin.h"

#include "sound/layer/vorozu.h"

namespace {
bool g_stopPending = false;
}  // namespace

void core_SoundFadeUpdate() {
  if (!Vorozu_Started()) return;
  if (g_stopPending) {
    g_stopPending = false;
    Vorozu_StopAllVoices();
  }
  for (int i = 0; i < kSoundUpdatesPerFrame; ++i) MikMod_Update();
}

void core_SoundFadeOutAll(int) { g_stopPending = true; }
