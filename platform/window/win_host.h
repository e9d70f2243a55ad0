// The window system services the window procedure, the message pump and the
// display-mode logic stand on: a message queue, the keyboard's characters,
// display modes, monitors, and the window's own show, focus and cursor
// calls. The X11 host (x11_host.h) implements them over Xlib; tests use a
// fake that they fill by hand.
#pragma once
#include "platform/window/glfw.h"
#include "platform/window/win_defs.h"

// Pixel-format values of a GL window, asked for or obtained.
struct win_PixelFormat {
  int red, green, blue, alpha, depth, stencil;
  int accumRed, accumGreen, accumBlue, accumAlpha;
  int auxBuffers, stereo;
  int accelerated;
};

struct win_WindowSpec {
  int x, y, width, height;  // client area
  bool fullscreen;          // borderless and above the other windows
  win_PixelFormat format;   // double-buffered RGBA with these sizes
  // Shown in the window from its mapping until its first SwapBuffers (read
  // during CreateGLWindow only); null: none.
  const GLFWbackdrop* backdrop;
};

class win_Host {
 public:
  virtual ~win_Host() {}

  // Platform start and end: the connection to the window system.
  virtual bool Connect() = 0;
  virtual void Disconnect() = 0;
  virtual int VersionCode() = 0;

  // --- the GL window ---
  // Creates the window with a double-buffered RGBA GL context, shows it,
  // makes the context current, brings it to the front and gives it the
  // focus. False leaves nothing behind.
  virtual bool CreateGLWindow(const win_WindowSpec& spec) = 0;
  virtual void DestroyGLWindow() = 0;
  // What the window's pixel format really has.
  virtual bool DescribePixelFormat(win_PixelFormat* format) = 0;
  virtual void SetWindowTitle(const char* title) = 0;
  virtual void MoveWindow(int x, int y) = 0;
  virtual void ResizeWindow(int width, int height) = 0;
  virtual void SwapBuffers() = 0;
  // True while the window shows its spec's backdrop: from its creation
  // until its first SwapBuffers. A host that cannot show one says false.
  virtual bool ShowsBackdrop() { return false; }
  // The window system's GL extension string, null when it has none.
  virtual const char* PlatformExtensions() = 0;
  virtual void* GetProcAddress(const char* name) = 0;

  // --- message queue ---
  // Takes the next message, or only looks at it when remove is false;
  // false when the queue is empty.
  virtual bool PeekMessage(win_Msg* msg, bool remove) = 0;
  // Queues WM_QUIT.
  virtual void PostQuitMessage() = 0;

  // --- keyboard ---
  // The character the key of a key message gives with the modifiers held at
  // that time; 0 when it gives none.
  virtual int ToAscii(const win_Msg& msg) = 0;
  // The characters it gives, for the character messages; returns the count.
  virtual int ToUnicode(const win_Msg& msg, unsigned* chars, int max) = 0;
  // The key's own character without modifiers (the virtual key's character);
  // a dead key gives its character with bit 31 set; 0 when it has none.
  virtual unsigned KeyCharacter(const win_Msg& msg) = 0;
  // The scan code of a virtual key (for VK_RSHIFT), 0 when unknown.
  virtual int ScanCodeOf(int vk) = 0;
  // Whether a key is down right now (VK_LSHIFT, VK_RSHIFT).
  virtual bool AsyncKeyDown(int vk) = 0;

  // --- display modes and monitors ---
  // Mode by index; false past the end.
  virtual bool EnumDisplayMode(int index, win_DisplayMode* mode) = 0;
  // The desktop's own mode (the mode saved for the display).
  virtual bool RegistryDisplayMode(win_DisplayMode* mode) = 0;
  // The mode the display has now.
  virtual bool CurrentDisplayMode(win_DisplayMode* mode) = 0;
  // Switches the display to the mode (null: back to the desktop's own).
  // withFrequency says whether the mode's frequency is asked for too.
  virtual bool ChangeDisplayMode(const win_DisplayMode* mode, bool withFrequency) = 0;
  // Number of monitors, -1 when it cannot be determined.
  virtual int MonitorCount() = 0;
  // The work area of the monitor nearest to the rectangle.
  virtual bool NearestWorkArea(const win_Rect& rect, win_Rect* work) = 0;

  // --- the window ---
  virtual void MinimizeWindow() = 0;
  // Out of the minimised state, shown, brought to the foreground, focused.
  virtual void RestoreWindow() = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual void CaptureMouse(bool capture) = 0;
  // Moves the pointer to a client position.
  virtual void SetCursorPos(int x, int y) = 0;
};
