// The game's start-up and its two framework callbacks. The program hands
// vivar_OnInit and vivar_OnFrame to the framework and gives the game the
// framework's core start (vivar_SetCoreInit) before the init callback runs.
//   vivar_InitMemory: the engine allocator over the game's 64 KB arena, a
//     first pool of 400 parameter entries.
//   vivar_OnInit: the parameter pool from the profile's "NbCoreParams",
//     the framework core start, the drawing device opened with the
//     profile's name, VivarStartTask ("MgrProject", ""), the platform hook.
//   vivar_OnFrame: input, the chat upkeep (fade, input dispatch, task
//     update), the layers drawn, the device's frame reset, two smoothed
//     costs in hundredths of a frame.
// Main thread only.
#pragma once
#include <cstdint>

struct InputDeviceState;

typedef void (*VivarCoreInit)();
void vivar_SetCoreInit(VivarCoreInit call);

void vivar_InitMemory();
int vivar_OnInit();
int vivar_OnFrame();
// Builds the whole game set-up (steps in vivar_startup.cpp); 1.
int VivarStartTask(const char* type, const char* params);
InputDeviceState* vivar_GetInputDevice(int n);
// The file-error handler that shows nothing.
void vivar_IgnoreFileError(const char* name);

// The main viewport by orientation: the virtual target (3072 x 4096, or
// 4096 x 3072 in landscape), the window (in landscape 95% of the desktop
// each way, truncated, and reopened), the viewport (the window limited to
// the target) and its offsets centring it in the window.
struct VivarViewLayout {
  float target[2] = {0, 0};
  int windowWidth = 0, windowHeight = 0;
  bool reopen = false;
  float viewport[2] = {0, 0};
  float topX = 0, topY = 0;
};
VivarViewLayout vivar_ViewLayout(int landscape, int windowWidth, int windowHeight, int desktopWidth,
                                 int desktopHeight);

// The save store's file.
extern const char kVivarStoreName[];
