// The program's glue to the game's callbacks.
#include "app/game_services.h"

#include "app/framework.h"
#include "menus/menus_upkeep.h"

namespace {
// The menus' upkeep, then the game's frame.
int OnFrame() {
  menus_FrameUpkeep();
  return vivar_OnFrame();
}
}  // namespace

void vivar_RegisterCallbacks() {
  vivar_SetCoreInit(doDivivivizCoreInit);
  doDivivivizSetCallbacks(vivar_OnInit, OnFrame);
}
