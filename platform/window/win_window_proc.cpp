/*
 * Drains the host's message queue once per poll and turns each message into changes of the shared
 * g_glfw record and calls to the layer's input functions. The pump starts the poll, dispatches
 * until the queue is empty, then settles what messages alone do not tell: shifts released
 * elsewhere, the locked pointer and a pending quit. Activation messages also drive the host, since
 * a full-screen window gives up its display mode when it loses the focus and takes it again on
 * return.
 */
#include "platform/window/win_window_proc.h"

#include "platform/window/glfw.h"
#include "platform/window/glfw_layer_state.h"
#include "platform/window/win_keys.h"
#include "platform/window/win_modes.h"

namespace {

void Activate(win_Host& host, const win_Msg& msg) {
  glfw_WindowRecord& win = g_glfw.win;
  glfw_Features& f = g_glfw.features;
  bool active = win_LowWord(msg.wParam) != WA_INACTIVE;
  bool minimized = win_HighWord(msg.wParam) != 0;
  win.active = active ? 1 : 0;
  // Keys and buttons let go from now on are reported to the other window.
  if (!active || minimized) glfw_InputReleaseAll();

  // The iconified flag keeps this from running twice: a full-screen window that was minimised here
  // does not minimise or switch modes again when a further deactivation arrives.
  if ((!active || minimized) && !win.iconified) {
    if (win.fullscreen) {
      if (!minimized) {
        host.MinimizeWindow();
        minimized = true;
      }
      host.ChangeDisplayMode(nullptr, false);
    }
    // A window that loses the focus without being minimised can come here repeatedly. Saving once
    // keeps the lock the user had, not the state after glfwEnable released the cursor.
    if (!f.mouseLockSaved) {
      f.savedMouseLock = f.mouseLock;
      f.mouseLockSaved = 1;
      glfwEnable(GLFW_MOUSE_CURSOR);
    }
  } else if (active || !minimized) {
    if (win.fullscreen && win.iconified) {
      win_RestoreModeInUse(host);
      if (minimized) {
        host.RestoreWindow();
        minimized = false;
      }
    }
    if (f.mouseLockSaved && f.savedMouseLock) glfwDisable(GLFW_MOUSE_CURSOR);
    f.mouseLockSaved = 0;
  }
  // The branches above change minimized to match what they did to the window. A full-screen window
  // that merely lost the focus is therefore recorded as iconified, and its next activation sets
  // the display mode again.
  win.iconified = minimized ? 1 : 0;
}

void Characters(win_Host& host, const win_Msg& msg, int action) {
  if (!g_glfw.callbacks.character) return;
  unsigned chars[10];
  int n = win_TranslateChar(host, msg, chars, 10);
  for (int i = 0; i < n; ++i) glfw_InputChar(static_cast<int>(chars[i]), action);
}

void MouseMove(const win_Msg& msg) {
  glfw_InputMouseMove(static_cast<int>(win_LowWord(static_cast<uintptr_t>(msg.lParam))),
                      static_cast<int>(win_HighWord(static_cast<uintptr_t>(msg.lParam))));
}

}  // namespace

void win_RestoreModeInUse(win_Host& host) {
  glfw_WindowRecord& win = g_glfw.win;
  if (win.modeIndex == WIN_REGISTRY_MODE) {
    host.ChangeDisplayMode(nullptr, false);
    return;
  }
  // The switch writes the mode's size into these copies, leaving the window's recorded size alone.
  // If it fails, modeIndex becomes WIN_REGISTRY_MODE and later restores go straight to the
  // desktop's mode.
  int w = win.width, h = win.height;
  win.modeIndex = win_SetDisplayMode(host, win.modeIndex, win.refreshRate, &w, &h);
}

int win_WindowProc(win_Host& host, const win_Msg& msg) {
  glfw_InputState& in = g_glfw.input;
  switch (msg.message) {
    case WM_ACTIVATE:
      Activate(host, msg);
      return 0;
    case WM_SYSCOMMAND: {
      // The low four bits of a system command are used by the system itself, so 0xF101 must still
      // compare equal to SC_KEYMENU.
      unsigned command = static_cast<unsigned>(msg.wParam) & 0xFFF0;
      if (command == SC_KEYMENU) return 0;
      if ((command == SC_SCREENSAVE || command == SC_MONITORPOWER) && g_glfw.win.fullscreen) return 0;
      return 1;
    }
    case WM_CLOSE:
      host.PostQuitMessage();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      glfw_InputKey(win_TranslateKey(host, msg), GLFW_PRESS);
      Characters(host, msg, GLFW_PRESS);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (msg.wParam == static_cast<uintptr_t>(VK_SHIFT)) {
        // Either shift's release releases both: the system does not always
        // report the second one.
        glfw_InputKey(GLFW_KEY_LSHIFT, GLFW_RELEASE);
        glfw_InputKey(GLFW_KEY_RSHIFT, GLFW_RELEASE);
      } else {
        glfw_InputKey(win_TranslateKey(host, msg), GLFW_RELEASE);
      }
      Characters(host, msg, GLFW_RELEASE);
      return 0;
    case WM_LBUTTONDOWN: glfw_InputMouseClick(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS); return 0;
    case WM_LBUTTONUP: glfw_InputMouseClick(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE); return 0;
    case WM_RBUTTONDOWN: glfw_InputMouseClick(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS); return 0;
    case WM_RBUTTONUP: glfw_InputMouseClick(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE); return 0;
    case WM_MBUTTONDOWN: glfw_InputMouseClick(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS); return 0;
    case WM_MBUTTONUP: glfw_InputMouseClick(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE); return 0;
    case WM_MOUSEMOVE:
      MouseMove(msg);
      return 0;
    case WM_MOUSEWHEEL:
      if (host.VersionCode() == WIN_VERSION_95) return 1;
      // The high word is a signed distance, 120 for a notch. 0xFF88 is -120 and moves the wheel by
      // -1; without the cast it would count as 65416 and move it by 545.
      in.wheelPos += static_cast<int16_t>(win_HighWord(msg.wParam)) / 120;
      if (g_glfw.callbacks.mouseWheel) g_glfw.callbacks.mouseWheel(in.wheelPos);
      return 0;
    case WM_SIZE:
      // The record is updated before the callback runs, so a callback that reads the window size
      // from the layer finds the new one.
      g_glfw.win.width = static_cast<int>(win_LowWord(static_cast<uintptr_t>(msg.lParam)));
      g_glfw.win.height = static_cast<int>(win_HighWord(static_cast<uintptr_t>(msg.lParam)));
      if (g_glfw.callbacks.windowSize) g_glfw.callbacks.windowSize(g_glfw.win.width, g_glfw.win.height);
      return 0;
    default:
      return 1;
  }
}

void win_PumpMessages(win_Host& host) {
  glfw_InputState& in = g_glfw.input;
  glfw_InputPollStart();

  // Quitting is only noted during the loop, so messages queued behind WM_QUIT are still handled.
  // The window closes last, after the steps below have used its size and input state.
  bool quit = false;
  win_Msg msg;
  while (host.PeekMessage(&msg, true)) {
    if (msg.message == WM_QUIT)
      quit = true;
    else
      win_WindowProc(host, msg);
  }

  // A shift released while another window had the focus leaves no message.
  if (host.VersionCode() >= WIN_VERSION_NT4) {
    if (in.key[GLFW_KEY_LSHIFT] == GLFW_PRESS && !host.AsyncKeyDown(VK_LSHIFT))
      glfw_InputKey(GLFW_KEY_LSHIFT, GLFW_RELEASE);
    if (in.key[GLFW_KEY_RSHIFT] == GLFW_PRESS && !host.AsyncKeyDown(VK_RSHIFT))
      glfw_InputKey(GLFW_KEY_RSHIFT, GLFW_RELEASE);
  }
  if (in.mouseMoved && g_glfw.features.mouseLock)
    host.SetCursorPos(g_glfw.win.width / 2, g_glfw.win.height / 2);
  if (quit) glfwCloseWindow();
}
