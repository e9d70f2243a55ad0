// Mixer set-up and the voice operations.
#include <cstdlib>

#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer_internal.h"
#include "sound/pools/sound_memory.h"
#include "sound/sample_flags.h"

// Holds the mixer's shared state, its set-up and shutdown, and the calls that control single
// voices. VC1_Init makes the handle table and tick buffer, VC1_SetNumVoices the voice array, and
// VC1_PlayStart the pass size and reverb. The voice calls mix nothing: they record settings in the
// VINFO entries, which the mixing passes read later. A voice reaches its data by handle through
// Mixer_SampleData, so it holds no pointer that an unload could leave stale.
MixerState g_Mixer;

namespace {

// Null before the array exists or for a voice past the count; callers then do nothing, return 0 or
// report the voice as stopped.
VINFO* Voice(UBYTE voice) {
  if (!g_Mixer.voices || voice >= g_Mixer.voiceCount) return nullptr;
  return &g_Mixer.voices[voice];
}

}  // namespace

int Mixer_FrameBytes() {
  // 16-bit stereo gives 4, 8-bit mono 1.
  return ((g_Mixer.mode & DMODE_STEREO) ? 2 : 1) * ((g_Mixer.mode & DMODE_16BITS) ? 2 : 1);
}

const void* Mixer_SampleData(int handle) {
  if (!g_Mixer.samples || handle < 0 || handle >= kMixerSampleHandles) return nullptr;
  return g_Mixer.samples[handle];
}

extern "C" {

void VC_SetAdpcmStorage(int on) { g_Mixer.adpcmStorage = on != 0; }
int VC_AdpcmStorage(void) { return g_Mixer.adpcmStorage ? 1 : 0; }
void VC_SetMemorySource(int on) { g_Mixer.memorySource = on != 0; }
int VC_MemorySource(void) { return g_Mixer.memorySource ? 1 : 0; }
// Only the address is kept, so the data must stay alive until the load has copied it.
void VC_SetMemorySourcePointer(const void* data) { g_Mixer.memoryPointer = data; }
void VC_SetQuiet(int on) { g_Mixer.quiet = on != 0; }
int VC_Quiet(void) { return g_Mixer.quiet ? 1 : 0; }

int VC1_Init(void) {
  VC_SetupPointers();
  if (md_mode & DMODE_FLOAT) {  // this mixer writes integer output only
    MikMod_errno = MMERR_NO_FLOAT32;
    return 1;
  }
  // A table that exists is kept, so a repeated Init does not lose the loaded samples or their
  // handles.
  if (!g_Mixer.samples) {
    g_Mixer.samples = static_cast<void**>(_mm_calloc_static(kMixerSampleHandles, sizeof(void*)));
    if (!g_Mixer.samples) {
      MikMod_errno = MMERR_INITIALIZING_MIXER;
      return 1;
    }
    for (ULONG& n : g_Mixer.lengths) n = 0;
  }
  if (!g_Mixer.tick) {
    g_Mixer.tick = static_cast<int32_t*>(_mm_calloc_static(kMixerTickFrames + 32, sizeof(int32_t)));
    if (!g_Mixer.tick) {
      MikMod_errno = MMERR_INITIALIZING_MIXER;
      return 1;
    }
  }
  // Set last, so a failed Init leaves the earlier mode; later changes to md_mode do not alter the
  // output layout until the next Init.
  g_Mixer.mode = md_mode;
  return 0;
}

void VC1_Exit(void) {
  _mm_free_static(g_Mixer.tick);
  _mm_free_static(g_Mixer.voices);
  _mm_free_static(g_Mixer.samples);
  // Cleared pointers make later calls harmless: Voice and Mixer_SampleData return null, and a new
  // Init allocates again.
  g_Mixer.tick = nullptr;
  g_Mixer.voices = nullptr;
  g_Mixer.samples = nullptr;
  g_Mixer.voiceCount = 0;
  VC_SetupPointers();
}

int VC1_SetNumVoices(void) {
  g_Mixer.voiceCount = md_softchn;
  // With no voices the old array stays allocated, but Voice refuses every index because the count
  // is 0.
  if (!g_Mixer.voiceCount) return 0;
  // The array is replaced, not resized: all voices lose their settings and start out zeroed and
  // inactive.
  _mm_free_static(g_Mixer.voices);
  g_Mixer.voices = static_cast<VINFO*>(_mm_calloc_static(g_Mixer.voiceCount, sizeof(VINFO)));
  if (!g_Mixer.voices) {
    g_Mixer.voiceCount = 0;
    return 1;
  }
  for (int t = 0; t < g_Mixer.voiceCount; ++t) {
    g_Mixer.voices[t].frequency = 10000;
    // Even voices start on the right, odd ones on the left.
    g_Mixer.voices[t].panning = (t & 1) ? PAN_LEFT : PAN_RIGHT;
  }
  return 0;
}

ULONG VC1_SampleSpace(int) { return 0; }

ULONG VC1_SampleLength(int, SAMPLE* s) {
  if (!s) return 0;
  return s->length * ((s->flags & SF_16BITS) ? 2 : 1) + 16;
}

int VC1_PlayStart(void) {
  // Stereo uses two buffer entries per frame, so a pass holds half as many frames.
  g_Mixer.framesPerPass = (g_Mixer.mode & DMODE_STEREO) ? kMixerTickFrames / 2 : kMixerTickFrames;
  // Zero makes a player tick due at the very start of output.
  g_Mixer.tickLeft = 0;
  Mixer_ReverbStart(md_mixfreq);
  return 0;
}

void VC1_PlayStop(void) { Mixer_ReverbStop(); }

void VC1_SampleUnload(SWORD handle) {
  if (!g_Mixer.samples || handle < 0 || handle >= kMixerSampleHandles) return;
  // Back into the pool that holds the data, whichever is selected now.
  _mm_free_sample(g_Mixer.samples[handle]);
  // Null marks the slot free for the search in VC1_SampleLoad and ends voices still playing it at
  // their next mix; the zero length cuts any later play of the empty handle to size 0.
  g_Mixer.samples[handle] = nullptr;
  g_Mixer.lengths[handle] = 0;
}

void VC1_VoiceSetVolume(UBYTE voice, UWORD volume) {
  VINFO* v = Voice(voice);
  if (!v) return;
  // The comparison is strict: going from 64 to 96 does not start a ramp, going to 97 does.
  if (std::abs(v->volume - static_cast<int>(volume)) > kMixerVolumeRampStep) v->ramp = kMixerRampFrames;
  v->volume = volume;
}

UWORD VC1_VoiceGetVolume(UBYTE voice) {
  VINFO* v = Voice(voice);
  return v ? static_cast<UWORD>(v->volume) : 0;
}

void VC1_VoiceSetFrequency(UBYTE voice, ULONG frequency) {
  if (VINFO* v = Voice(voice)) v->frequency = frequency;
}

ULONG VC1_VoiceGetFrequency(UBYTE voice) {
  VINFO* v = Voice(voice);
  return v ? v->frequency : 0;
}

void VC1_VoiceSetPanning(UBYTE voice, ULONG panning) {
  VINFO* v = Voice(voice);
  if (!v) return;
  // Moving between surround (512) and an ordinary position (0..255) is a change of at least 257,
  // so it ramps.
  if (std::abs(v->panning - static_cast<int>(panning)) > kMixerPanningRampStep) v->ramp = kMixerRampFrames;
  v->panning = static_cast<int>(panning);
}

ULONG VC1_VoiceGetPanning(UBYTE voice) {
  VINFO* v = Voice(voice);
  return v ? static_cast<ULONG>(v->panning) : 0;
}

void VC1_VoicePlay(UBYTE voice, SWORD handle, ULONG start, ULONG size, ULONG loopStart, ULONG loopEnd, UWORD flags) {
  VINFO* v = Voice(voice);
  if (!v) return;
  // A voice never reads past the data its handle holds.
  if (handle >= 0 && handle < kMixerSampleHandles && size > g_Mixer.lengths[handle]) size = g_Mixer.lengths[handle];
  // Must follow the cut of size: with 1000 samples loaded, a size of 1200 and a loop end of 1100
  // both become 1000.
  if (loopEnd > size) loopEnd = size;
  v->flags = flags;
  v->handle = handle;
  v->start = start;
  v->size = size;
  v->loopStart = loopStart;
  v->loopEnd = loopEnd;
  // Only requests the start: current and active are left alone here, so position and stopped state
  // read right afterwards are still the old ones.
  v->kick = 1;
}

void VC1_VoiceStop(UBYTE voice) {
  if (VINFO* v = Voice(voice)) v->active = 0;
}

BOOL VC1_VoiceStopped(UBYTE voice) {
  VINFO* v = Voice(voice);
  return v ? !v->active : 1;
}

SLONG VC1_VoiceGetPosition(UBYTE voice) {
  VINFO* v = Voice(voice);
  // Drops the fraction: 5120 reads as sample 2.
  return v ? static_cast<SLONG>(v->current >> kMixerPositionBits) : 0;
}

// Estimates loudness as the peak-to-peak range of up to 64 samples just behind the play position,
// before any volume is applied.
ULONG VC1_VoiceRealVolume(UBYTE voice) {
  VINFO* v = Voice(voice);
  if (!v || !v->active) return 0;
  const void* data = Mixer_SampleData(v->handle);
  if (!data || v->size == 0) return 0;
  int64_t count = v->size < 64 ? v->size : 64;
  int64_t first = (v->current >> kMixerPositionBits) - count;
  // Near the start the window slides forward to stay inside the sample: at position 30 it covers
  // samples 0 to 63.
  if (first < 0) first = 0;
  // At the end it slides back: a sample of 100 is read from 36 at the latest.
  if (first + count > v->size) first = v->size - count;
  int16_t window[64];
  if (v->flags & SF_ADPCM) {
    Mixer_DecodeSpan(static_cast<const uint8_t*>(data), v->size, first, static_cast<int>(count), window);
  } else {
    const int16_t* pcm = static_cast<const int16_t*>(data);
    for (int64_t i = 0; i < count; ++i) window[i] = pcm[first + i];
  }
  // Starting from the first sample, not 0, keeps a constant offset from counting as loudness.
  int lo = window[0];
  int hi = window[0];
  for (int64_t i = 1; i < count; ++i) {
    if (window[i] < lo) lo = window[i];
    if (window[i] > hi) hi = window[i];
  }
  // A low of -300 and a high of 500 give 800; the largest result is 65535.
  return static_cast<ULONG>(hi - lo);
}

}  // extern "C"
