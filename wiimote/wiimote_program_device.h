// The program's Wiimote input device: one static object built by the
// program's static initialisers, like the window layer's keyboard and mouse
// devices. It is never connected (nothing calls its Connect), so it looks
// for no HID device and starts no thread; the program carries the driver
// through it. The object lives in the program's own object file (linked
// whole into the program): only what links that file may call this.
#pragma once
#include "wiimote/wiimote_input_device.h"

// The device of player 1; never null.
vrWiimoteDevice* vrGetWiimoteDevice();
