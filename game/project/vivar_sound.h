// The sound calls the game makes: effects by slot, the effect table's
// loading, the global volume and the output switch. They go through one
// table, set to the engine's sample slots and the sound layer, so tests
// can record them; an entry set to null does nothing (plays no voice: -1).
// Main thread only.
#pragma once

struct VivarSoundCalls {
  int (*play)(int slot, int loop, int panning, int volume, int frequency);
  void (*loadSamples)(const char* const* names, int count);
  void (*setVolume)(int volume);
  void (*disableOutput)();
  void (*enableOutput)();
  void (*musicFadeOut)(int frames);
};
extern VivarSoundCalls g_VivarSound;

// Effect slots loaded by the top task.
enum VivarEffect {
  VivarSfxBip = 0, VivarSfxLobby = 1, VivarSfxMessage = 2, VivarSfxStart = 3,
  VivarSfxTouch = 4, VivarSfxTurn = 5, VivarSfxValid = 6, VivarSfxWrong = 7, VivarEffectCount = 8,
};
extern const char* const kVivarEffectNames[VivarEffectCount];

// Plays an effect once, centred, at full volume, at its own rate: the voice,
// -1 when none.
int vivar_PlayEffect(int slot);
void vivar_LoadEffects();
void vivar_SetVolume(int volume);
void vivar_SoundOutput(bool on);
void vivar_MusicFadeOut(int frames);
