// The table settings screen's rules over the context: the robots' pace
// shown as 10 - robotDelay (1..10, "Add" speeds up, "Sub" slows down), the
// sound box (ticked when the sound is off), the blink box (ticked when the
// indicator is held lit) and the five backdrops with their tiles and fade
// colours. Main thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/context/vivar_context.h"

enum { MenuBackdropCount = 5, MenuPaceShownMin = 1, MenuPaceShownMax = 10 };

struct MenuBackdrop {
  const char* tileItem;    // the tile button's name ("wood" or "blue")
  const char* tileSprite;  // its picture
  int32_t portraitX, portraitY, landscapeX, landscapeY;
  const char* sprite;      // the backdrop picture ("Logo"'s "Spr")
  uint8_t fade[3];         // red, green, blue of the fade colour
};

// The backdrop of index 0..4; index 0's for any other value.
const MenuBackdrop& menus_Backdrop(int32_t index);
// The backdrop picture of the context's backdrop.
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
