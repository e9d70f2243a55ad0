// The menus' screens by type name: handed to the game's class table before
// the game starts, so that the top task can create them.
#pragma once

// Fills the class table's rows of the screens built here; the count.
int menus_RegisterScreens();
