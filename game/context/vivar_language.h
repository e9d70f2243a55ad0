// The language the game starts in: the system's user-interface language as
// a code, the dictionary it maps to, and the context's language field
// (dictionary number + 1, 0 when never chosen).
#pragma once
#include <cstdint>

struct VivarContext;

// User-interface language codes of the system information.
enum VivarSystemLanguage {
  VivarSysEnglish = 0, VivarSysFrench = 1, VivarSysGerman = 2, VivarSysItalian = 3, VivarSysSpanish = 4,
  VivarSysDutch = 5, VivarSysJapanese = 6, VivarSysChinese = 7, VivarSysKorean = 9, VivarSysOther = 10,
};

// Dictionary numbers (the dictionary's language columns).
enum VivarDicoLanguage {
  VivarDicoFrench = 0, VivarDicoEnglish = 1, VivarDicoItalian = 2, VivarDicoSpanish = 3, VivarDicoPortuguese = 4,
  VivarDicoGerman = 5, VivarDicoDanish = 6, VivarDicoNorwegian = 7, VivarDicoSwedish = 8, VivarDicoDutch = 9,
};

// The code of a locale text such as "fr_FR" or "de_DE.UTF-8" (its first two
// letters, either case); "C", "" and unknown languages are VivarSysOther.
int vivar_SystemLanguageFromLocale(const char* locale);
// English 1, French 0, German 5, Italian 2, Spanish 3, Dutch 9, any other 1.
int vivar_DicoForSystemLanguage(int systemCode);
// The dictionary to load: the stored choice (language - 1) when there is
// one (1..10), else the system's, which is then stored (+ 1) into the
// context; a value outside 1..10 is replaced like 0.
int vivar_ChooseDicoLanguage(VivarContext* context, int systemCode);
