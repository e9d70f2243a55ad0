// The program's glue to the game's callbacks.
#include "app/game_services.h"

#include "app/framework.h"

void vivar_RegisterCallbacks() {
  vivar_SetCoreInit(doDivivivizCoreInit);
  doDivivivizSetCallbacks(vivar_OnInit, vivar_OnFrame);
}
