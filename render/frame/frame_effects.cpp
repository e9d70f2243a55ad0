// The frame code's calls of start-up and shutdown, empty until the gamma ramp
// and the full-screen effect pass land.
#include "render/frame/frame_effects.h"

void vadurov_SaveGammaRamp() {}
void vadurov_SetGamma(float) {}
void vadurov_RestoreGammaRamp() {}
void vadurov_SetDefaultEffectParams() {}
void vadurov_InitEffectTextureTables() {}
