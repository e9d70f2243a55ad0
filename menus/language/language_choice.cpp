#include "menus/language/language_choice.h"

#include "scene/resources/dictionary.h"

namespace {
constexpr int kLoadWithoutSelecting = -1;  // no language: core_DicoLoad selects none
}  // namespace

const MenuLanguageButton kMenuLanguageButtons[MenuLanguageButtons] = {
    {"TR151", 1, 448, 848},   {"TR152", 2, 888, 1288},  {"TR153", 6, 1328, 1728},
    {"TR154", 3, 1768, 2168}, {"TR155", 4, 2208, 2608}, {"TR156", 10, 2648, 3048},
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
