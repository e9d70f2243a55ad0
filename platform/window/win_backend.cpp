/*
 * Carries out the window layer's requests on Windows, turning them into calls on host_ and the
 * win_ helpers for modes and messages, and keeps the results in g_glfw.win. OpenWindow settles
 * size and display mode, makes the window, then leaves it to RefreshWindowParams to read back the
 * format really obtained. In full screen win.modeIndex links the methods: opening and resizing set
 * it, and refreshing and resizing look the mode up by it. Closing and iconifying return the screen
 * to the desktop's mode, and iconify and restore share the saved mouse lock.
 */
#include "platform/window/win_backend.h"

#include "platform/gl/gl_loader.h"
#include "platform/window/glfw_layer_state.h"
#include "platform/window/win_modes.h"
#include "platform/window/win_window_proc.h"

int glfw_WinBackend::Start() { return host_.Connect() ? 1 : 0; }

void glfw_WinBackend::Shutdown() { host_.Disconnect(); }

int glfw_WinBackend::OpenWindow(const glfw_WindowConfig& config) {
  glfw_WindowRecord& win = g_glfw.win;
  win_VideoMode desktop;
  win_DesktopMode(host_, &desktop);
  // Kept because SetWindowSize needs the requested rate again when it looks for another mode, long
  // after config is gone.
  openRefreshRate_ = config.refreshRate;
  win.refreshRate = config.refreshRate;
  // A window that is not full screen keeps this value, which makes RefreshWindowParams ask for the
  // current mode instead of a numbered one.
  win.modeIndex = WIN_REGISTRY_MODE;

  win_WindowSpec spec{};
  spec.width = config.width;
  spec.height = config.height;
  spec.fullscreen = config.mode == GLFW_FULLSCREEN;
  spec.backdrop = config.backdrop;
  if (spec.fullscreen) {
    int r = config.redBits, g = config.greenBits, b = config.blueBits, rate = config.refreshRate;
    // Both helpers take the size by address, and the window is made with what they leave there.
    // modeIndex keeps the index win_SetDisplayMode returns, not the one asked for.
    int index = win_ClosestMode(host_, &spec.width, &spec.height, &r, &g, &b, &rate);
    win.modeIndex = win_SetDisplayMode(host_, index, config.refreshRate, &spec.width, &spec.height);
  } else {
    win_FitWindowToDesktop(desktop, &spec.width, &spec.height, &spec.x, &spec.y);
  }
  win.width = spec.width;
  win.height = spec.height;

  win_PixelFormat& pf = spec.format;
  pf.red = config.redBits;
  pf.green = config.greenBits;
  pf.blue = config.blueBits;
  pf.alpha = config.alphaBits;
  pf.depth = config.depthBits;
  pf.stencil = config.stencilBits;
  pf.accumRed = config.accumRedBits;
  pf.accumGreen = config.accumGreenBits;
  pf.accumBlue = config.accumBlueBits;
  pf.accumAlpha = config.accumAlphaBits;
  pf.auxBuffers = config.auxBuffers;
  pf.stereo = config.stereo ? 1 : 0;

  if (!host_.CreateGLWindow(spec)) {
    // The display mode was switched before the window was tried, so it must be put back here.
    // CloseWindow is not needed, as there is no window to destroy.
    if (spec.fullscreen) host_.ChangeDisplayMode(nullptr, false);
    return 0;
  }
  // Must be set before the stereo check, whose failure path relies on CloseWindow to destroy the
  // window.
  windowMade_ = true;
  win_PixelFormat got{};
  // The system may grant a format that differs from the request. For the other fields that is
  // accepted and reported later; a missing stereo buffer makes the open fail.
  if (pf.stereo && (!host_.DescribePixelFormat(&got) || !got.stereo)) {
    CloseWindow();
    return 0;
  }

  // A window opens cleared; one that shows a backdrop keeps it on screen
  // until the program presents its own first frame.
  vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
  if (!host_.ShowsBackdrop()) host_.SwapBuffers();
  // Windows looks up GL extension functions through the current context, so this has to come after
  // the window and its context are made.
  win.swapInterval = reinterpret_cast<int (*)(int)>(host_.GetProcAddress("wglSwapIntervalEXT"));
  return 1;
}

// Also the undo step of OpenWindow. The windowMade_ flag keeps the window from being destroyed
// twice, and the swap-interval pointer is dropped because it came from the context that is going
// away.
void glfw_WinBackend::CloseWindow() {
  if (windowMade_) host_.DestroyGLWindow();
  windowMade_ = false;
  g_glfw.win.swapInterval = nullptr;
  if (g_glfw.win.fullscreen) host_.ChangeDisplayMode(nullptr, false);
}

void glfw_WinBackend::RefreshWindowParams() {
  glfw_WindowRecord& win = g_glfw.win;
  win_PixelFormat pf{};
  // If the format cannot be read, the previous values stay in the record.
  if (host_.DescribePixelFormat(&pf)) {
    win.accelerated = pf.accelerated;
    win.redBits = pf.red;
    win.greenBits = pf.green;
    win.blueBits = pf.blue;
    win.alphaBits = pf.alpha;
    win.depthBits = pf.depth;
    win.stencilBits = pf.stencil;
    win.accumRedBits = pf.accumRed;
    win.accumGreenBits = pf.accumGreen;
    win.accumBlueBits = pf.accumBlue;
    win.accumAlphaBits = pf.accumAlpha;
    win.auxBuffers = pf.auxBuffers;
    win.stereo = pf.stereo;
  }
  win_DisplayMode mode{};
  // A mode chosen by index is looked up by that index; a normal window, or full screen in the
  // desktop's own mode, takes the current mode.
  bool known = win.fullscreen && win.modeIndex != WIN_REGISTRY_MODE
                   ? host_.EnumDisplayMode(win.modeIndex, &mode)
                   : host_.CurrentDisplayMode(&mode);
  // Windows uses 0 and 1 for the hardware's default rate, which is no real frequency, so both are
  // reported as 0.
  win.refreshRate = known && mode.frequency >= 2 ? mode.frequency : 0;
}

void glfw_WinBackend::SetWindowTitle(const char* title) { host_.SetWindowTitle(title); }

void glfw_WinBackend::SetWindowSize(int width, int height) {
  glfw_WindowRecord& win = g_glfw.win;
  bool resized = false;
  if (win.fullscreen) {
    win_DisplayMode current{};
    // The search should stay at the colour depth in use; 32 serves when the mode cannot be read.
    int bits = 32;
    if (win.modeIndex != WIN_REGISTRY_MODE ? host_.EnumDisplayMode(win.modeIndex, &current)
                                           : host_.CurrentDisplayMode(&current))
      bits = current.bitsPerPel;
    int rate = openRefreshRate_;
    int index = win_ClosestModeBPP(host_, &width, &height, &bits, &rate);
    // When growing, the window is enlarged before the mode switch so that it already covers the
    // larger screen; otherwise it is resized after the switch. Going from 800 to 1024 wide resizes
    // first, going from 1024 to 800 switches first. The resized flag prevents doing it twice.
    if (width > win.width) {
      host_.ResizeWindow(width, height);
      resized = true;
    }
    if (index != win.modeIndex) {
      // Copies, so that whatever the helper writes back does not change the size used for the
      // window and the size message below.
      int w = width, h = height;
      win.modeIndex = win_SetDisplayMode(host_, index, openRefreshRate_, &w, &h);
      // Black the new mode's first picture, keeping the caller's clear colour.
      GLfloat clear[4] = {0, 0, 0, 0};
      vrGL.glGetFloatv(VR_GL_COLOR_CLEAR_VALUE, clear);
      vrGL.glClearColor(0, 0, 0, 0);
      vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
      vrGL.glClearColor(clear[0], clear[1], clear[2], clear[3]);
      GLint drawBuffer = 0;
      vrGL.glGetIntegerv(VR_GL_DRAW_BUFFER, &drawBuffer);
      // A clear of the back buffer shows only after a swap; when drawing goes to the front buffer
      // it is on screen already.
      if (drawBuffer == static_cast<GLint>(VR_GL_BACK)) host_.SwapBuffers();
    }
  }
  if (!resized) host_.ResizeWindow(width, height);
  // The window system tells the size later; the layer knows it at once.
  win_Msg size = {WM_SIZE, 0, win_MakeLong(static_cast<unsigned>(width), static_cast<unsigned>(height)), 0, 0};
  // Handing the message straight to the window procedure keeps one path for size changes. The size
  // is packed with the width in the low half: 1024 x 768 gives 768 * 65536 + 1024 = 50332672.
  win_WindowProc(host_, size);
}

void glfw_WinBackend::SetWindowPos(int x, int y) { host_.MoveWindow(x, y); }

void glfw_WinBackend::IconifyWindow() {
  glfw_Features& f = g_glfw.features;
  host_.MinimizeWindow();
  g_glfw.win.iconified = 1;
  if (g_glfw.win.fullscreen) host_.ChangeDisplayMode(nullptr, false);
  // Saved once per deactivation: saving again after the cursor was freed would record an unlocked
  // mouse, and RestoreWindow would not lock it again.
  if (!f.mouseLockSaved) {
    f.savedMouseLock = f.mouseLock;
    f.mouseLockSaved = 1;
    glfwEnable(GLFW_MOUSE_CURSOR);
  }
}

// Undoes IconifyWindow: the display mode comes back before the window is shown, and the mouse is
// locked last, if it was locked before.
void glfw_WinBackend::RestoreWindow() {
  glfw_Features& f = g_glfw.features;
  if (g_glfw.win.fullscreen) win_RestoreModeInUse(host_);
  host_.RestoreWindow();
  g_glfw.win.iconified = 0;
  if (f.mouseLockSaved && f.savedMouseLock) glfwDisable(GLFW_MOUSE_CURSOR);
  f.mouseLockSaved = 0;
}

void glfw_WinBackend::SwapBuffers() { host_.SwapBuffers(); }

void glfw_WinBackend::SwapInterval(int interval) {
  // Without the driver's entry point the request is dropped and the driver's own setting stays.
  if (g_glfw.win.swapInterval) g_glfw.win.swapInterval(interval);
}

void glfw_WinBackend::PollEvents() { win_PumpMessages(host_); }

void glfw_WinBackend::HideMouseCursor() {
  host_.ShowCursor(false);
  host_.CaptureMouse(true);
}

// Mirrors HideMouseCursor in reverse order, releasing the capture before the cursor is shown.
void glfw_WinBackend::ShowMouseCursor() {
  host_.CaptureMouse(false);
  host_.ShowCursor(true);
}

void glfw_WinBackend::SetMouseCursorPos(int x, int y) { host_.SetCursorPos(x, y); }

int glfw_WinBackend::GetVideoModes(GLFWvidmode* list, int maxcount) {
  return win_ListVideoModes(host_, list, maxcount);
}

void glfw_WinBackend::GetDesktopMode(GLFWvidmode* mode) { win_DesktopMode(host_, mode); }

// GL answers null when no context is current, so callers must be ready for a null string.
const char* glfw_WinBackend::GetGLString(unsigned int name) {
  return reinterpret_cast<const char*>(vrGL.glGetString(name));
}

// Searches the platform's own extension list, which Windows keeps apart from the GL_EXTENSIONS
// string.
int glfw_WinBackend::PlatformExtensionSupported(const char* extension) {
  return vrGLExtInList(extension, host_.PlatformExtensions());
}

void* glfw_WinBackend::GetProcAddress(const char* procname) { return host_.GetProcAddress(procname); }
