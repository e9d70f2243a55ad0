// The options and manual choice screens' buttons: item name, text, target
// screen, the manual ("Page") for the two manual buttons, and the portrait
// and landscape heights Update sets every frame (x is the screen's centre for all).
#pragma once
#include <cstdint>

#include "game/project/screen_places.h"

struct MenuOptionButton {
  const char* item;
  const char* text;
  const char* target;
  int32_t page;         // the "Page" parameter, -1 for none
  int32_t createY;      // where Create puts it
  int32_t portraitY;
  int32_t landscapeY;
};

enum { MenuOptionsButtons = 6, MenuManualButtons = 3, MenuOptionButtonX = VivarScreenCentreX };

// In creation order; "Quitter" last.
extern const MenuOptionButton kMenuOptionsButtons[MenuOptionsButtons];
extern const MenuOptionButton kMenuManualButtons[MenuManualButtons];
// The button of a table by item name; null when none.
const MenuOptionButton* menus_FindOptionButton(const MenuOptionButton* table, int count, const char* item);
