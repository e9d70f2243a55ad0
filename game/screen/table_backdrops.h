// The table's backdrops, the one list of them: each one's picture (the
// "Logo" item's "Spr" on every screen that shows the table) and the fade
// colour the screens take from it. The context keeps the chosen one's index
// (VivarContext::backdrop); a stored index may be damaged, so every look-up
// checks it.
#pragma once
#include <cstdint>

enum { VivarBackdropCount = 5 };

struct VivarBackdrop {
  const char* sprite;  // the backdrop picture
  uint8_t fade[3];     // red, green, blue of the fade colour
};

// True for an index of the list (0 .. VivarBackdropCount - 1).
bool VivarIsBackdrop(int32_t index);
// The backdrop of index; the first one's for any index outside the list.
const VivarBackdrop& VivarBackdropOf(int32_t index);
