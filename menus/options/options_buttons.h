// The options and manual choice screens' buttons: item name, text, target
// screen, the manual ("Page") for the two manual buttons, and the portrait
// and landscape heights Update sets every frame (x is 1536 for all).
#pragma once
#include <cstdint>

struct MenuOptionButton {
  const char* item;
  const char* text;
  const char* target;
  int32_t page;         // the "Page" parameter, -1 for none
  int32_t createY;      // where Create puts it
  int32_t portraitY;
  int32_t landscapeY;
};

enum { MenuOptionsButtons = 6, MenuManualButtons = 3, MenuOptionButtonX = 1536 };

// In creation order; "Quitter" last.
extern const MenuOptionButton kMenuOptionsButtons[MenuOptionsButtons];
extern const MenuOptionButton kMenuManualButtons[MenuManualButtons];
// The button of a table by item name; null when none.
const MenuOptionButton* menus_FindOptionButton(const MenuOptionButton* table, int count, const char* item);
