/*
 * Describes the buttons of two menu screens as data and finds an entry from a button's item name.
 * Each entry joins what the button says and where it leads with its heights for creation, portrait
 * and landscape.
 */
#include "menus/options/options_buttons.h"

#include <cstring>

#include "game/project/menu_places.h"

namespace {
// The last button under the column, portrait and landscape.
constexpr int32_t kColumnFoot[2] = {VivarPortraitPlaces.columnFootY, VivarLandscapePlaces.columnFootY};

// A button of the column on row i of the screen's named places.
constexpr MenuOptionButton Row(const char* item, const char* text, const char* target, int32_t page, int i) {
  // One index reads all three height lists, so i must be a valid row in each of them.
  return {item, text, target, page, VivarOptionsCreateButtonY[i], VivarOptionsButtonY[0][i], VivarOptionsButtonY[1][i]};
}
}  // namespace

const MenuOptionButton kMenuOptionsButtons[MenuOptionsButtons] = {
    Row("Pseudo", "TR004", "MenuPseudo", -1, 0),
    Row("Classement", "TR120", "MenuClassement", -1, 1),
    // "Screen" opens the language screen.
    Row("Screen", "TR150", "MenuLanguage", -1, 2),
    Row("Parameters", "TR142", "MenuParameters", -1, 3),
    Row("Tuto", "TR185", "MenuManualOptions", -1, 4),
    {"Quitter", "TR006", "MenuPrincipal", -1, kColumnFoot[0], kColumnFoot[0], kColumnFoot[1]},
};

// "Pseudo" and "Classement" are in both tables with different targets: here "Pseudo" gives
// "MenuTutorial" page 0, above it gives "MenuPseudo". A lookup must therefore use its own screen's
// table.
const MenuOptionButton kMenuManualButtons[MenuManualButtons] = {
    Row("Pseudo", "TR184", "MenuTutorial", 0, 0),
    Row("Classement", "TR166", "MenuTutorial", 1, 1),
    {"Quitter", "TR006", "MenuPrincipal", -1, kColumnFoot[0], kColumnFoot[0], kColumnFoot[1]},
};

const MenuOptionButton* menus_FindOptionButton(const MenuOptionButton* table, int count, const char* item) {
  if (!item) return nullptr;
  // The match is exact, case included, and the first one wins.
  for (int i = 0; i < count; ++i)
    if (std::strcmp(table[i].item, item) == 0) return &table[i];
  return nullptr;
}
