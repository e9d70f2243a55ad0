// Stand-in for the game project, until its own start task and callbacks are built.
// What the engine calls of the game during start-up and every frame, and the
// fade and backdrop words the game's screens set (scene/device/fade_words.h).
// Until the game's own screens exist, its start task opens the screen
// through the drawing device and builds the root mode manager and the main
// viewport, with no screen under them.
#pragma once
#include <cstdint>

#include "scene/device/fade_words.h"

class zov_c2DViewport;

extern uint32_t g_vivarFrameCount;
// The main viewport ("ViewPortBook"), child of the root mode manager.
extern zov_c2DViewport* g_ViewPortBook;

void vivar_InitMemory();
void vivar_RegisterCallbacks();
int vivar_OnInit();
int vivar_OnFrame();
