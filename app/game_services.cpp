// The program's glue to the game's callbacks.
#include "app/game_services.h"

#include "app/framework.h"
#include "menus/menus_upkeep.h"
#include "menus/screens/test_report.h"

namespace {
// The menus' upkeep, then the game's frame, then the test-only report of
// a screen shown out of its switch.
int OnFrame() {
  menus_FrameUpkeep();
  const int result = vivar_OnFrame();
  menus_TestReportScreenShown();
  return result;
}
}  // namespace

void vivar_RegisterCallbacks() {
  vivar_SetCoreInit(doDivivivizCoreInit);
  doDivivivizSetCallbacks(vivar_OnInit, OnFrame);
}
