// The sound table's port over the sound layer and the music library.
#include <mikmod.h>

#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "scene/sound/sound_port_internal.h"
#include "sound/layer/vorozu.h"

namespace {

// Connects the sound table to the sound layer and MikMod through plain functions gathered in one
// table of pointers. Samples travel as void pointers, so the table needs no library types; they
// become SAMPLE pointers again here. Stopping all voices and the update do nothing until the layer
// has started.
void* LoadSample(const char* fileName) {
  vrFile file = vrFileOpen(fileName);
  if (!file) return nullptr;
  SAMPLE* sample = Vorozu_LoadWav(file);
  // Closed before the result is looked at, so a failed load releases the file too.
  vrFileClose(file);
  // With the sound layer running, a sample an archive holds that does not
  // load marks the archive damaged.
  if (!sample && Vorozu_Started()) vrArchiveNoteUnreadable(fileName);
  return sample;
}

int PlaySample(void* sample, int loop, int panning, int volume, int frequency) {
  return Vorozu_PlaySample(static_cast<SAMPLE*>(sample), loop ? kVorozuPlayLoop : kVorozuPlayKeepFlags, panning,
                           volume, frequency);
}

int VoiceStopped(int voice) { return Vorozu_VoiceStopped(voice); }
void StopVoice(int voice) { Vorozu_StopVoice(voice); }
void StopAllVoices() {
  if (Vorozu_Started()) Vorozu_StopAllVoices();
}
void SetVoiceVolume(int voice, int volume) { Voice_SetVolume(static_cast<SBYTE>(voice), static_cast<UWORD>(volume)); }
int GetVoiceVolume(int voice) { return Voice_GetVolume(static_cast<SBYTE>(voice)); }
void SetVoiceFrequency(int voice, int frequency) {
  Voice_SetFrequency(static_cast<SBYTE>(voice), static_cast<ULONG>(frequency));
}
void SetVolume(int volume) { Vorozu_SetVolume(volume); }
void Update() {
  if (Vorozu_Started()) MikMod_Update();
}
int MusicVoice() { return g_VorozuMusicVoice; }

}  // namespace

// Filled by position, so the order must follow core_SoundPort. Several entries share a signature,
// StopVoice and SetVolume for one, and swapping them would still compile.
const core_SoundPort g_SoundLayerPort = {LoadSample,     PlaySample,     VoiceStopped,      StopVoice, StopAllVoices,
                                        SetVoiceVolume, GetVoiceVolume, SetVoiceFrequency, SetVolume, Update,
                                        MusicVoice};
