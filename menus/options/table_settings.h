// The table settings screen's rules over the context: the robots' pace
// shown as 10 - robotDelay (1..10, "Add" speeds up, "Sub" slows down), the
// sound box (ticked when the sound is off), the blink box (ticked when the
// indicator is held lit) and the tiles that choose among the table's
// backdrops (their pictures and fade colours are game/screen's list).
// Main thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/context/vivar_context.h"
#include "game/screen/table_backdrops.h"

enum { MenuBackdropCount = VivarBackdropCount, MenuPaceShownMin = 1, MenuPaceShownMax = 10 };

struct MenuBackdrop {
  const char* tileItem;    // the tile button's name ("wood" or "blue")
  const char* tileSprite;  // its picture
  int32_t portraitX, portraitY, landscapeX, landscapeY;
};

// The tile of backdrop index; index 0's for any index outside the list.
const MenuBackdrop& menus_Backdrop(int32_t index);
// The picture of backdrop index (the list's first for any other index).
const char* menus_BackdropSprite(int32_t index);

// The pace as shown: 10 - robotDelay.
int32_t menus_PaceShown(const VivarContext& context);
// "Add": robotDelay - 1, not below 0. "Sub": robotDelay + 1, not above 9.
// True when the value changed.
bool menus_PaceAdd(VivarContext* context);
bool menus_PaceSub(VivarContext* context);
// "Text1": "%s: %d" of the label and the shown pace.
void menus_PaceText(const VivarContext& context, const char* label, char* out, size_t outSize);

// "Tick": soundOn ^= 1. "Clignote": blinkHeld toggled between 0 and 1.
void menus_ToggleSound(VivarContext* context);
void menus_ToggleBlink(VivarContext* context);
bool menus_SoundBoxTicked(const VivarContext& context);  // soundOn == 0
bool menus_BlinkBoxTicked(const VivarContext& context);  // blinkHeld != 0
