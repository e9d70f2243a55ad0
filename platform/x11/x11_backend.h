// The game's window-layer back end: the window back end over the X11 host.
#pragma once
#include "platform/window/glfw_backend.h"

class x11_Host;

// The one X11 back end of the program (made on first use); hand it to
// glfw_SetBackend before glfwInit.
glfw_Backend* glfw_X11Backend();
// Its host, for tests that inject input into the window.
x11_Host* glfw_X11Host();
