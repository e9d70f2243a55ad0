// The window system services the window procedure, the message pump and the
// display-mode logic stand on: a message queue, the keyboard's characters,
// display modes, monitors, and the window's own show, focus and cursor
// calls. The X11 host (x11_host.h) implements them over Xlib; tests use a
// fake that they fill by hand.
#pragma once
#include "platform/win_defs.h"

class win_Host {
 public:
  virtual ~win_Host() {}

  virtual int VersionCode() = 0;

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
