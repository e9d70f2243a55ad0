// The start screens' creators given to the game's class table, and the
// menus' per-frame upkeep handed to the top task. Called once, through
// menus_RegisterScreens, before the game starts.
#pragma once

// exitHandler: the engine's shutdown that ends the process (status 0).
// The count of rows filled.
int menus_RegisterStartScreens();
