// What start-up and shutdown ask of the frame code: the display gamma ramp
// and the full-screen effect's defaults and tile tables. The frame code comes
// with frame begin and end; until then these calls are empty (each says what
// it will do).
#pragma once

// Reads the display's gamma ramp into the saved and working ramps. Empty
// until the gamma ramp lands.
void vadurov_SaveGammaRamp();
// Builds the linear ramp times factor and writes it to the display.
void vadurov_SetGamma(float factor);
// Writes the saved ramp back to the display.
void vadurov_RestoreGammaRamp();
// The effect pass's parameter defaults.
void vadurov_SetDefaultEffectParams();
// Marks every screen-tile texture slot of the effect pass empty (-1).
void vadurov_InitEffectTextureTables();
