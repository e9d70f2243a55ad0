/*
 * Ties the type names by which screens are asked for to the creator objects that build them, and
 * counts the rows that the class table took. The start screens come in through their own function,
 * whose result joins the same total.
 */
#include "menus/menus_classes.h"

#include "game/project/class_table.h"
#include "menus/creation/menu_creation.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/chat/menu_chat.h"
#include "menus/info/menu_info.h"
#include "menus/language/menu_language.h"
#include "menus/options/menu_options.h"
#include "menus/options/menu_parameters.h"
#include "menus/rankings/menu_classement.h"
#include "menus/tutorial/menu_tutorial.h"
#include "menus/screens/menus_register.h"

// A name the table turns down adds nothing to n and the calls after it still run, so a total lower
// than expected is the only sign given here. The strings must match those passed to
// menus_SwitchTo, such as "MenuParameters".
int menus_RegisterScreens() {
  int n = 0;
  n += VivarSetClassCreator("MenuCreation", &g_MenuCreationCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuLobby", &g_MenuLobbyCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuChat", &g_MenuChatCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuClassement", &g_MenuClassementCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuOptions", &g_MenuOptionsCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuManualOptions", &g_MenuManualOptionsCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuParameters", &g_MenuParametersCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuLanguage", &g_MenuLanguageCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuVersion", &g_MenuVersionCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuScreen", &g_MenuScreenCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuIntro", &g_MenuIntroCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuFriends", &g_MenuFriendsCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuOthers", &g_MenuOthersCreator) ? 1 : 0;
  n += VivarSetClassCreator("MenuTutorial", &g_MenuTutorialCreator) ? 1 : 0;
  n += menus_RegisterStartScreens();
  return n;
}
