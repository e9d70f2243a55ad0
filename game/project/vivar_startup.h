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

// The save store's file.
extern const char kVivarStoreName[];
