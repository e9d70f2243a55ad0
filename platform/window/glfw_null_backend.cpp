/*
 * Plays a window system in memory: the Push calls queue events, PollEvents replays them into
 * g_glfw and the layer's input routines, and the other methods mostly record what the layer asked
 * for. OpenWindow stores the configuration, and RefreshWindowParams later reports it back as the
 * window's parameters. Opening also empties the queue, so events must be pushed after it. Focus
 * changes, whether from an Activate event or from iconify and restore, meet in Deactivate and
 * Reactivate, which share the mouse lock saved in the layer's features.
 */
#include "platform/window/glfw_null_backend.h"

#include <cstring>

#include "platform/window/glfw_layer_state.h"

glfw_NullBackend::glfw_NullBackend() : desktopMode{1280, 1024, 8, 8, 8} {}

// The two ints of an Event change meaning with its kind: code and action here, x and y for Move,
// the active and minimized flags for Activate. Wheel uses the first alone and Close neither.
void glfw_NullBackend::PushKey(int key, int action) { events_.push_back({Key, key, action}); }
void glfw_NullBackend::PushChar(int character, int action) {
  events_.push_back({Char, character, action});
}
void glfw_NullBackend::PushMouseButton(int button, int action) {
  events_.push_back({Button, button, action});
}
void glfw_NullBackend::PushMouseMove(int x, int y) { events_.push_back({Move, x, y}); }
void glfw_NullBackend::PushWheel(int steps) { events_.push_back({Wheel, steps, 0}); }
void glfw_NullBackend::PushResize(int width, int height) {
  events_.push_back({Resize, width, height});
}
void glfw_NullBackend::PushActivate(int active, int minimized) {
  events_.push_back({Activate, active, minimized});
}
void glfw_NullBackend::PushClose() { events_.push_back({Close, 0, 0}); }

int glfw_NullBackend::Start() {
  // A refused start is not counted, so started tells how many succeeded.
  if (!startResult) return 0;
  ++started;
  return 1;
}

void glfw_NullBackend::Shutdown() {
  ++shutdowns;
  events_.clear();
}

// A window is cut to the desktop; full screen keeps the size asked for.
int glfw_NullBackend::OpenWindow(const glfw_WindowConfig& config) {
  // Recorded before the outcome is decided, so a test can look at the configuration of a failed
  // open too.
  lastConfig = config;
  if (!openResult) return 0;
  glfw_WindowRecord& win = g_glfw.win;
  win.width = config.width;
  win.height = config.height;
  if (config.mode == GLFW_WINDOW) {
    // The sides are cut separately and the ratio is not kept: 1600 x 900 on the 1280 x 1024
    // desktop becomes 1280 x 900. A desktop side of 0 turns the cut off for that side.
    if (desktopMode.Width > 0 && win.width > desktopMode.Width) win.width = desktopMode.Width;
    if (desktopMode.Height > 0 && win.height > desktopMode.Height)
      win.height = desktopMode.Height;
  }
  win.modeIndex = -1;
  windowOpen = 1;
  events_.clear();
  return 1;
}

void glfw_NullBackend::CloseWindow() {
  windowOpen = 0;
  cursorHidden = 0;
}

void glfw_NullBackend::RefreshWindowParams() {
  glfw_WindowRecord& win = g_glfw.win;
  win.accelerated = accelerated;
  win.redBits = lastConfig.redBits;
  win.greenBits = lastConfig.greenBits;
  win.blueBits = lastConfig.blueBits;
  win.alphaBits = lastConfig.alphaBits;
  win.depthBits = lastConfig.depthBits;
  win.stencilBits = lastConfig.stencilBits;
  win.accumRedBits = lastConfig.accumRedBits;
  win.accumGreenBits = lastConfig.accumGreenBits;
  win.accumBlueBits = lastConfig.accumBlueBits;
  win.accumAlphaBits = lastConfig.accumAlphaBits;
  win.auxBuffers = lastConfig.auxBuffers;
  win.stereo = lastConfig.stereo;
  // Rates below 2 are reported as 0, meaning unknown, as the Windows back end does: a hint of 60
  // reads back as 60, a hint of 1 as 0.
  win.refreshRate = lastConfig.refreshRate >= 2 ? lastConfig.refreshRate : 0;
}

void glfw_NullBackend::SetWindowTitle(const char* text) { title = text; }

// Handled at once rather than queued, so the layer's size is current and the size callback has run
// before this returns. The size is not cut to the desktop.
void glfw_NullBackend::SetWindowSize(int width, int height) {
  Handle({Resize, width, height});
}

void glfw_NullBackend::SetWindowPos(int x, int y) {
  windowX = x;
  windowY = y;
}

// Leaves the active flag alone; that changes with an Activate event.
void glfw_NullBackend::IconifyWindow() {
  g_glfw.win.iconified = 1;
  Deactivate();
}

void glfw_NullBackend::RestoreWindow() {
  g_glfw.win.iconified = 0;
  Reactivate();
}

void glfw_NullBackend::SwapBuffers() { ++swapCount; }
void glfw_NullBackend::SwapInterval(int interval) { swapInterval = interval; }

// The pump: the moved flag and previous raw position first, then every
// queued event; a close request closes the window at the end.
void glfw_NullBackend::PollEvents() {
  glfw_InputPollStart();
  std::vector<Event> batch;
  // The queue is swapped out before the loop, so a callback may push events without disturbing the
  // iteration; those wait for the next poll.
  batch.swap(events_);
  bool quit = false;
  for (const Event& e : batch) {
    if (e.kind == Close)
      quit = true;
    else
      Handle(e);
  }
  // Closing waits until the batch is done, so events pushed after the close request are still
  // delivered.
  if (quit) glfwCloseWindow();
}

void glfw_NullBackend::Handle(const Event& e) {
  glfw_InputState& in = g_glfw.input;
  switch (e.kind) {
    case Key: glfw_InputKey(e.a, e.b); break;
    case Char: glfw_InputChar(e.a, e.b); break;
    case Button: glfw_InputMouseClick(e.a, e.b); break;
    case Move: glfw_InputMouseMove(e.a, e.b); break;
    case Wheel:
      // The callback gets the running position, not the step: steps of 3 and then -1 report 3 and
      // then 2.
      in.wheelPos += e.a;
      if (g_glfw.callbacks.mouseWheel) g_glfw.callbacks.mouseWheel(in.wheelPos);
      break;
    case Resize:
      g_glfw.win.width = e.a;
      g_glfw.win.height = e.b;
      if (g_glfw.callbacks.windowSize) g_glfw.callbacks.windowSize(e.a, e.b);
      break;
    case Activate:
      g_glfw.win.active = e.a != 0;
      // This tests iconified as it was before the event, which is why the field is updated last.
      // After IconifyWindow, an event with active 0 and minimized 1 finds it already set and skips
      // Deactivate.
      if (!e.a || e.b) {
        if (!g_glfw.win.iconified) Deactivate();
      } else {
        Reactivate();
      }
      g_glfw.win.iconified = e.b != 0;
      break;
    case Close: break;
  }
}

// Leaving the window gives the cursor back; the lock returns with the focus.
void glfw_NullBackend::Deactivate() {
  glfw_Features& f = g_glfw.features;
  // A second call before Reactivate would save the lock after it had been given up, and the mouse
  // would stay free when the focus returned.
  if (f.mouseLockSaved) return;
  f.savedMouseLock = f.mouseLock;
  f.mouseLockSaved = 1;
  glfwEnable(GLFW_MOUSE_CURSOR);
}

void glfw_NullBackend::Reactivate() {
  glfw_Features& f = g_glfw.features;
  if (f.mouseLockSaved && f.savedMouseLock) glfwDisable(GLFW_MOUSE_CURSOR);
  // Cleared even when there was no lock to restore, so the next deactivation saves a new value.
  f.mouseLockSaved = 0;
}

void glfw_NullBackend::HideMouseCursor() { cursorHidden = 1; }
void glfw_NullBackend::ShowMouseCursor() { cursorHidden = 0; }
void glfw_NullBackend::SetMouseCursorPos(int x, int y) {
  cursorX = x;
  cursorY = y;
}

int glfw_NullBackend::GetVideoModes(GLFWvidmode* list, int maxcount) {
  int n = 0;
  for (const GLFWvidmode& m : videoModes) {
    if (n >= maxcount) break;
    list[n++] = m;
  }
  return n;
}

void glfw_NullBackend::GetDesktopMode(GLFWvidmode* mode) { *mode = desktopMode; }

// GL strings exist only while a context (the window) does.
const char* glfw_NullBackend::GetGLString(unsigned int name) {
  if (!windowOpen) return nullptr;
  if (name == GLFW_GL_VERSION_STRING) return glVersion.c_str();
  if (name == GLFW_GL_EXTENSIONS_STRING) return glExtensions.c_str();
  return nullptr;
}

// Matches whole space-separated names. Looking for "EXT_a" in "EXT_ab EXT_a", the hit at 0 fails
// because 'b' follows it; the search goes on from 1 and accepts the hit at 7, which has a space
// before it and the end of the list after it.
int glfw_NullBackend::PlatformExtensionSupported(const char* extension) {
  size_t n = std::strlen(extension);
  const std::string& list = platformExtensions;
  for (size_t at = list.find(extension); at != std::string::npos; at = list.find(extension, at + 1)) {
    bool startOk = at == 0 || list[at - 1] == ' ';
    bool endOk = at + n == list.size() || list[at + n] == ' ';
    if (startOk && endOk) return 1;
  }
  return 0;
}

void* glfw_NullBackend::GetProcAddress(const char*) { return nullptr; }

// The field records protection against system keys, so enabling the keys clears it.
void glfw_NullBackend::EnableSystemKeys() { systemKeysProtected = 0; }
void glfw_NullBackend::DisableSystemKeys() { systemKeysProtected = 1; }
