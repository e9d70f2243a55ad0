// The main window's opening: screen, title and frame timer.
#include <cstdio>

#include "core/framework/frame_timer.h"
#include "core/framework/framework_window.h"
#include "platform/window/glfw.h"
#include "render/vadurov.h"
#include "scene/device/display_device.h"

// Sets the screen first and reads the display mode only afterwards, then hands that mode to the
// frame timer with its three callbacks. The first argument is ignored, and the result is true
// whatever the calls do.
bool OpenMainWindow(uint32_t, int32_t width, int32_t height, int fullscreen) {
  vadurov_SetScreen(width, height, 24, 0, fullscreen);
  int w = 0, h = 0;
  glfwGetWindowSize(&w, &h);
  char title[64];
  std::snprintf(title, sizeof title, "%s", ZOV_WINDOW_TITLE);
  doDivivivizSetWindowTitle(title);
  vadurov_DisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  vrFrameTimerInit(&mode, vadurov_EmptyCallback, vadurov_SwapBuffers, vadurov_Finish);
  return true;
}
