// Software mixer (virtual channels): keeps sample data in up to 384 handles,
// plays the library's soft-voice count of voices with 11-bit fixed-point
// positions, mixes each pass into a 32-bit tick buffer, adds reverb and
// writes 16-bit or 8-bit output for the output drivers.
//
// Samples may be held as IMA ADPCM blocks (decoded span by span inside the
// mixing routines) and sample data may be copied from a memory source
// instead of being read; every allocation comes from the sound pools. The
// library reaches the mixer through its VC_ entry points, which call through
// the table VC_SetupPointers fills (this module defines them all).
// Runs under the library's voice mutex on the thread that drives the output
// driver; no lock of its own.
#pragma once
#include <cstdint>

#include <mikmod.h>

constexpr int kMixerSampleHandles = 384;
constexpr int kMixerTickFrames = 8192;          // mono frames per pass (4,096 stereo)
constexpr int kMixerPositionBits = 11;          // positions are samples x 2048
constexpr int kMixerRampFrames = 64;            // length of a volume or panning ramp
constexpr int kMixerVolumeRampStep = 32;        // a larger volume change ramps
constexpr int kMixerPanningRampStep = 48;       // a larger panning change ramps
constexpr int kMixerDecodeScratch = 1024;       // ADPCM samples decoded per piece
constexpr int kMixerMaxReverb = 15;

extern "C" {
// Fills the VC_ table with this mixer's operations.
void VC_SetupPointers(void);

// Samples loaded after VC_SetAdpcmStorage(1) are held ADPCM-compressed.
void VC_SetAdpcmStorage(int on);
int VC_AdpcmStorage(void);
// With the memory source on, sample data is copied from the pointer last
// given to VC_SetMemorySourcePointer (the sample's length in bytes) instead
// of being read, and the reader skips its file seeks.
void VC_SetMemorySource(int on);
int VC_MemorySource(void);
void VC_SetMemorySourcePointer(const void* data);
// Quiet (for output that nobody hears: the library's silent driver): each
// write moves the voices and the player's ticks on exactly as mixing would
// (positions, loops, voices that end) but mixes nothing: no sample is read,
// the output buffer is left as it is and the output callback is not called.
// Off by default; the sound layer sets it at each start.
void VC_SetQuiet(int on);
int VC_Quiet(void);

// The operations, in table order. Results as the library expects: Init and
// SetNumVoices 0 on success, 1 on failure (error 17 for Init); SampleLoad the
// handle or -1 (error 4 sample too big, 5 out of handles).
int VC1_Init(void);
void VC1_Exit(void);
int VC1_SetNumVoices(void);
ULONG VC1_SampleSpace(int type);
ULONG VC1_SampleLength(int type, SAMPLE* sample);
int VC1_PlayStart(void);
void VC1_PlayStop(void);
SWORD VC1_SampleLoad(struct SAMPLOAD* load, int type);
void VC1_SampleUnload(SWORD handle);
ULONG VC1_WriteBytes(SBYTE* buffer, ULONG bytes);
ULONG VC1_SilenceBytes(SBYTE* buffer, ULONG bytes);
void VC1_VoiceSetVolume(UBYTE voice, UWORD volume);
UWORD VC1_VoiceGetVolume(UBYTE voice);
void VC1_VoiceSetFrequency(UBYTE voice, ULONG frequency);
ULONG VC1_VoiceGetFrequency(UBYTE voice);
void VC1_VoiceSetPanning(UBYTE voice, ULONG panning);
ULONG VC1_VoiceGetPanning(UBYTE voice);
void VC1_VoicePlay(UBYTE voice, SWORD handle, ULONG start, ULONG size, ULONG loopStart, ULONG loopEnd, UWORD flags);
void VC1_VoiceStop(UBYTE voice);
BOOL VC1_VoiceStopped(UBYTE voice);
SLONG VC1_VoiceGetPosition(UBYTE voice);
ULONG VC1_VoiceRealVolume(UBYTE voice);
}

// The sample data behind a handle (16-bit PCM, or ADPCM nibbles followed by
// the block-state table when held compressed), null for an empty handle.
const void* Mixer_SampleData(int handle);
