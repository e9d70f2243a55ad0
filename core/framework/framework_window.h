// The framework's window calls: thin wrappers over the window layer.
#pragma once

void doDivivivizSetWindowTitle(const char* title);
int doDivivivizGetWindowParam(int param);
int doDivivivizOpenWindow(int width, int height, int redbits, int greenbits, int bluebits, int alphabits,
                          int depthbits, int stencilbits, int mode);
void doDivivivizPollEvents();
// 2 when the window is taller than wide (portrait), else 0.
int doDivivivizGetOrientation();
