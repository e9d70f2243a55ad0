// One frame: present and pace (then, once the first frame is shown, the
// renderer's test put off at start-up), fade tick, the game's frame, step
// count, the fixed sleep (from the second frame on), a test's frame delay
// and the smoothed frame figures.
#include <algorithm>
#include <cstdlib>

#include "app/framework.h"
#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/sound/sound_samples.h"
#include "core/framework/frame_figures.h"
#include "core/framework/frame_timer.h"

namespace {
int g_framesStepped = 0;  // counted up to 2
const char kFrameDelayVariable[] = "VIVAR_TEST_FRAME_DELAY_MS";
const double kMaxFrameDelay = 2.0;  // seconds

// Test-only: VIVAR_TEST_FRAME_DELAY_MS=N makes every frame N ms slower, as
// a loaded machine would (0, the default, when unset or not a number).
double TestFrameDelay() {
  static const double delay = [] {
    const char* value = std::getenv(kFrameDelayVariable);
    const double ms = value ? std::atof(value) : 0.0;
    return ms > 0.0 ? std::min(ms / 1000.0, kMaxFrameDelay) : 0.0;
  }();
  return delay;
}
}  // namespace

void doDivivivizFrame() {
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  int windowed = mode.fullScreen == 0 ? 1 : 0;
  vrFrameTimerEndFrame(1, windowed, 1);
  // The second step's present shows the first frame the game drew; the
  // renderer's test put off at start-up runs before the next one is drawn.
  if (g_framesStepped < 2 && ++g_framesStepped == 2) vadurov_RunPendingAccumTest();
  float t0 = static_cast<float>(vrGetFrameDelta());
  core_SoundFadeUpdate();
  if (g_doDivivivizFrameCallback) g_doDivivivizFrameCallback();
  float cost1 = static_cast<float>(vrGetFrameDelta()) - t0;
  float cost2 = static_cast<float>(vrGetFrameDelta()) - t0;
  vrFrameFigures scratch;
  int steps = vrFrameTimerStep(&scratch, 0, 0, windowed ? 0 : 1, 1);
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  if (device) device->m_Figures.steps = steps;
  // The fixed sleep, but for the first frame's: that frame goes on screen
  // at the next present at once, and the pacing after that present still
  // holds the next frame to its share of time.
  if (g_framesStepped != 1) vrFrameTimerSleep(0.016);
  if (TestFrameDelay() > 0.0) vrFrameTimerSleep(TestFrameDelay());
  if (device) vrSmoothFrameFigures(&device->m_Figures, cost1, cost2);
}
