// The information screens' rules: the version screen's text and what its
// Ok and Escape do, the orientation switch of "MenuScreen" and the
// "Format" button's text. Main thread.
#pragma once
#include <cstdint>

// "TR102" when the version screen's "Error" is not 0 (the main menu comes
// back), else "TR101" (a newer version: its link is opened).
const char* menus_VersionText(int32_t error);

enum MenuVersionAction {
  MenuVersionToMainMenu = 0,   // switch to "MenuPrincipal"
  MenuVersionOpenLink = 1,     // open the web-site link, the screen stays
  MenuVersionOpenAndExit = 2,  // open the web-site link and end the program
};
MenuVersionAction menus_VersionOk(int32_t error);
MenuVersionAction menus_VersionEscape(int32_t error);

// "TR122" in landscape, "TR123" in portrait.
const char* menus_FormatButtonText(int32_t landscape);
// "Format": the context's orientation toggled (0 <-> 1) and the context
// saved; the save store's result code. The error screen then shows its
// message 2 and the new orientation is used from the next start. A save
// that fails puts the orientation back as it was.
int menus_ToggleOrientation();
enum { MenuOrientationErrorCode = 2 };
