// Stand-in for the texture manager's binding and screen-copy calls, which the
// draw routines and the frame code use; the texture code replaces both with
// the same names.
#pragma once

// Binds record n on unit (mode: coordinate generation); n outside the table
// unbinds unit and every unit above it.
void vadurov_BindTexture(int unit, int n, int mode);
// Copies the screen rectangle at (x, y) into record n's level 0.
void vadurov_CopyScreenToTexture(int n, int x, int y, int width, int height);
// The position kept for a GL light (four floats), or null when none was set.
const float* vadurov_LightPosition(int light);
