#include "game/project/class_table.h"

#include "game/project/menu_placeholder.h"
#include "game/project/mgr_project.h"
#include "game/screen/menu_game.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"

namespace {
zov_cCreatorOf<MgrProject> g_MgrProjectCreator("MgrProject");
zov_cCreatorOf<MenuConnect> g_MenuConnectCreator("MenuConnect");
zov_cCreatorOf<MenuGame> g_MenuGameCreator("MenuGame");
}  // namespace

const VivarClassRow kVivarClasses[VivarClassCount] = {
    {"MgrProject", &g_MgrProjectCreator},
    {"VivarButton", nullptr},
    {"VivarCarte", nullptr},
    {"VivarMainButton", nullptr},
    {"VivarKeyboardKey", nullptr},
    {"VivarGameKeyboard", nullptr},
    {"VivarMainButtonBleu", nullptr},
    {"VivarGameButton", nullptr},
    {"VivarPushButton", nullptr},
    {"VivarLobbyButton", nullptr},
    {"MenuError", nullptr},
    {"MenuConnect", &g_MenuConnectCreator},
    {"MenuVersion", nullptr},
    {"MenuIntro", nullptr},
    {"MenuPrincipal", nullptr},
    {"MenuCreation", nullptr},
    {"MenuLobby", nullptr},
    {"MenuChat", nullptr},
    {"MenuGame", &g_MenuGameCreator},
    {"MenuPseudo", nullptr},
    {"MenuLoader", nullptr},
    {"MenuClassement", nullptr},
    {"MenuOptions", nullptr},
    {"MenuManualOptions", nullptr},
    {"MenuPromo", nullptr},
    {"MenuMobile", nullptr},
    {"MenuSupport", nullptr},
    {"MenuScreen", nullptr},
    {"MenuLanguage", nullptr},
    {"MenuParameters", nullptr},
    {"VivarTickButton", nullptr},
    {"MenuAdblocker", nullptr},
    {"MenuDonate", nullptr},
    {"MenuFriends", nullptr},
    {"MenuOthers", nullptr},
    {"MenuTutorial", nullptr},
};

int VivarRegisterClasses() {
  int n = 0;
  for (const VivarClassRow& row : kVivarClasses) {
    if (!row.creator) continue;
    core_RegisterCreator(row.creator);
    ++n;
  }
  return n;
}
