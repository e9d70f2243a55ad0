// The display-mode record, the aspect value, scaling to the display, the
// screen description's copy and the window's refresh rate and position.
#include <cstring>

#include "platform/window/glfw.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"

// Reports the display's size, depth, rate and aspect from the shared module record that
// vadurov_SetScreen fills, so the answers describe the last opening. Scaling uses the display
// size, which orientations 1 and 2 can make different from the window size. The refresh rate
// getter asks the window library instead of the record.
void vadurov_GetDisplayMode(vadurov_DisplayMode* mode) {
  if (!mode) return;
  const vadurov_PictureDesc& s = g_vadurov.screen;
  mode->width = s.width;
  mode->height = s.height;
  mode->pitch = s.pitch;
  mode->colourBits = s.bits;
  mode->refreshRate = s.extra;
  mode->fullScreen = (s.flags & VADUROV_DISPLAY_WINDOWED) ? 0 : 1;
  mode->spare = 0;
}

void vadurov_CopyScreenDescription(vadurov_PictureDesc* out) {
  if (out) std::memcpy(out, &g_vadurov.screen, sizeof *out);
}

float vadurov_GetAspectRatio() { return g_vadurov.aspect; }

void vadurov_SetAspectRatio(float value) {
  // Kept as a reciprocal, height over width: 4/3 stores 0.75, the value vadurov_SetScreen derives
  // for 640 x 480 in orientation 0.
  g_vadurov.storedAspect = 1.0f / value;
  // Orientation 1 reports 4/3 whatever was passed in.
  g_vadurov.aspect = vadurov_Orientation() == 1 ? 4.0f / 3.0f : g_vadurov.storedAspect;
}

void vadurov_ScaleToScreen(float* outX, float* outY, float fx, float fy) {
  if (!outX || !outY) return;
  *outX = static_cast<float>(g_vadurov.screen.width) * fx;
  *outY = static_cast<float>(g_vadurov.screen.height) * fy;
}

void vadurov_ScaleToScreenInt(int* outX, int* outY, float fx, float fy) {
  if (!outX || !outY) return;
  *outX = static_cast<int>(static_cast<float>(g_vadurov.screen.width) * fx);
  *outY = static_cast<int>(static_cast<float>(g_vadurov.screen.height) * fy);
}

void vadurov_SetWindowPos(int x, int y) { glfwSetWindowPos(x, y); }

int vadurov_GetRefreshRate(int) {
  int rate = glfwGetWindowParam(GLFW_REFRESH_RATE);
  return rate ? rate : 60;
}
