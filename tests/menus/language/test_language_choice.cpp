// The language change: the six offered languages, the context's value, the
// dictionary selected before the next screen (per-language files and one
// file of columns alike) and the context saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/files/file_layer.h"
#include "core/files/save_store.h"
#include "menus/language/language_choice.h"
#include "platform/posix/host_dirs.h"
#include "scene/resources/dictionary.h"
#include "tools/stringtable/string_table_writer.h"

namespace {

// The name is relative to the program's folder, and StoredLanguage must load with the same name
// and device as SetUp.
const char kStore[] = "vivar_test_language.bin";
const char kDevice[] = "LINlanguage";

// Gives each test an empty dictionary folder, no stored context and no loaded dictionary, so a
// text or language found later comes from the test's own steps.
class LanguageChoice : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) / ("vivar_lang_" + std::to_string(::getpid()));
    // A run that was cut short may have left a folder under the same process id.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    char program[1024];
    if (!vrGetProgramDir(program)) program[0] = 0;
    store_ = std::string(program) + kStore;
    std::remove(store_.c_str());
    std::remove((store_ + ".prev").c_str());
    ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
    core_DicoUnload();
  }
  void TearDown() override {
    core_DicoUnload();
    // The store is shut down before its files are removed.
    vrMemcardShutdown();
    std::remove(store_.c_str());
    std::remove((store_ + ".prev").c_str());
    std::filesystem::remove_all(dir_);
  }
  // Builds a binary dictionary from lines of a key and tab-separated texts, one column per
  // language. A failed ASSERT leaves only this helper, not the test that called it.
  void Write(const std::string& path, const std::string& source) {
    std::vector<stringtablewriter::Entry> entries;
    std::string error;
    ASSERT_TRUE(stringtablewriter::Parse(source, &entries, &error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(stringtablewriter::Write(entries, &bytes, &error)) << error;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Reads the language back from the file: the context is closed and set to -1, so a value that
  // was never saved cannot pass for a stored one. It uses EXPECT because ASSERT needs a function
  // returning void.
  int32_t StoredLanguage() {
    vrMemcardShutdown();
    g_VivarContext.language = -1;
    EXPECT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
    return g_VivarContext.language;
  }
  // Has no suffix or extension: "FR.bin" added to it names a language's own file, ".bin" the file
  // of columns.
  std::string Base() { return (dir_ / "Dico").string(); }
  std::filesystem::path dir_;
  std::string store_;
};

TEST_F(LanguageChoice, SixButtonsInOrder) {
  const char* texts[] = {"TR151", "TR152", "TR153", "TR154", "TR155", "TR156"};
  const int32_t values[] = {1, 2, 6, 3, 4, 10};
  const char* suffixes[] = {"FR", "EN", "GE", "IT", "SP", "NL"};
  for (int i = 0; i < MenuLanguageButtons; ++i) {
    EXPECT_STREQ(kMenuLanguageButtons[i].text, texts[i]);
    EXPECT_EQ(kMenuLanguageButtons[i].language, values[i]);
    // The context counts languages from 1 and the dictionary from 0, so German is 6 on the button
    // and 5 here, which gives "GE".
    EXPECT_STREQ(core_DicoLanguageSuffix(kMenuLanguageButtons[i].language - 1), suffixes[i]);
    // Buttons stand 440 apart; the sixth is at 448 + 2200 = 2648 in portrait and 3048 in
    // landscape.
    EXPECT_EQ(kMenuLanguageButtons[i].portraitY, 448 + 440 * i);
    EXPECT_EQ(kMenuLanguageButtons[i].landscapeY, 848 + 440 * i);
  }
}

TEST_F(LanguageChoice, FilePerLanguageShowsAtOnceAndIsSaved) {
  Write(Base() + "FR.bin", "TR001\tOui\n");
  Write(Base() + "GE.bin", "TR001\tJa\n");
  Write(Base() + "DA.bin", "TR001\tJa tak\n");
  ASSERT_TRUE(menus_ChooseLanguage(1, Base().c_str()));
  EXPECT_STREQ(core_DicoGetText("TR001"), "Oui");
  ASSERT_TRUE(menus_ChooseLanguage(6, Base().c_str()));
  EXPECT_EQ(core_DicoGetLanguage(), 5);
  EXPECT_STREQ(core_DicoGetText("TR001"), "Ja");
  EXPECT_EQ(StoredLanguage(), 6);
  // A stored language not offered by the screen (Danish) loads as any other.
  ASSERT_TRUE(menus_ChooseLanguage(7, Base().c_str()));
  EXPECT_STREQ(core_DicoGetText("TR001"), "Ja tak");
}

// The file layer reports each block it reads; a dictionary file this small
// is one block.
int g_BlocksRead = 0;
// Counts calls and ignores the size passed in.
void CountRead(uint32_t) { ++g_BlocksRead; }

TEST_F(LanguageChoice, TheChosenFileIsReadOnce) {
  Write(Base() + "FR.bin", "TR001\tOui\n");
  Write(Base() + "EN.bin", "TR001\tYes, and a longer text\n");
  g_BlocksRead = 0;
  vrFileSetReadCallback(CountRead);
  const bool chosen = menus_ChooseLanguage(2, Base().c_str());
  // Taken out before the ASSERT below, which would otherwise leave the test with the counter still
  // installed.
  vrFileSetReadCallback(nullptr);
  ASSERT_TRUE(chosen);
  EXPECT_STREQ(core_DicoGetText("TR001"), "Yes, and a longer text");
  // The count covers the whole choice, save included, so reading the French file or the English
  // one twice would raise it.
  EXPECT_EQ(g_BlocksRead, 1);
}

TEST_F(LanguageChoice, OneFileOfColumnsSelectsTheColumn) {
  Write(Base() + ".bin", "TR001\tOui\tYes\tSi\n");
  // Language 3 is index 2, the third text of the line, "Si".
  ASSERT_TRUE(menus_ChooseLanguage(3, Base().c_str()));
  EXPECT_STREQ(core_DicoGetText("TR001"), "Si");
  ASSERT_TRUE(menus_ChooseLanguage(2, Base().c_str()));
  EXPECT_STREQ(core_DicoGetText("TR001"), "Yes");
  EXPECT_EQ(StoredLanguage(), 2);
}

TEST_F(LanguageChoice, OutOfRangeChangesNothing) {
  g_VivarContext.language = 2;
  EXPECT_FALSE(menus_ChooseLanguage(0, Base().c_str()));
  // The values run from 1 to 10, so 0 and 11 lie just outside either end.
  EXPECT_FALSE(menus_ChooseLanguage(11, Base().c_str()));
  EXPECT_EQ(g_VivarContext.language, 2);
  // No dictionary file: the choice is still kept and saved.
  EXPECT_FALSE(menus_ChooseLanguage(4, Base().c_str()));
  // False therefore has two meanings: out of range nothing changes, but with the dictionary
  // missing the new language is already stored.
  EXPECT_EQ(StoredLanguage(), 4);
}

}  // namespace
