// What the window layer's front (glfw.h) asks of the host side: the platform
// start and shutdown, the GL window, the message pump and window procedure,
// display modes, cursor, system-key protection and joysticks. The front does
// the guards, the state bookkeeping, threads and the timer; a back end does
// the rest and writes window and input changes into g_glfw
// (glfw_layer_state.h). Two back ends exist: the X11/GLX one for the game and
// a null one for tests (glfw_null_backend.h).
#pragma once

#include "platform/window/glfw.h"

// Everything glfwOpenWindow hands to the back end, after the front has
// filled in missing sizes and taken the hints.
struct glfw_WindowConfig {
  int width, height;
  int redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
  int mode;  // GLFW_WINDOW or GLFW_FULLSCREEN
  int accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
  int auxBuffers;
  int stereo;
  int refreshRate;
  const GLFWbackdrop* backdrop;  // null: none (glfwOpenWindowBackdrop)
};

// GL string names the front asks for (glGetString).
enum { GLFW_GL_VERSION_STRING = 0x1F02, GLFW_GL_EXTENSIONS_STRING = 0x1F03 };

class glfw_Backend {
 public:
  virtual ~glfw_Backend() {}

  // Host part of glfwInit; 1 on success, 0 leaves the layer uninitialised.
  virtual int Start() = 0;
  // Host part of glfwTerminate, after the front has closed the window,
  // stopped the threads and re-enabled system keys: frees what Start took.
  virtual void Shutdown() = 0;

  // Opens the window and makes its GL context current. May change the size
  // (full-screen mode, cut to the desktop) and writes it into g_glfw.win.
  // 1 on success; on failure everything made is undone and 0 returned.
  virtual int OpenWindow(const glfw_WindowConfig& config) = 0;
  virtual void CloseWindow() = 0;
  // Reads the real pixel-format values (accelerated, colour, depth, stencil,
  // accumulation, auxiliary, stereo, refresh rate) into g_glfw.win.
  virtual void RefreshWindowParams() = 0;

  virtual void SetWindowTitle(const char* title) = 0;
  virtual void SetWindowSize(int width, int height) = 0;
  virtual void SetWindowPos(int x, int y) = 0;
  // Iconify and restore including the display-mode and mouse-lock handling
  // that goes with them.
  virtual void IconifyWindow() = 0;
  virtual void RestoreWindow() = 0;
  virtual void SwapBuffers() = 0;
  virtual void SwapInterval(int interval) = 0;

  // The message pump: runs the window procedure over every queued event.
  virtual void PollEvents() = 0;

  // Mouse lock: hide the cursor and capture the mouse, or the reverse;
  // cursor position in client coordinates.
  virtual void HideMouseCursor() = 0;
  virtual void ShowMouseCursor() = 0;
  virtual void SetMouseCursorPos(int x, int y) = 0;

  // Display modes; GetVideoModes is only called with list != null, max >= 1.
  virtual int GetVideoModes(GLFWvidmode* list, int maxcount) = 0;
  virtual void GetDesktopMode(GLFWvidmode* mode) = 0;

  // GL strings of the current context (null when there is none), the
  // platform's own extension test (the GL one is done by the front) and
  // entry points by name.
  virtual const char* GetGLString(unsigned int name) = 0;
  virtual int PlatformExtensionSupported(const char* extension) = 0;
  virtual void* GetProcAddress(const char* procname) = 0;

  // Protection against system key combinations.
  virtual void EnableSystemKeys() = 0;
  virtual void DisableSystemKeys() = 0;

  // Joysticks: none is ever present unless a back end says otherwise.
  virtual int GetJoystickParam(int joy, int param) { return 0; }
  virtual int GetJoystickPos(int joy, float* pos, int numaxes) { return 0; }
  virtual int GetJoystickButtons(int joy, unsigned char* buttons, int numbuttons) { return 0; }
};

// The back end glfwInit starts. It must be set before glfwInit (the program
// sets the X11 one, tests the null one) and not changed while initialised;
// glfwInit fails without one.
void glfw_SetBackend(glfw_Backend* backend);
glfw_Backend* glfw_GetBackend();
