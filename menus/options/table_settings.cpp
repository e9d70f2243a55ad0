/*
 * Applies the table settings to the context in memory and derives from it what the screen shows.
 * The change functions write a single field and leave saving to their caller; the others only
 * read, so a label or tick must be asked for again after a change.
 */
#include "menus/options/table_settings.h"

#include <cstdio>

#include "game/project/screen_places.h"

namespace {
// Entry order is the backdrop index, not the order across the screen: index 3 takes place 0 of the
// row and index 0 takes place 2.
const MenuBackdrop kBackdrops[MenuBackdropCount] = {
    {"wood", "woodtile", VivarRowOfFiveX[2], 800, VivarRowOfFiveX[2], 900},
    {"blue", "bluetile", VivarRowOfFiveX[1], 800, VivarRowOfFiveX[1], 900},
    {"blue", "droptile", VivarRowOfFiveX[3], 800, VivarRowOfFiveX[3], 900},
    {"blue", "metaltile", VivarRowOfFiveX[0], 800, VivarRowOfFiveX[0], 900},
    {"blue", "tapistile", VivarRowOfFiveX[4], 800, VivarRowOfFiveX[4], 900},
};
enum { RobotDelayMin = 0, RobotDelayMax = 9 };
}  // namespace

const MenuBackdrop& menus_Backdrop(int32_t index) {
  return kBackdrops[VivarIsBackdrop(index) ? index : 0];
}

const char* menus_BackdropSprite(int32_t index) { return VivarBackdropOf(index).sprite; }

// The scale is reversed: a delay of 0 shows as 10, a delay of 9 as 1.
int32_t menus_PaceShown(const VivarContext& context) { return MenuPaceShownMax - context.robotDelay; }

bool menus_PaceAdd(VivarContext* context) {
  // At the limit nothing is written, and false tells the caller so.
  if (context->robotDelay <= RobotDelayMin) return false;
  --context->robotDelay;
  return true;
}

bool menus_PaceSub(VivarContext* context) {
  if (context->robotDelay >= RobotDelayMax) return false;
  ++context->robotDelay;
  return true;
}

void menus_PaceText(const VivarContext& context, const char* label, char* out, size_t outSize) {
  std::snprintf(out, outSize, "%s: %d", label ? label : "", menus_PaceShown(context));
}

void menus_ToggleSound(VivarContext* context) { context->soundOn ^= 1; }
// Any non-zero value counts as held and goes to 0, whereas the sound toggle flips just the lowest
// bit.
void menus_ToggleBlink(VivarContext* context) { context->blinkHeld = context->blinkHeld ? 0 : 1; }
bool menus_SoundBoxTicked(const VivarContext& context) { return context.soundOn == 0; }
bool menus_BlinkBoxTicked(const VivarContext& context) { return context.blinkHeld != 0; }
