// The text dictionary: the language tables through which every screen gets
// its texts by key ("TR185"). Either one file "<base>.bin" holds every
// language as a column, or each language has its own file
// "<base><suffix>.bin" with one of the ten suffixes below, loaded when the
// language is selected. Main thread only; the language may change between
// frames.
#pragma once
#include <cstdint>

enum { CORE_DICO_LANGUAGES = 10 };

// "FR", "EN", "IT", "SP", "PO", "GE", "DA", "NO", "SW", "NL"; null outside 0..9.
const char* core_DicoLanguageSuffix(int language);
int core_DicoLanguageCount();  // 10

// With "<base>.bin" present: loads it whole, column 0 selected, the language
// index unchanged. Otherwise remembers the base, sizes one buffer for the
// largest language file and, for a language below 10, selects it. False
// when neither arrangement has a file (or the one file is malformed).
bool core_DicoLoad(const char* baseName, int language);
// Switches to language 0..9: its column, or its file (a missing or
// malformed file keeps the previous texts). The selected language becomes n
// either way. A language outside 0..9 is refused (false): nothing changes.
bool core_DicoSelectLanguage(int language);
int core_DicoGetLanguage();
// The key's text in the selected language; null when absent.
const char* core_DicoGetText(const char* key);
// Forgets the dictionary and its buffer; language 0.
void core_DicoUnload();
