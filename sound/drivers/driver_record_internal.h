// Driver records are filled field by field by name (the library's record
// has gained fields over its versions, so an initialiser by position would
// shift): every sample and voice operation is the software mixer's.
#pragma once
#include <mikmod.h>

#include "sound/mixer/mixer.h"

inline MDRIVER MixerDriverRecord() {
  MDRIVER d{};
  d.HardVoiceLimit = 0;
  d.SoftVoiceLimit = 255;
  d.CmdLineHelp = nullptr;
  d.CommandLine = nullptr;
  d.SampleLoad = VC_SampleLoad;
  d.SampleUnload = VC_SampleUnload;
  d.FreeSampleSpace = VC_SampleSpace;
  d.RealSampleLength = VC_SampleLength;
  d.SetNumVoices = VC_SetNumVoices;
  d.Pause = nullptr;
  d.VoiceSetVolume = VC_VoiceSetVolume;
  d.VoiceGetVolume = VC_VoiceGetVolume;
  d.VoiceSetFrequency = VC_VoiceSetFrequency;
  d.VoiceGetFrequency = VC_VoiceGetFrequency;
  d.VoiceSetPanning = VC_VoiceSetPanning;
  d.VoiceGetPanning = VC_VoiceGetPanning;
  d.VoicePlay = VC_VoicePlay;
  d.VoiceStop = VC_VoiceStop;
  d.VoiceStopped = VC_VoiceStopped;
  d.VoiceGetPosition = VC_VoiceGetPosition;
  d.VoiceRealVolume = VC_VoiceRealVolume;
  return d;
}
