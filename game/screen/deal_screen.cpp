/*
 * Keeps the screen's save and leave state: a failed save makes the next leave retry the store, and
 * holds that leave once if the retry fails too.
 */
#include "game/screen/deal_screen.h"

int32_t VivarStripResetSpacing(int orientation) {
  return orientation ? VivarStripSpacingLandscape : VivarStripSpacingMin;
}

void VivarSaveGame(VivarDealScreen& s) {
  s.saveNoticeFrames = VivarSaveNoticeFrames;
  s.saveNoticeOff = 0;
  // Each save rearms the warning, so a new failure can hold one more leave.
  s.leaveWarned = 0;
  s.saveFailed = s.hooks.saveGame && !s.hooks.saveGame(s.hooks.user) ? 1 : 0;
}

bool VivarHoldLeaveForSave(VivarDealScreen& s) {
  if (!s.saveFailed || s.leaveWarned) return false;
  if (s.hooks.storeAgain && s.hooks.storeAgain(s.hooks.user)) {
    s.saveFailed = 0;
    return false;
  }
  s.leaveWarned = 1;
  return true;
}

void VivarDealScreenInit(VivarDealScreen& s, int orientation) {
  // Set aside first, since the whole-struct reset would null them.
  VivarDealHooks hooks = s.hooks;
  s = VivarDealScreen();
  s.hooks = hooks;
  s.orientation = orientation ? 1 : 0;
  s.strip.stripBase = VivarStripBase(s.orientation);
  s.strip.stripStart = s.strip.stripBase;
  s.strip.stripSpacing = VivarStripResetSpacing(s.orientation);
}
