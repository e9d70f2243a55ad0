// A window's backdrop as an X pixmap: made while the GL driver still loads,
// set as the window's background so that the server paints it the moment
// the window maps, and dropped at the window's first present.
#pragma once

#include "platform/window/glfw.h"

// A pixmap of width x height at the screen's default depth holding the
// backdrop stretched over it (win_ScaleBackdrop), its pixels packed for
// the screen's default visual; 0 when that visual is not true colour or
// the server refuses. The caller frees it (XFreePixmap).
unsigned long x11_MakeBackdropPixmap(void* display, int screen, const GLFWbackdrop& backdrop, int width,
                                     int height);

// Whether a window of this visual (an XVisualInfo) can take that pixmap as
// its background: the default depth and the default visual's channels.
bool x11_BackdropFits(void* display, int screen, const void* visualInfo);
