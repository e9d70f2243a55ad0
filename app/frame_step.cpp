// One frame: present and pace (then, once the first frame is shown, the
// renderer's test put off at start-up), fade tick, the game's frame, step
// count, the fixed sleep (from the second frame on) and the smoothed frame
// figures.
#include "app/framework.h"
#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/sound/sound_samples.h"
#include "core/framework/frame_figures.h"
#include "core/framework/frame_timer.h"

namespace {
int g_framesStepped = 0;  // counted up to 2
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
  if (device) vrSmoothFrameFigures(&device->m_Figures, cost1, cost2);
}
