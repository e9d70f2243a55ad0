// Stand-in for the sound layer, until its own memory set-up, start and fades are built.
// The least of the sound layer the framework calls until the sound layer
// exists: the memory set-up works, the start reports that there is no sound
// output (so start-up prints its failure text and the game runs silent), and
// the framework's fade calls have nothing to fade.
#pragma once
#include <cstdint>

struct VorozuMemory {
  uint32_t musicSize;
  uint32_t sampleSize;
  uint32_t totalSize;
  void* memory;
};

int Vorozu_SetupMemory(VorozuMemory* record);
int Vorozu_Init(uint16_t mixRate, int modeA, int modeB, int interpolation, int musicVoices, int effectVoices,
                int option);
extern int g_VorozuMusicVoice;

// Sound-effect fades of the framework.
void core_SoundFadeUpdate();
void core_SoundFadeOutAll(int speed);
