// The text dictionary over arbitrary files. Byte 0 picks the arrangement:
// even, one file holding every language as a column; odd, one file per
// language (the input cut in two at byte 1: the French and English files,
// so the buffer is sized by the larger and the other must fit in it). Then
// every language is selected and keys looked up, including the first key
// of the file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/quiet_file_errors.h"
#include "fuzz/scratch_file.h"
#include "scene/resources/dictionary.h"

namespace {
void LookUps(const uint8_t* data, size_t size) {
  static const char* const kKeys[] = {"TR001", "TR109", "TR185", "", "TR"};
  for (const char* key : kKeys) {
    if (const char* text = core_DicoGetText(key)) (void)std::strlen(text);
  }
  // A key as long as the file's start: the first record's key, often.
  char key[16] = {};
  std::memcpy(key, data + (size > 8 ? 8 : 0), size > 8 ? (size - 8 < 15 ? size - 8 : 15) : 0);
  if (const char* text = core_DicoGetText(key)) (void)std::strlen(text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  if (size < 2 || size > (1u << 20)) return 0;
  const std::string& dir = fuzzScratchDir();
  for (int i = 0; i < core_DicoLanguageCount(); ++i) {
    const std::string name = dir + "Dico" + core_DicoLanguageSuffix(i) + ".bin";
    std::remove(name.c_str());
  }
  std::remove((dir + "Dico.bin").c_str());
  const uint8_t* body = data + 2;
  const size_t bodySize = size - 2;
  if ((data[0] & 1) == 0) {
    if (fuzzWriteScratch("Dico.bin", body, bodySize).empty()) return 0;
  } else {
    const size_t cut = bodySize ? (data[1] * bodySize) / 255 : 0;
    if (fuzzWriteScratch("DicoFR.bin", body, cut).empty()) return 0;
    if (fuzzWriteScratch("DicoEN.bin", body + cut, bodySize - cut).empty()) return 0;
  }
  const int first = (data[0] >> 1) % 12 - 1;  // -1 and 10 are outside the languages
  if (core_DicoLoad((dir + "Dico").c_str(), first)) {
    LookUps(body, bodySize);
    for (int language = -1; language <= core_DicoLanguageCount(); ++language) {
      const bool taken = core_DicoSelectLanguage(language);
      if (taken != (language >= 0 && language < core_DicoLanguageCount())) __builtin_trap();
      LookUps(body, bodySize);
    }
  }
  core_DicoUnload();
  return 0;
}
