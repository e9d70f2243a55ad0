#include "game/screen/deal_screen.h"

int32_t VivarStripResetSpacing(int orientation) {
  return orientation ? VivarStripSpacingLandscape : VivarStripSpacingMin;
}

void VivarDealScreenInit(VivarDealScreen& s, int orientation) {
  VivarDealHooks hooks = s.hooks;
  s = VivarDealScreen();
  s.hooks = hooks;
  s.orientation = orientation ? 1 : 0;
  s.strip.stripBase = VivarStripBase(s.orientation);
  s.strip.stripStart = s.strip.stripBase;
  s.strip.stripSpacing = VivarStripResetSpacing(s.orientation);
}
