#include "menus/options/options_buttons.h"

#include <cstring>

namespace {
// The last button under the column, portrait and landscape.
constexpr int32_t kColumnFoot[2] = {VivarPortraitPlaces.columnFootY, VivarLandscapePlaces.columnFootY};
}  // namespace

const MenuOptionButton kMenuOptionsButtons[MenuOptionsButtons] = {
    {"Pseudo", "TR004", "MenuPseudo", -1, 1048, 908, 1048},
    {"Classement", "TR120", "MenuClassement", -1, 1648, 1368, 1508},
    // "Screen" opens the language screen.
    {"Screen", "TR150", "MenuLanguage", -1, 2248, 1828, 1968},
    {"Parameters", "TR142", "MenuParameters", -1, 2848, 2288, 2428},
    {"Tuto", "TR185", "MenuManualOptions", -1, 3448, 2748, 2888},
    {"Quitter", "TR006", "MenuPrincipal", -1, kColumnFoot[0], kColumnFoot[0], kColumnFoot[1]},
};

const MenuOptionButton kMenuManualButtons[MenuManualButtons] = {
    {"Pseudo", "TR184", "MenuTutorial", 0, 1048, 908, 1048},
    {"Classement", "TR166", "MenuTutorial", 1, 1648, 1368, 1508},
    {"Quitter", "TR006", "MenuPrincipal", -1, kColumnFoot[0], kColumnFoot[0], kColumnFoot[1]},
};

const MenuOptionButton* menus_FindOptionButton(const MenuOptionButton* table, int count, const char* item) {
  if (!item) return nullptr;
  for (int i = 0; i < count; ++i)
    if (std::strcmp(table[i].item, item) == 0) return &table[i];
  return nullptr;
}
