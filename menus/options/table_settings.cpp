#include "menus/options/table_settings.h"

#include <cstdio>

namespace {
const MenuBackdrop kBackdrops[MenuBackdropCount] = {
    {"wood", "woodtile", 1536, 800, 1536, 900},   {"blue", "bluetile", 1024, 800, 1024, 900},
    {"blue", "droptile", 2048, 800, 2048, 900},   {"blue", "metaltile", 512, 800, 512, 900},
    {"blue", "tapistile", 2560, 800, 2560, 900},
};
enum { RobotDelayMin = 0, RobotDelayMax = 9 };
}  // namespace

const MenuBackdrop& menus_Backdrop(int32_t index) {
  return kBackdrops[VivarIsBackdrop(index) ? index : 0];
}

const char* menus_BackdropSprite(int32_t index) { return VivarBackdropOf(index).sprite; }

int32_t menus_PaceShown(const VivarContext& context) { return MenuPaceShownMax - context.robotDelay; }

bool menus_PaceAdd(VivarContext* context) {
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
void menus_ToggleBlink(VivarContext* context) { context->blinkHeld = context->blinkHeld ? 0 : 1; }
bool menus_SoundBoxTicked(const VivarContext& context) { return context.soundOn == 0; }
bool menus_BlinkBoxTicked(const VivarContext& context) { return context.blinkHeld != 0; }
