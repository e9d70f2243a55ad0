// The display's gamma ramp: kept at start-up, replaced by a linear ramp, and
// put back when the renderer shuts down or the program ends.
#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_gamma.h"
#include "render/frame/frame_effects.h"

namespace {
const int kRamp = 3 * VADUROV_GAMMA_ENTRIES;
uint16_t g_saved[kRamp], g_working[kRamp];
float g_factor = 1.0f;
bool g_haveSaved = false, g_exitHook = false;

// Whatever way the program ends, the display gets its own ramp back.
void RestoreAtExit() { vadurov_RestoreGammaRamp(); }
}  // namespace

void vadurov_ReadGammaRamp(uint16_t* ramp) {
  if (ramp) host_GetDeviceGammaRamp(ramp);
}

void vadurov_WriteGammaRamp(const uint16_t* ramp) {
  if (ramp) host_SetDeviceGammaRamp(ramp);
}

void vadurov_SaveGammaRamp() {
  // A second start-up before a restore would read back the renderer's own
  // ramp: the display's ramp kept first stays the one put back.
  if (!g_haveSaved) vadurov_ReadGammaRamp(g_saved);
  vadurov_ReadGammaRamp(g_working);
  g_haveSaved = true;
  if (!g_exitHook) g_exitHook = std::atexit(RestoreAtExit) == 0;
}

void vadurov_RestoreGammaRamp() {
  if (!g_haveSaved) return;
  vadurov_WriteGammaRamp(g_saved);
  g_haveSaved = false;
}

void vadurov_SetGamma(float factor) {
  g_factor = factor;
  for (int i = 0; i < VADUROV_GAMMA_ENTRIES; ++i) {
    float v = static_cast<float>(i) * factor * 255.0f;
    if (v < 0.0f || v != v) v = 0.0f;
    if (v > 65535.0f) v = 65535.0f;
    g_working[i] = static_cast<uint16_t>(static_cast<int32_t>(v));
  }
  std::memcpy(g_working + VADUROV_GAMMA_ENTRIES, g_working, VADUROV_GAMMA_ENTRIES * sizeof(uint16_t));
  std::memcpy(g_working + 2 * VADUROV_GAMMA_ENTRIES, g_working, VADUROV_GAMMA_ENTRIES * sizeof(uint16_t));
  vadurov_WriteGammaRamp(g_working);
}

void vadurov_GetGamma(float* out) {
  if (out) *out = g_factor;
}

const uint16_t* vadurov_WorkingGammaRamp() { return g_working; }
