// The display's gamma ramp: 3 x 256 16-bit entries, red, then green, then blue.
#pragma once
#include <cstdint>

// Reads the ramp of the display. A server without gamma support keeps the
// last ramp written here (a straight ramp at first), so reading it back
// gives what the program wrote. 0 only for a null ramp.
int host_GetDeviceGammaRamp(uint16_t* ramp);
// Writes the ramp to the display, or keeps it when the server has none.
int host_SetDeviceGammaRamp(const uint16_t* ramp);
