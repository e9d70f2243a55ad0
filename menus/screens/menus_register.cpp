/*
 * Gives one static creator for each start screen to the game's class table, under the type name
 * the creator itself reports. The same call then reads three environment variables that can
 * replace the service ports, the chat port and the support clock rate; a variable that is not set
 * changes nothing.
 */
#include "menus/screens/menus_register.h"

#include <cstdlib>

#include "game/chat/vivar_chat.h"
#include "game/project/class_table.h"
#include "menus/connect/connect_state.h"
#include "menus/connect/menu_request.h"
#include "menus/screens/menu_connect.h"
#include "menus/screens/menu_error.h"
#include "menus/screens/menu_loader.h"
#include "menus/screens/menu_principal.h"
#include "menus/screens/menu_promo.h"
#include "menus/screens/menu_pseudo.h"
#include "menus/screens/menu_support.h"
#include "menus/screens/screen_kit.h"
#include "scene/task/creator.h"

namespace {
// The class table receives pointers to these objects, so they have static lifetime and stay valid
// after the registration call returns.
zov_cCreatorOf<MenuConnect> s_Connect("MenuConnect");
zov_cCreatorOf<MenuError> s_Error("MenuError");
zov_cCreatorOf<MenuPrincipal> s_Principal("MenuPrincipal");
zov_cCreatorOf<MenuPseudo> s_Pseudo("MenuPseudo");
zov_cCreatorOf<MenuLoader> s_Loader("MenuLoader");
zov_cCreatorOf<MenuPromo> s_Promo("MenuPromo");
zov_cCreatorOf<MenuMobile> s_Mobile("MenuMobile");
zov_cCreatorOf<MenuSupport> s_Support("MenuSupport");
zov_cCreatorOf<MenuAdblocker> s_Adblocker("MenuAdblocker");
zov_cCreatorOf<MenuDonate> s_Donate("MenuDonate");
}  // namespace

int menus_RegisterStartScreens() {
  zov_cCreator* const creators[] = {&s_Connect, &s_Error,  &s_Principal, &s_Pseudo,    &s_Loader,
                                    &s_Promo,   &s_Mobile, &s_Support,   &s_Adblocker, &s_Donate};
  int n = 0;
  // Only a row the table accepts adds to n, so a result below 10 means at least one screen was not
  // registered.
  for (zov_cCreator* c : creators) n += VivarSetClassCreator(c->TypeName(), c) ? 1 : 0;
  // Tests run the program beside each other on ports of their own; the
  // game's ports are otherwise fixed.
  const char* service = std::getenv("VIVAR_TEST_SERVICE_PORT");
  // std::atoi gives 0 for text that does not start with a number, so such a value keeps the fixed
  // ports. A value of 4000 sets 4000 and 4010.
  if (service && std::atoi(service) > 0) menus_SetServicePorts(std::atoi(service), std::atoi(service) + 10);
  const char* chat = std::getenv("VIVAR_TEST_CHAT_PORT");
  if (chat && std::atoi(chat) > 0) g_ChatPort = std::atoi(chat);
  // And they may hurry the support pause (its countdown stays on screen).
  const char* rate = std::getenv("VIVAR_TEST_SUPPORT_CLOCK_RATE");
  if (rate) menus_SetSupportClockRate(std::atof(rate));
  return n;
}
