// State shared by the sound layer's files.
#pragma once
#include <mikmod.h>

#include "sound/layer/vorozu.h"

struct VorozuState {
  SAMPLE* voices[kVorozuVoices];
  int musicCap;
  int effectCap;
  bool started;
};
extern VorozuState g_Vorozu;

// The library reader over g_VorozuFile.
MREADER* Vorozu_FileReader();
