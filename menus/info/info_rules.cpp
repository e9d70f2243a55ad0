/*
 * Maps the version screen's error and the orientation to text keys and actions, and switches the
 * stored orientation.
 */
#include "menus/info/info_rules.h"

#include "core/files/save_store.h"
#include "game/context/vivar_context.h"

const char* menus_VersionText(int32_t error) { return error ? "TR102" : "TR101"; }

MenuVersionAction menus_VersionOk(int32_t error) { return error ? MenuVersionToMainMenu : MenuVersionOpenLink; }

MenuVersionAction menus_VersionEscape(int32_t error) {
  return error ? MenuVersionToMainMenu : MenuVersionOpenAndExit;
}

const char* menus_FormatButtonText(int32_t landscape) { return landscape ? "TR122" : "TR123"; }

int menus_ToggleOrientation() {
  const int32_t was = g_VivarContext.landscape;
  // vivar_SaveContext takes no argument, so the new value must be in the context before the call;
  // was keeps the old one for a failed save.
  g_VivarContext.landscape = was ? 0 : 1;
  const int saved = vivar_SaveContext();
  // Not stored: the orientation stays as the next start will find it.
  if (saved != VR_MEMCARD_OK) g_VivarContext.landscape = was;
  return saved;
}
