/*
 * Works out which dictionary the game starts with, in three steps: a locale text becomes a system
 * code, the code becomes a dictionary number, and that number is used only when the context holds
 * no usable choice.
 */
#include "game/context/vivar_language.h"

#include <cctype>

#include "game/context/vivar_context.h"

int vivar_SystemLanguageFromLocale(const char* locale) {
  // The tests run left to right, so a text of no or one character is never read past its NUL.
  if (!locale || !locale[0] || !locale[1]) return VivarSysOther;
  char a = static_cast<char>(std::tolower(static_cast<unsigned char>(locale[0])));
  char b = static_cast<char>(std::tolower(static_cast<unsigned char>(locale[1])));
  // Only a two-letter language stands at the start ("C" and "POSIX" do not).
  if (locale[2] && locale[2] != '_' && locale[2] != '.' && locale[2] != '@' && locale[2] != '-') return VivarSysOther;
  static const struct {
    char a, b;
    int code;
  } kCodes[] = {{'e', 'n', VivarSysEnglish}, {'f', 'r', VivarSysFrench},   {'d', 'e', VivarSysGerman},
                {'i', 't', VivarSysItalian}, {'e', 's', VivarSysSpanish},  {'n', 'l', VivarSysDutch},
                {'j', 'a', VivarSysJapanese}, {'z', 'h', VivarSysChinese}, {'k', 'o', VivarSysKorean}};
  for (const auto& k : kCodes)
    if (k.a == a && k.b == b) return k.code;
  return VivarSysOther;
}

int vivar_DicoForSystemLanguage(int systemCode) {
  switch (systemCode) {
    case VivarSysEnglish: return VivarDicoEnglish;
    case VivarSysFrench: return VivarDicoFrench;
    case VivarSysGerman: return VivarDicoGerman;
    case VivarSysItalian: return VivarDicoItalian;
    case VivarSysSpanish: return VivarDicoSpanish;
    case VivarSysDutch: return VivarDicoDutch;
    // Japanese, Chinese and Korean codes end here too, as no dictionary exists for them.
    default: return VivarDicoEnglish;
  }
}

int vivar_ChooseDicoLanguage(VivarContext* context, int systemCode) {
  int dico = vivar_DicoForSystemLanguage(systemCode);
  // A stored value outside 1..10 (a damaged field) counts as never chosen:
  // there is no dictionary for it.
  if (context->language < 1 || context->language > VivarDicoDutch + 1) {
    // French gives dictionary 0, stored as 1 because 0 means never chosen. Only the context in
    // memory changes; saving is left to the caller.
    context->language = dico + 1;
    return dico;
  }
  return context->language - 1;
}
