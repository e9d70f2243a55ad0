// Stand-in for the game project, until its own start task and callbacks are built.
// What the engine calls of the game during start-up and every frame, and the
// fade and backdrop words the game's screens set. Until the game's own
// screens exist, its start task only opens the screen.
#pragma once
#include <cstdint>

struct core_cColor {
  float r, g, b;
};

extern float g_FadeLevel;
extern uint8_t g_FadeEnabled;
extern core_cColor g_FadeColor;
extern int32_t g_BackdropTexture;
extern uint32_t g_vivarFrameCount;

void vivar_InitMemory();
void vivar_RegisterCallbacks();
int vivar_OnInit();
int vivar_OnFrame();
