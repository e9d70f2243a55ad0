/*
 * Ties the game's class names to the creator objects the engine builds them with, and hands those
 * creators to the engine in a fixed order. The creators for classes known here are file-scope
 * objects, and the constant table points at them. Creators from higher layers go into a second
 * array that shares the table's indexes. Registration reads both arrays once, so a creator given
 * after it has run is not linked by that run.
 */
#include "game/project/class_table.h"

#include <cstring>

#include "game/project/mgr_project.h"
#include "game/screen/menu_game.h"
#include "game/widgets/keyboard_widgets.h"
#include "game/widgets/vivar_widgets.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"

namespace {
// These objects live at file scope because the table keeps their addresses and registration passes
// the same addresses to the engine; a creator with a shorter life would leave both pointing at
// nothing.
zov_cCreatorOf<MgrProject> g_MgrProjectCreator("MgrProject");
zov_cCreatorOf<MenuGame> g_MenuGameCreator("MenuGame");
zov_cCreatorOf<VivarButton> g_VivarButtonCreator("VivarButton");
zov_cCreatorOf<VivarCarte> g_VivarCarteCreator("VivarCarte");
zov_cCreatorOf<VivarMainButton> g_VivarMainButtonCreator("VivarMainButton");
zov_cCreatorOf<VivarKeyboardKey> g_VivarKeyboardKeyCreator("VivarKeyboardKey");
zov_cCreatorOf<VivarGameKeyboard> g_VivarGameKeyboardCreator("VivarGameKeyboard");
zov_cCreatorOf<VivarMainButtonBleu> g_VivarMainButtonBleuCreator("VivarMainButtonBleu");
zov_cCreatorOf<VivarGameButton> g_VivarGameButtonCreator("VivarGameButton");
zov_cCreatorOf<VivarPushButton> g_VivarPushButtonCreator("VivarPushButton");
zov_cCreatorOf<VivarLobbyButton> g_VivarLobbyButtonCreator("VivarLobbyButton");
zov_cCreatorOf<VivarTickButton> g_VivarTickButtonCreator("VivarTickButton");
}  // namespace

// Row order is registration order. VivarClassCount must equal the number of rows: if it were
// larger, the extra rows would have a null typeName, which the strcmp in VivarSetClassCreator
// would read.
const VivarClassRow kVivarClasses[VivarClassCount] = {
    {"MgrProject", &g_MgrProjectCreator},
    {"VivarButton", &g_VivarButtonCreator},
    {"VivarCarte", &g_VivarCarteCreator},
    {"VivarMainButton", &g_VivarMainButtonCreator},
    {"VivarKeyboardKey", &g_VivarKeyboardKeyCreator},
    {"VivarGameKeyboard", &g_VivarGameKeyboardCreator},
    {"VivarMainButtonBleu", &g_VivarMainButtonBleuCreator},
    {"VivarGameButton", &g_VivarGameButtonCreator},
    {"VivarPushButton", &g_VivarPushButtonCreator},
    {"VivarLobbyButton", &g_VivarLobbyButtonCreator},
    {"MenuError", nullptr},
    {"MenuConnect", nullptr},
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
    {"VivarTickButton", &g_VivarTickButtonCreator},
    {"MenuAdblocker", nullptr},
    {"MenuDonate", nullptr},
    {"MenuFriends", nullptr},
    {"MenuOthers", nullptr},
    {"MenuTutorial", nullptr},
};

namespace {
// Entry i belongs to row i of kVivarClasses. Static storage starts as null, which means that
// nothing was given for the row.
zov_cCreator* g_LateCreators[VivarClassCount];
}

bool VivarSetClassCreator(const char* typeName, zov_cCreator* creator) {
  for (int i = 0; i < VivarClassCount; ++i)
    if (typeName && std::strcmp(kVivarClasses[i].typeName, typeName) == 0) {
      // A later call for the same name replaces the earlier creator, and a null creator brings the
      // row back to its own.
      g_LateCreators[i] = creator;
      return true;
    }
  return false;
}

int VivarRegisterClasses() {
  int n = 0;
  for (int i = 0; i < VivarClassCount; ++i) {
    // A creator given from above (the menus' screens) fills or replaces the row's own.
    zov_cCreator* creator = g_LateCreators[i] ? g_LateCreators[i] : kVivarClasses[i].creator;
    // Rows with neither creator are left out of the count too. With nothing given from above, 12
    // of the 36 rows are linked and the result is 12.
    if (!creator) continue;
    core_RegisterCreator(creator);
    ++n;
  }
  return n;
}
