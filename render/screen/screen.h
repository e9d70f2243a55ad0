// Screen set-up and display state: opening (or reopening) the one GL window
// and putting GL into the renderer's defaults, the display-mode record the
// frame step reads every frame, the aspect value, the viewport and its
// screen-tile counts, clear, swap and finish.
#pragma once
#include <cstdint>

#include "core/framework/frame_timer.h"
#include "render/screen/screen_description.h"

// Display width, height, row pitch, colour bits, refresh rate, full-screen
// flag and a word nothing sets: the frame timer's record.
typedef vrDisplayMode vadurov_DisplayMode;

// vadurov_Clear bits.
enum { VADUROV_CLEAR_COLOUR = 1, VADUROV_CLEAR_DEPTH = 2, VADUROV_CLEAR_ACCUM = 4 };

// Opens the window (fullscreen 0: windowed, no larger than the desktop) with
// colour bits 16, 24 or 32 and puts GL into the default state; refresh 0
// takes the window's rate. 1 on success; 0 for sizes below 1 or a refused
// windowed mode (nothing changed), or for other colour bits or a full-screen
// mode the window layer cannot open (the old window is closed then).
int vadurov_SetScreen(int width, int height, int colourBits, int refresh, int fullscreen);
int vadurov_SetScreenFromMode(const vadurov_DisplayMode* mode, int fullscreen);
// Sizes 0..9 of the fixed table, 16 colour bits; other indexes fail.
int vadurov_SetScreenByIndex(int index, int fullscreen);
// Offers display modes to the callback until it returns 0. Returns 1.
int vadurov_ListDisplayModes(int (*callback)(const vadurov_DisplayMode* mode));
void vadurov_CopyScreenDescription(vadurov_PictureDesc* out);
void vadurov_GetDisplayMode(vadurov_DisplayMode* mode);

float vadurov_GetAspectRatio();
void vadurov_SetAspectRatio(float value);
// out = display size x (fx, fy); nothing unless both pointers are given.
void vadurov_ScaleToScreen(float* outX, float* outY, float fx, float fy);
void vadurov_ScaleToScreenInt(int* outX, int* outY, float fx, float fy);

// glScissor and glViewport with one rectangle, kept with its tile counts.
void vadurov_SetViewport(int x, int y, int width, int height);
// The viewport as GL reports it (x, y, width, height).
void vadurov_GetViewport(int* out);
// 256-pixel tiles across (which 0) or down (1) at divisor 1, 1, 2, 4, 8 (slot 0..4).
int vadurov_GetTileCount(int slot, int which);
void vadurov_SetWindowPos(int x, int y);
int vadurov_GetRefreshRate(int ignored);

// Bits VADUROV_CLEAR_*: one glClear each, colour, depth, accumulation.
void vadurov_Clear(int bits);
void vadurov_ClearAccum(float red, float green, float blue, float alpha);
// Swap interval 0 when noVSync is non-zero, else 1, then the buffer swap.
// The frame timer's present callback.
void vadurov_SwapBuffers(int noVSync);
// glFlush at path level 4, else glFinish: the frame timer's finish callback.
void vadurov_Finish();
// Does nothing: the frame timer's first callback.
void vadurov_EmptyCallback();
