// Window layer features switched by glfwEnable and glfwDisable.
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/window/glfw_layer_state.h"

namespace {
// Sticky mode off: releases not yet read and every owed tap are dropped.
void ClearPending(unsigned char* states, glfw_Pending* pending, int count) {
  for (int i = 0; i < count; ++i) {
    // A key still held stays GLFW_PRESS; only the record beside it starts over.
    if (states[i] == GLFW_STICK) states[i] = GLFW_RELEASE;
    pending[i] = glfw_Pending{};
  }
}
}  // namespace

void glfwEnable(int token) {
  if (!g_glfw.initialized) return;
  glfw_Features& f = g_glfw.features;
  switch (token) {
    case GLFW_MOUSE_CURSOR:
      // Acts only on a change and with a window open; without a window the request is dropped, not
      // remembered for the next one.
      if (g_glfw.win.opened && f.mouseLock) {
        glfw_GetBackend()->ShowMouseCursor();
        f.mouseLock = 0;
      }
      break;
    case GLFW_STICKY_KEYS: f.stickyKeys = 1; break;
    case GLFW_STICKY_MOUSE_BUTTONS: f.stickyMouseButtons = 1; break;
    case GLFW_SYSTEM_KEYS:
      // The flag is set while system keys are blocked, so glfwTerminate can call this
      // unconditionally and the back end is asked only when there is something to undo.
      if (f.systemKeysDisabled) {
        glfw_GetBackend()->EnableSystemKeys();
        f.systemKeysDisabled = 0;
      }
      break;
    case GLFW_KEY_REPEAT: f.keyRepeat = 1; break;
    case GLFW_AUTO_POLL_EVENTS: f.autoPoll = 1; break;
    default: break;
  }
}

void glfwDisable(int token) {
  if (!g_glfw.initialized) return;
  glfw_Features& f = g_glfw.features;
  switch (token) {
    case GLFW_MOUSE_CURSOR:
      if (g_glfw.win.opened && !f.mouseLock) {
        glfw_Backend* backend = glfw_GetBackend();
        backend->HideMouseCursor();
        // While the mouse is locked, glfw_InputPollStart takes the window's centre as the old
        // position, so the pointer must start there: 320, 240 in a 640 by 480 window. The call
        // goes straight to the back end and leaves the reported mouse position alone.
        backend->SetMouseCursorPos(g_glfw.win.width / 2, g_glfw.win.height / 2);
        f.mouseLock = 1;
      }
      break;
    case GLFW_STICKY_KEYS:
      f.stickyKeys = 0;
      // Without sticky keys a leftover GLFW_STICK would still read as one more press.
      ClearPending(g_glfw.input.key, g_glfw.input.keyPending, GLFW_KEY_COUNT);
      break;
    case GLFW_STICKY_MOUSE_BUTTONS:
      f.stickyMouseButtons = 0;
      ClearPending(g_glfw.input.mouseButton, g_glfw.input.buttonPending, GLFW_MOUSE_BUTTON_COUNT);
      break;
    case GLFW_SYSTEM_KEYS:
      if (!f.systemKeysDisabled) {
        glfw_GetBackend()->DisableSystemKeys();
        f.systemKeysDisabled = 1;
      }
      break;
    case GLFW_KEY_REPEAT: f.keyRepeat = 0; break;
    case GLFW_AUTO_POLL_EVENTS: f.autoPoll = 0; break;
    default: break;
  }
}
