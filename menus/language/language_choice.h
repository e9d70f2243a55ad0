// The language screen's six choices and the change itself: the context's
// language (dictionary number + 1), the dictionary loaded at once so that
// the next screen already speaks it, and the context saved. Main thread.
#pragma once
#include <cstdint>

#include "game/context/vivar_context.h"

enum { MenuLanguageButtons = 6 };

struct MenuLanguageButton {
  const char* text;    // the button's text id
  int32_t language;    // stored in the context (1..10)
  int32_t portraitY;
  int32_t landscapeY;
};

extern const MenuLanguageButton kMenuLanguageButtons[MenuLanguageButtons];

// Stores language (1..10) into g_VivarContext, loads dictionary base
// (usually "Dico") and selects language - 1 in it, reading the chosen
// language's file once, then saves the context. A value outside
// 1..10 changes nothing (false). True when the dictionary loaded;
// *saveResult (when given) gets the save's store result code.
bool menus_ChooseLanguage(int32_t language, const char* base, int* saveResult = nullptr);
