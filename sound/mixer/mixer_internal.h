// State the mixer's files share.
#pragma once
#include <cstdint>

#include <mikmod.h>

#include "sound/mixer/mixer.h"

// One soft voice.
struct VINFO {
  UBYTE kick;    // 1: start anew at the next pass
  UBYTE active;
  UWORD flags;   // sample flags
  SWORD handle;
  ULONG start;   // samples
  ULONG size;
  ULONG loopStart;
  ULONG loopEnd;
  ULONG frequency;  // Hz
  int volume;
  int panning;      // 0..255, 512 surround
  int ramp;         // frames of ramp left
  int left;         // volume factors
  int right;
  int oldLeft;
  int oldRight;
  int64_t current;    // samples x 2048
  int64_t increment;  // samples x 2048 per output frame
};

struct MixerState {
  void** samples;           // kMixerSampleHandles entries, pool 2
  ULONG lengths[kMixerSampleHandles];  // each handle's loaded length, bounding its voices
  VINFO* voices;            // pool 2
  int32_t* tick;            // kMixerTickFrames + 32 entries, pool 2
  UWORD mode;               // md_mode at Init
  int voiceCount;           // md_softchn at SetNumVoices
  int framesPerPass;
  uint32_t tickLeft;        // output frames until the next player tick
  bool adpcmStorage;
  bool quiet = false;       // VC_SetQuiet: voices advance, nothing is mixed
  bool memorySource;
  const void* memoryPointer;
};

extern MixerState g_Mixer;

constexpr int64_t kMixerOne = int64_t(1) << kMixerPositionBits;

// Bytes per output frame for the mode copy.
int Mixer_FrameBytes();
// Mixes frames of output (player ticks, passes, reverb, conversion).
void VC1_WriteSamples(SBYTE* out, ULONG frames);
// Mixes frames into the tick buffer for one voice; with out null the voice
// only moves on by the frames, as a silent voice does.
void VC1_AddChannel(VINFO* voice, int32_t* out, int frames);
// Reverb over one pass of the tick buffer (no-op before PlayStart).
void Mixer_ReverbStart(unsigned mixRate);
void Mixer_ReverbStop();
void Mixer_Reverb(int32_t* buffer, int frames, bool stereo, int amount);
// Decodes count samples of a compressed sample from first on into out.
void Mixer_DecodeSpan(const uint8_t* data, ULONG size, int64_t first, int count, int16_t* out);
