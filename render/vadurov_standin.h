// Stand-in for the renderer, until its own start-up and screen set-up are built.
// The least the framework needs of the renderer until the renderer itself
// exists: its parameter record and memory size, a start-up that loads the GL
// library, the display mode, and the screen set-up the game's start task
// asks for (the window, its frame timer and a cleared frame each present).
#pragma once
#include <cstdint>

#include "core/framework/frame_timer.h"

struct vadurovParams {
  uint32_t textureHandles;
  uint32_t uvChannels;
  uint32_t projectors;
  uint32_t cachedVertexSize;
  uint32_t displayLists;
  uint32_t displayLists2D;
  uint32_t depthCopyWidth;
  uint32_t depthCopyHeight;
  uint32_t memorySize;
  void* memory;
};

// Size of the renderer's tables for the record: 1180n + 20b + 20m + 80u + 4p + 16.
uint32_t vadurov_GetMemorySize(vadurovParams* params);
// Loads the GL library; 0 when the record is null.
int vadurov_Init(vadurovParams* params);
void vadurov_GetDisplayMode(vrDisplayMode* mode);

// Opens the main window at the profile's size and starts the frame timer
// with the buffer swap; 1 when the window is open.
int vadurov_OpenScreen(int width, int height, int colourBits, int fullScreen);

// The colour each frame is cleared to before the game draws (red, green,
// blue in 0..1).
extern const float g_vadurovClearColour[3];
