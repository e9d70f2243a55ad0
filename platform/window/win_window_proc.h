// The window procedure and the message pump of the window layer: messages
// from the host become the layer's window and input state (g_glfw).
#pragma once
#include "platform/window/win_host.h"

// Handles one message. Returns 0 when handled, 1 when it falls through to
// the system's default handling (nothing, on this host).
int win_WindowProc(win_Host& host, const win_Msg& msg);

// glfwPollEvents: runs every queued message through the window procedure;
// a quit request closes the window at the end.
void win_PumpMessages(win_Host& host);

// Sets the display mode in use again (after the window was minimised in full
// screen): the mode by index, or the desktop's own mode.
void win_RestoreModeInUse(win_Host& host);
