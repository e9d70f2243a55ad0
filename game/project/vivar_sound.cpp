/*
 * Sends the game's sound requests through the g_VivarSound table; each wrapper checks its entry
 * for null before the call, so entries can be removed or replaced at run time.
 */
#include "game/project/vivar_sound.h"

#include "scene/sound/sound_samples.h"
#include "sound/layer/vorozu.h"

namespace {
void LoadSamples(const char* const* names, int count) { core_SoundLoadSamples(names, count); }
// The library's output switch acts only once the sound layer has started.
void OutputOff() {
  // Before the layer has started the request is dropped, not remembered.
  if (Vorozu_Started()) MikMod_DisableOutput();
}
void OutputOn() {
  if (Vorozu_Started()) MikMod_EnableOutput();
}
}  // namespace

VivarSoundCalls g_VivarSound = {core_SoundPlay, LoadSamples, Vorozu_SetVolume, OutputOff, OutputOn, core_MusicFadeOut};

// The order must follow VivarEffect, whose values are the slots: SFX_Message, third here, is slot
// 2.
const char* const kVivarEffectNames[VivarEffectCount] = {"SFX_Bip",  "SFX_Lobby", "SFX_Message", "SFX_Start",
                                                         "SFX_Touch", "SFX_Turn", "SFX_Valid",   "SFX_Wrong"};

int vivar_PlayEffect(int slot) { return g_VivarSound.play ? g_VivarSound.play(slot, 0, 128, 255, 0) : -1; }

void vivar_LoadEffects() {
  if (g_VivarSound.loadSamples) g_VivarSound.loadSamples(kVivarEffectNames, VivarEffectCount);
}

void vivar_SetVolume(int volume) {
  if (g_VivarSound.setVolume) g_VivarSound.setVolume(volume);
}

void vivar_SoundOutput(bool on) {
  void (*call)() = on ? g_VivarSound.enableOutput : g_VivarSound.disableOutput;
  if (call) call();
}

void vivar_MusicFadeOut(int frames) {
  // A count below 1 is raised to 1.
  if (g_VivarSound.musicFadeOut) g_VivarSound.musicFadeOut(frames < 1 ? 1 : frames);
}
