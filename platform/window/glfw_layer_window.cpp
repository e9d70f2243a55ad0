// Window layer: the window, its parameters and the display modes.
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/window/glfw_layer_state.h"

namespace {
// The calls that act on a window return quietly when this is false, so they reach the back end
// only between a successful glfwOpenWindow and the close that follows it.
bool WindowUsable() { return g_glfw.initialized && g_glfw.win.opened; }

// Assigning a fresh glfw_InputState zeroes the key and button bytes, the owed taps, the latch, the
// press count and the mouse and wheel positions together, so nothing typed in an earlier window is
// read in the next. Auto poll and the mouse lock are set by the caller instead.
void ClearInput() {
  g_glfw.input = glfw_InputState{};
  g_glfw.features.keyRepeat = 0;
  g_glfw.features.stickyKeys = 0;
  g_glfw.features.stickyMouseButtons = 0;
}
}  // namespace

// Values are stored unchecked and unknown targets are ignored. An open refused by its first checks
// leaves these hints waiting; one that gets past them uses them up, even if the back end then
// fails.
void glfwOpenWindowHint(int target, int hint) {
  if (!g_glfw.initialized) return;
  glfw_Hints& h = g_glfw.hints;
  switch (target) {
    case GLFW_REFRESH_RATE: h.refreshRate = hint; break;
    case GLFW_ACCUM_RED_BITS: h.accumRedBits = hint; break;
    case GLFW_ACCUM_GREEN_BITS: h.accumGreenBits = hint; break;
    case GLFW_ACCUM_BLUE_BITS: h.accumBlueBits = hint; break;
    case GLFW_ACCUM_ALPHA_BITS: h.accumAlphaBits = hint; break;
    case GLFW_AUX_BUFFERS: h.auxBuffers = hint; break;
    case GLFW_STEREO: h.stereo = hint; break;
    default: break;
  }
}

// Keeps the pointer, not a copy, so the struct and its pixels must stay alive until glfwOpenWindow
// has run. Passing null or an empty picture cancels a backdrop given earlier.
void glfwOpenWindowBackdrop(const GLFWbackdrop* backdrop) {
  if (!g_glfw.initialized) return;
  const bool usable = backdrop && backdrop->pixels && backdrop->width > 0 && backdrop->height > 0;
  g_glfw.hints.backdrop = usable ? backdrop : nullptr;
}

int glfwOpenWindow(int width, int height, int redbits, int greenbits, int bluebits,
                   int alphabits, int depthbits, int stencilbits, int mode) {
  // The backdrop is this call's alone, whatever comes of it.
  const GLFWbackdrop* backdrop = g_glfw.hints.backdrop;
  g_glfw.hints.backdrop = nullptr;
  if (!g_glfw.initialized || g_glfw.win.opened) return 0;
  if (mode != GLFW_WINDOW && mode != GLFW_FULLSCREEN) return 0;

  // The state is reset before the back end is asked to open, so that whatever it writes while
  // making the window is kept.
  glfw_WindowRecord& win = g_glfw.win;
  win.active = 1;
  win.iconified = 0;
  g_glfw.features.mouseLock = 0;
  g_glfw.features.autoPoll = 1;
  ClearInput();
  // Callbacks do not outlive a window: the program must set them again after each open.
  g_glfw.callbacks = glfw_Callbacks{};

  glfw_WindowConfig config{};
  config.redBits = redbits;
  config.greenBits = greenbits;
  config.blueBits = bluebits;
  config.alphaBits = alphabits;
  config.depthBits = depthbits;
  config.stencilBits = stencilbits;
  config.mode = mode;
  config.refreshRate = g_glfw.hints.refreshRate;
  config.accumRedBits = g_glfw.hints.accumRedBits;
  config.accumGreenBits = g_glfw.hints.accumGreenBits;
  config.accumBlueBits = g_glfw.hints.accumBlueBits;
  config.accumAlphaBits = g_glfw.hints.accumAlphaBits;
  config.auxBuffers = g_glfw.hints.auxBuffers;
  config.stereo = g_glfw.hints.stereo;
  config.backdrop = backdrop;
  // The hints are spent before the back end tries, so a second attempt after a failure starts from
  // zero hints and must set them again.
  g_glfw.hints = glfw_Hints{};

  // A missing side is worked out for a 4:3 picture, multiplying first so the integer division
  // loses little: width 800 with height 0 gives 800 * 3 / 4 = 600, and height 600 with width 0
  // gives 800. Two positive sides pass unchanged, whatever their ratio.
  if (width > 0 && height <= 0)
    height = width * 3 / 4;
  else if (width <= 0 && height > 0)
    width = height * 4 / 3;
  else if (width <= 0 && height <= 0) {
    width = 640;
    height = 480;
  }
  config.width = width;
  config.height = height;
  // The requested size is only a first value, as the back end may replace it while opening. The
  // fullscreen flag must be set by now because the Windows back end reads it when it has to undo a
  // half-made window.
  win.width = width;
  win.height = height;
  win.fullscreen = mode == GLFW_FULLSCREEN;

  glfw_Backend* backend = glfw_GetBackend();
  if (!backend->OpenWindow(config)) return 0;
  backend->RefreshWindowParams();
  // Set once the window exists and its parameters are read; after a failed open it is still 0, so
  // the program may try again.
  win.opened = 1;
  if (win.fullscreen) glfwDisable(GLFW_MOUSE_CURSOR);
  return 1;
}

// The cursor is given back while the window still exists, and opened is cleared last. A second
// call then finds no window and does nothing.
void glfwCloseWindow(void) {
  if (!WindowUsable()) return;
  glfwEnable(GLFW_MOUSE_CURSOR);
  glfw_GetBackend()->CloseWindow();
  g_glfw.win.opened = 0;
}

void glfwSetWindowTitle(const char* title) {
  if (!WindowUsable() || !title) return;
  glfw_GetBackend()->SetWindowTitle(title);
}

// There is no window check here: after a close this still gives the last known size. Either
// pointer may be null if the caller wants one side.
void glfwGetWindowSize(int* width, int* height) {
  if (width) *width = g_glfw.win.width;
  if (height) *height = g_glfw.win.height;
}

void glfwSetWindowSize(int width, int height) {
  if (!WindowUsable() || g_glfw.win.iconified) return;
  // An unchanged size stops here, so it causes neither a mode search nor a size callback.
  if (width == g_glfw.win.width && height == g_glfw.win.height) return;
  glfw_Backend* backend = glfw_GetBackend();
  backend->SetWindowSize(width, height);
  // In full screen a new size can mean a new display mode, so the refresh rate and the rest are
  // read again.
  backend->RefreshWindowParams();
}

void glfwSetWindowPos(int x, int y) {
  if (!WindowUsable() || g_glfw.win.fullscreen || g_glfw.win.iconified) return;
  glfw_GetBackend()->SetWindowPos(x, y);
}

void glfwIconifyWindow(void) {
  if (!WindowUsable() || g_glfw.win.iconified) return;
  glfw_GetBackend()->IconifyWindow();
}

void glfwRestoreWindow(void) {
  if (!WindowUsable() || !g_glfw.win.iconified) return;
  glfw_Backend* backend = glfw_GetBackend();
  backend->RestoreWindow();
  backend->RefreshWindowParams();
}

void glfwSwapBuffers(void) {
  if (!WindowUsable()) return;
  if (g_glfw.features.autoPoll) glfwPollEvents();
  // Polling can close the window, as when a close request was queued, so opened is tested a second
  // time before the swap.
  if (g_glfw.win.opened) glfw_GetBackend()->SwapBuffers();
}

void glfwSwapInterval(int interval) {
  if (!WindowUsable()) return;
  glfw_GetBackend()->SwapInterval(interval);
}

int glfwGetWindowParam(int param) {
  if (!g_glfw.initialized) return 0;
  // Answered before the window test, since a program asks this to learn whether a window is there.
  // The other parameters read 0 without one.
  if (param == GLFW_OPENED) return g_glfw.win.opened ? 1 : 0;
  if (!g_glfw.win.opened) return 0;
  const glfw_WindowRecord& w = g_glfw.win;
  switch (param) {
    case GLFW_ACTIVE: return w.active;
    case GLFW_ICONIFIED: return w.iconified;
    case GLFW_ACCELERATED: return w.accelerated;
    case GLFW_RED_BITS: return w.redBits;
    case GLFW_GREEN_BITS: return w.greenBits;
    case GLFW_BLUE_BITS: return w.blueBits;
    case GLFW_ALPHA_BITS: return w.alphaBits;
    case GLFW_DEPTH_BITS: return w.depthBits;
    case GLFW_STENCIL_BITS: return w.stencilBits;
    case GLFW_REFRESH_RATE: return w.refreshRate;
    case GLFW_ACCUM_RED_BITS: return w.accumRedBits;
    case GLFW_ACCUM_GREEN_BITS: return w.accumGreenBits;
    case GLFW_ACCUM_BLUE_BITS: return w.accumBlueBits;
    case GLFW_ACCUM_ALPHA_BITS: return w.accumAlphaBits;
    case GLFW_AUX_BUFFERS: return w.auxBuffers;
    case GLFW_STEREO: return w.stereo;
    default: return 0;
  }
}

void glfwSetWindowSizeCallback(GLFWwindowsizefun cbfun) {
  if (!WindowUsable()) return;
  g_glfw.callbacks.windowSize = cbfun;
  // The new callback is told the current size at once, so the program can set up its view without
  // waiting for a resize. Passing null removes the callback.
  if (cbfun) cbfun(g_glfw.win.width, g_glfw.win.height);
}

int glfwGetVideoModes(GLFWvidmode* list, int maxcount) {
  if (!g_glfw.initialized || maxcount < 1 || !list) return 0;
  return glfw_GetBackend()->GetVideoModes(list, maxcount);
}

void glfwGetDesktopMode(GLFWvidmode* mode) {
  if (!g_glfw.initialized || !mode) return;
  glfw_GetBackend()->GetDesktopMode(mode);
}

void glfwPollEvents(void) {
  if (!WindowUsable()) return;
  glfw_GetBackend()->PollEvents();
}
