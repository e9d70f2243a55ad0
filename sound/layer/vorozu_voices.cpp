// Starting, stopping and asking about samples on voices.
#include "sound/layer/vorozu_internal.h"

// Plays and stops samples and remembers in g_Vorozu.voices which sample was last started on each
// voice. Stopping a voice clears its entry, but nothing here does so when a sample ends by itself,
// so Vorozu_VoiceStopped must be asked whether it still plays.
int Vorozu_PlaySample(SAMPLE* sample, int flags, int panning, int volume, int frequency) {
  if (!sample) return -1;
  ULONG start = 0;
  if (flags != kVorozuPlayKeepFlags) {
    // Written into the sample itself, so a later play with -1 keeps these loop bits. The other
    // bits, such as the sample format, are untouched.
    sample->flags = static_cast<UWORD>((sample->flags & ~kVorozuLoopFlags) | (flags & kVorozuLoopFlags));
    if (sample->flags & SF_REVERSE) start = sample->loopend;
  }
  int voice = Sample_Play(sample, start, SFX_CRITICAL);
  if (voice < 0) return -1;
  if (voice < kVorozuVoices) g_Vorozu.voices[voice] = sample;
  Voice_SetPanning(static_cast<SBYTE>(voice), static_cast<ULONG>(panning));
  Voice_SetVolume(static_cast<SBYTE>(voice), static_cast<UWORD>(volume));
  if (frequency != 0) Voice_SetFrequency(static_cast<SBYTE>(voice), static_cast<ULONG>(frequency));
  return voice;
}

void Vorozu_StopVoice(int voice) {
  if (voice < 0) return;
  if (voice < kVorozuVoices) g_Vorozu.voices[voice] = nullptr;
  Voice_Stop(static_cast<SBYTE>(voice));
}

SAMPLE* Vorozu_VoiceSample(int voice) {
  return voice >= 0 && voice < kVorozuVoices ? g_Vorozu.voices[voice] : nullptr;
}

int Vorozu_VoiceStopped(int voice) { return Voice_Stopped(static_cast<SBYTE>(voice)); }

void Vorozu_StopAllVoices() {
  // Music and effect caps add up to 128: only the voice table's 64 exist.
  int count = g_Vorozu.musicCap + g_Vorozu.effectCap;
  if (count > kVorozuVoices) count = kVorozuVoices;
  for (int v = 0; v < count; ++v) Vorozu_StopVoice(v);
  MikMod_Update();
}

// Clears every flag, the format bits as well as the loop bits.
void Vorozu_ClearSampleFlags(SAMPLE* sample) {
  if (sample) sample->flags = 0;
}
