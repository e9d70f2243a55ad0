// The program's glue to the game: which callbacks the framework gets and
// which framework calls the game is given. The game's start-up and its two
// callbacks are the game's own (game/project/vivar_startup.h).
#pragma once
#include "game/project/vivar_startup.h"

// Gives the game the framework's core start, then hands
// the framework vivar_OnInit and a frame call that runs the menus' upkeep
// (menus_FrameUpkeep) before vivar_OnFrame.
void vivar_RegisterCallbacks();
