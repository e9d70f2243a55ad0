// The program's glue to the game's callbacks.
#include "app/game_services.h"

#include "app/framework.h"
#include "render/vadurov.h"

namespace {
// Until the splash picture is drawn at start, the first presented frame is
// the main view's clear colour.
int InitThenClear() {
  int result = vivar_OnInit();
  vadurov_SetClearColor(1.0f, 0.0f, 0.25f, 0.125f);
  vadurov_Clear(VADUROV_CLEAR_COLOUR | VADUROV_CLEAR_DEPTH);
  return result;
}
}  // namespace

void vivar_RegisterCallbacks() {
  vivar_SetCoreInit(doDivivivizCoreInit);
  doDivivivizSetCallbacks(InitThenClear, vivar_OnFrame);
}
