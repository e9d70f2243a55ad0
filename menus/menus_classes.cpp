#include "menus/menus_classes.h"

#include "game/project/class_table.h"
#include "menus/creation/menu_creation.h"
#include "menus/lobby/menu_lobby.h"

int menus_RegisterScreens() {
  int n = 0;
  n += VivarSetClassCreator("MenuCreation", &g_MenuCreationCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuLobby", &g_MenuLobbyCreator) ? 1 : 0;
  return n;
}
