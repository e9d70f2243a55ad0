#include "menus/language/language_choice.h"

#include "game/project/menu_places.h"
#include "scene/resources/dictionary.h"

namespace {
constexpr int kLoadWithoutSelecting = -1;  // no language: core_DicoLoad selects none

// A button's text and language, on row i of the screen's named places.
constexpr MenuLanguageButton Button(const char* text, int32_t language, int i) {
  return {text, language, VivarLanguageButtonY[0][i], VivarLanguageButtonY[1][i]};
}
}  // namespace

const MenuLanguageButton kMenuLanguageButtons[MenuLanguageButtons] = {
    Button("TR151", 1, 0), Button("TR152", 2, 1), Button("TR153", 6, 2),
    Button("TR154", 3, 3), Button("TR155", 4, 4), Button("TR156", 10, 5),
};

bool menus_ChooseLanguage(int32_t language, const char* base, int* saveResult) {
  if (language < 1 || language > CORE_DICO_LANGUAGES) return false;
  g_VivarContext.language = language;
  // The load only finds the files; the selection reads the chosen one (or
  // picks its column), once.
  bool loaded = core_DicoLoad(base, kLoadWithoutSelecting);
  if (loaded) core_DicoSelectLanguage(language - 1);
  const int saved = vivar_SaveContext();
  if (saveResult) *saveResult = saved;
  return loaded;
}
