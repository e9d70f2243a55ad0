// Stand-in for the renderer: GL library, window, display mode and a cleared frame.
#include "render/vadurov_standin.h"

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"

// A dark table green, so a presented frame is told apart from an unpainted
// window.
const float g_vadurovClearColour[3] = {0.0f, 0.25f, 0.125f};

namespace {
uint8_t g_ready = 0;
vrDisplayMode g_mode = {0, 0, 0, 0, 0, 0, 0};

void Spare() {}

void Clear() {
  vrGL.glClearColor(g_vadurovClearColour[0], g_vadurovClearColour[1], g_vadurovClearColour[2], 1.0f);
  vrGL.glClear(0x00004000 | 0x00000100);  // colour and depth
}

// Presents the frame drawn so far and starts the next one cleared.
void Present(int sleepFlag) {
  glfwSwapBuffers();
  if (glfwGetWindowParam(GLFW_OPENED)) Clear();
}

void Finish() { vrGL.glFinish(); }
}  // namespace

uint32_t vadurov_GetMemorySize(vadurovParams* p) {
  if (!p) return 0;
  uint64_t total = 1180ull * p->textureHandles + 20ull * p->displayLists + 20ull * p->displayLists2D +
                   80ull * p->uvChannels + 4ull * p->projectors + 16;
  if (total > 0xFFFFFFFFull) total = 0xFFFFFFFFull;
  p->memorySize = static_cast<uint32_t>(total);
  return p->memorySize;
}

int vadurov_Init(vadurovParams* params) {
  if (!params) return 0;
  vrLoadGLLibrary(VR_GL_SYSTEM_LIBRARY);
  g_ready = 1;
  return 1;
}

void vadurov_GetDisplayMode(vrDisplayMode* mode) {
  if (!mode) return;
  if (glfwGetWindowParam(GLFW_OPENED)) {
    glfwGetWindowSize(&g_mode.width, &g_mode.height);
    g_mode.pitch = g_mode.width * (g_mode.colourBits / 8);
    g_mode.refreshRate = glfwGetWindowParam(GLFW_REFRESH_RATE);
  }
  *mode = g_mode;
}

int vadurov_OpenScreen(int width, int height, int colourBits, int fullScreen) {
  if (!g_ready) return 0;
  if (colourBits <= 0) colourBits = 32;
  int bits = colourBits >= 24 ? 8 : 5;
  if (!glfwOpenWindow(width, height, bits, bits, bits, 0, 16, 0, fullScreen ? GLFW_FULLSCREEN : GLFW_WINDOW))
    return 0;
  glfwSetWindowTitle("Vivar");
  g_mode.colourBits = colourBits;
  g_mode.fullScreen = fullScreen ? 1 : 0;
  Clear();
  vadurov_GetDisplayMode(&g_mode);
  vrFrameTimerInit(&g_mode, Spare, Present, Finish);
  return 1;
}
