// The library's VC_ entry points: each a call through the operations table.
#include "sound/mixer/mixer.h"

namespace {

// Forwards each VC_ library call through one slot of a function table to the matching VC1_ mixer
// function. The table g_table is the only state here: it starts as a copy of kMixer, and
// VC_SetupPointers copies kMixer in again, so calls reach the same functions before and after it.
// Arguments and results pass through unchanged, with no range check on voices, handles or sizes at
// this level.
struct MixerTable {
  int (*init)(void);
  void (*exit)(void);
  int (*setNumVoices)(void);
  ULONG (*sampleSpace)(int);
  ULONG (*sampleLength)(int, SAMPLE*);
  int (*playStart)(void);
  void (*playStop)(void);
  SWORD (*sampleLoad)(struct SAMPLOAD*, int);
  void (*sampleUnload)(SWORD);
  ULONG (*writeBytes)(SBYTE*, ULONG);
  ULONG (*silenceBytes)(SBYTE*, ULONG);
  void (*voiceSetVolume)(UBYTE, UWORD);
  UWORD (*voiceGetVolume)(UBYTE);
  void (*voiceSetFrequency)(UBYTE, ULONG);
  ULONG (*voiceGetFrequency)(UBYTE);
  void (*voiceSetPanning)(UBYTE, ULONG);
  ULONG (*voiceGetPanning)(UBYTE);
  void (*voicePlay)(UBYTE, SWORD, ULONG, ULONG, ULONG, ULONG, UWORD);
  void (*voiceStop)(UBYTE);
  BOOL (*voiceStopped)(UBYTE);
  SLONG (*voiceGetPosition)(UBYTE);
  ULONG (*voiceRealVolume)(UBYTE);
};

// Slots are filled by position, so the order must follow the members of MixerTable. The compiler
// catches only a type mismatch: voiceGetFrequency, voiceGetPanning and voiceRealVolume share one
// signature, so swapping two of them would build and call the wrong function.
constexpr MixerTable kMixer = {
    VC1_Init,           VC1_Exit,           VC1_SetNumVoices,      VC1_SampleSpace,       VC1_SampleLength,
    VC1_PlayStart,      VC1_PlayStop,       VC1_SampleLoad,        VC1_SampleUnload,      VC1_WriteBytes,
    VC1_SilenceBytes,   VC1_VoiceSetVolume, VC1_VoiceGetVolume,    VC1_VoiceSetFrequency, VC1_VoiceGetFrequency,
    VC1_VoiceSetPanning, VC1_VoiceGetPanning, VC1_VoicePlay,       VC1_VoiceStop,         VC1_VoiceStopped,
    VC1_VoiceGetPosition, VC1_VoiceRealVolume};

// Filled from the start, so no entry point calls through a null slot.
MixerTable g_table = kMixer;

}  // namespace

extern "C" {

void VC_SetupPointers(void) { g_table = kMixer; }

int VC_Init(void) { return g_table.init(); }
void VC_Exit(void) { g_table.exit(); }
int VC_SetNumVoices(void) { return g_table.setNumVoices(); }
ULONG VC_SampleSpace(int type) { return g_table.sampleSpace(type); }
ULONG VC_SampleLength(int type, SAMPLE* s) { return g_table.sampleLength(type, s); }
int VC_PlayStart(void) { return g_table.playStart(); }
void VC_PlayStop(void) { g_table.playStop(); }
SWORD VC_SampleLoad(struct SAMPLOAD* load, int type) { return g_table.sampleLoad(load, type); }
void VC_SampleUnload(SWORD handle) { g_table.sampleUnload(handle); }
// The result can be below bytes, because VC1_WriteBytes handles whole frames only: 1023 bytes at 4
// bytes a frame give 255 frames and a result of 1020.
ULONG VC_WriteBytes(SBYTE* buffer, ULONG bytes) { return g_table.writeBytes(buffer, bytes); }
// The fill follows the output mode: 0 for 16-bit samples, 0x80 for 8-bit ones, which Convert
// centres on 128.
ULONG VC_SilenceBytes(SBYTE* buffer, ULONG bytes) { return g_table.silenceBytes(buffer, bytes); }
void VC_VoiceSetVolume(UBYTE voice, UWORD volume) { g_table.voiceSetVolume(voice, volume); }
UWORD VC_VoiceGetVolume(UBYTE voice) { return g_table.voiceGetVolume(voice); }
void VC_VoiceSetFrequency(UBYTE voice, ULONG frequency) { g_table.voiceSetFrequency(voice, frequency); }
ULONG VC_VoiceGetFrequency(UBYTE voice) { return g_table.voiceGetFrequency(voice); }
void VC_VoiceSetPanning(UBYTE voice, ULONG panning) { g_table.voiceSetPanning(voice, panning); }
ULONG VC_VoiceGetPanning(UBYTE voice) { return g_table.voiceGetPanning(voice); }
void VC_VoicePlay(UBYTE voice, SWORD handle, ULONG start, ULONG size, ULONG loopStart, ULONG loopEnd, UWORD flags) {
  g_table.voicePlay(voice, handle, start, size, loopStart, loopEnd, flags);
}
void VC_VoiceStop(UBYTE voice) { g_table.voiceStop(voice); }
BOOL VC_VoiceStopped(UBYTE voice) { return g_table.voiceStopped(voice); }
SLONG VC_VoiceGetPosition(UBYTE voice) { return g_table.voiceGetPosition(voice); }
ULONG VC_VoiceRealVolume(UBYTE voice) { return g_table.voiceRealVolume(voice); }

}  // extern "C"
