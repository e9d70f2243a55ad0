// The text dictionary over the string tables.
#include "scene/resources/dictionary.h"

#include <cstdio>

#include "core/files/framework_files.h"
#include "core/text/engine_string.h"
#include "core/text/string_table.h"

namespace {
// Serves texts by key from whichever of two tables is live. core_DicoLoad settles the arrangement,
// either one file holding all languages or a file for each, and core_DicoSelectLanguage then
// follows it by switching a column or reading a file. All calls share the single Dictionary that
// Dico() makes on first use; until a load succeeds, core_DicoGetText returns null.
const char* const kSuffixes[CORE_DICO_LANGUAGES] = {"FR", "EN", "IT", "SP", "PO", "GE", "DA", "NO", "SW", "NL"};

enum Arrangement { NoDictionary, OneFile, FilePerLanguage };

struct Dictionary {
  // Two tables: a language file is read into the spare one, which becomes
  // the live one only when it loaded, so a bad file loses nothing.
  core_cStringTable tables[2];
  int live = 0;
  Arrangement arrangement = NoDictionary;
  core_cString base;
  uint8_t language = 0;
  unsigned char* buffer = nullptr;  // sized for the largest language file
  uint32_t bufferSize = 0;
};

Dictionary& Dico() {
  static Dictionary d;
  return d;
}

void LanguageFileName(char* out, size_t size, const char* base, int language) {
  std::snprintf(out, size, "%s%s.bin", base, kSuffixes[language]);
}

// Each check comes before the switch of live, so a failure leaves the current texts in place. The
// buffer was sized at load time, so a file that has since outgrown it is refused rather than read
// past its end.
bool LoadLanguageFile(Dictionary& d, const char* name) {
  if (!core_FileExists(name)) return false;
  uint32_t size = core_FileSize(name);
  if (size == 0 || size > d.bufferSize) return false;
  if (!core_FileOpen(name, 0)) return false;
  uint32_t got = core_FileRead(0, d.buffer, size);
  core_FileClose(0);
  if (got != size) return false;
  core_cStringTable& spare = d.tables[1 - d.live];
  if (!spare.LoadFromMemory(d.buffer, size)) return false;
  // With live 0 the file went into tables[1]; after the flip, 1 - live names table 0, the one to
  // empty.
  d.live = 1 - d.live;
  d.tables[1 - d.live].LoadFromMemory(nullptr, 0);  // frees the old language
  return true;
}
}  // namespace

const char* core_DicoLanguageSuffix(int language) {
  return language >= 0 && language < CORE_DICO_LANGUAGES ? kSuffixes[language] : nullptr;
}

int core_DicoLanguageCount() { return CORE_DICO_LANGUAGES; }

void core_DicoUnload() {
  Dictionary& d = Dico();
  for (core_cStringTable& t : d.tables) t.LoadFromMemory(nullptr, 0);
  delete[] d.buffer;
  d.buffer = nullptr;
  d.bufferSize = 0;
  d.arrangement = NoDictionary;
  d.base = "";
  d.language = 0;
}

bool core_DicoLoad(const char* baseName, int language) {
  Dictionary& d = Dico();
  // core_DicoUnload zeroes the language, so the index is carried across it.
  uint8_t keptLanguage = d.language;
  core_DicoUnload();
  d.language = keptLanguage;
  if (!baseName) baseName = "";
  char name[1100];
  std::snprintf(name, sizeof name, "%s.bin", baseName);
  if (core_FileExists(name)) {
    if (!d.tables[d.live].Load(name)) return false;
    d.arrangement = OneFile;
    return true;
  }
  d.base = baseName;
  uint32_t largest = 0;
  for (int i = 0; i < CORE_DICO_LANGUAGES; ++i) {
    LanguageFileName(name, sizeof name, baseName, i);
    if (!core_FileExists(name)) continue;
    uint32_t size = core_FileSize(name);
    if (size > largest) largest = size;
  }
  // Still 0 when no language file exists or all are empty; the arrangement then stays
  // NoDictionary.
  if (largest == 0) return false;
  d.buffer = new unsigned char[largest];
  d.bufferSize = largest;
  d.arrangement = FilePerLanguage;
  // The result is not looked at: with a language out of range the load still succeeds, but no
  // language file is read until one is selected.
  if (language >= 0 && language < CORE_DICO_LANGUAGES) core_DicoSelectLanguage(language);
  return true;
}

bool core_DicoSelectLanguage(int language) {
  // The suffix table has ten entries: anything else would read past it.
  if (language < 0 || language >= CORE_DICO_LANGUAGES) return false;
  Dictionary& d = Dico();
  if (d.arrangement == FilePerLanguage) {
    char name[1100];
    LanguageFileName(name, sizeof name, d.base.Text(), language);
    LoadLanguageFile(d, name);
  } else if (d.arrangement == OneFile) {
    d.tables[d.live].SelectColumn(static_cast<uint32_t>(language));
  }
  // With no dictionary loaded only this index changes, and a later core_DicoLoad carries it over.
  d.language = static_cast<uint8_t>(language);
  return true;
}

int core_DicoGetLanguage() { return Dico().language; }

const char* core_DicoGetText(const char* key) {
  Dictionary& d = Dico();
  return d.arrangement == NoDictionary ? nullptr : d.tables[d.live].Find(key);
}
