// Display modes of the window layer: channel bits, the closest mode to a
// request, the sorted video-mode list and the desktop mode.
#pragma once
#include "platform/window/glfw.h"
#include "platform/window/win_host.h"

// Mode-in-use value for the desktop's own mode.
enum { WIN_REGISTRY_MODE = -1 };

// Red, green and blue bits of a pixel size: 32 counts as 24, each channel
// gets a third and the remainder goes to green, then red.
void win_BitsToChannels(int bits, int* red, int* green, int* blue);

// The index of the display mode closest to width x height at bits per pixel
// (and, between equal matches, to the refresh rate when it is >= 1). All
// four are written back with the chosen mode's values. 0 when the host
// lists no mode.
int win_ClosestModeBPP(win_Host& host, int* width, int* height, int* bits, int* refresh);
// The same from channel bits: their sum, taken as 32 below 15 or from 24 up;
// the channels are written back from the chosen mode's bits.
int win_ClosestMode(win_Host& host, int* width, int* height, int* red, int* green, int* blue,
                    int* refresh);

// Switches the display to mode index (frequency asked for only when refresh
// > 0). Returns the mode in use: index, or WIN_REGISTRY_MODE when the switch
// failed; width and height become that mode's.
int win_SetDisplayMode(win_Host& host, int index, int refresh, int* width, int* height);

// Video-mode record: the window layer's (width, height, red, blue, green).
typedef GLFWvidmode win_VideoMode;

// Modes of 15 bits or more and 60 Hz or more, sorted by colour bits then
// area, without repeats; at most max. Returns the count.
int win_ListVideoModes(win_Host& host, win_VideoMode* list, int max);

// The desktop mode: the desktop's own mode shared among the monitors, fitted
// to the work area on version codes above 258.
void win_DesktopMode(win_Host& host, win_VideoMode* mode);

// A window is cut to the desktop mode's size and centred on it.
void win_FitWindowToDesktop(const win_VideoMode& desktop, int* width, int* height, int* x, int* y);
