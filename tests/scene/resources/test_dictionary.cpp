// The text dictionary: one file with every language as a column, or one file
// per language made by the string-table writer; languages outside 0..9 are
// refused and the current one kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/util/diagnostics.h"
#include "scene/resources/dictionary.h"
#include "tools/stringtable/string_table_writer.h"

namespace {
// Writes string tables into a temporary folder and checks which texts the dictionary answers after
// loads and language changes. The dictionary is global state reached through free functions, so
// the fixture unloads it before and after each test. Errors reach Capture, which appends them to
// g_reports; SetUp clears that list and the tests use it to tell a reported failure from a silent
// one. Write goes through the string-table writer for well-formed files, while WriteBytes puts
// down raw bytes, so it can also make a damaged one.
std::vector<std::string> g_reports;
// A null text is stored as an empty string, because building a std::string from null is undefined.
void Capture(const char* text) { g_reports.push_back(text ? text : ""); }

class Dictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that share a temporary folder from deleting each other's
    // files.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("vivar_dico_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    g_reports.clear();
    core_FileSetErrorHandler(Capture);
    core_DicoUnload();
  }
  void TearDown() override {
    core_DicoUnload();
    core_FileSetErrorHandler(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::string Base(const char* name) { return (dir_ / name).string(); }
  // Each source line is a key followed by its texts, separated by tabs; the first text is column
  // 0.
  void Write(const std::string& path, const std::string& source) {
    std::vector<stringtablewriter::Entry> entries;
    std::string error;
    ASSERT_TRUE(stringtablewriter::Parse(source, &entries, &error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(stringtablewriter::Write(entries, &bytes, &error)) << error;
    WriteBytes(path, bytes);
  }
  void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir_;
};

TEST_F(Dictionary, SuffixesAndCount) {
  EXPECT_EQ(core_DicoLanguageCount(), 10);
  const char* expected[] = {"FR", "EN", "IT", "SP", "PO", "GE", "DA", "NO", "SW", "NL"};
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(core_DicoLanguageSuffix(i), expected[i]);
  EXPECT_EQ(core_DicoLanguageSuffix(10), nullptr);
  EXPECT_EQ(core_DicoLanguageSuffix(-1), nullptr);
}

TEST_F(Dictionary, OneFileHoldsEveryLanguageAsAColumn) {
  Write(Base("Dico") + ".bin", "TR001\tOui\tYes\tSi\nTR002\tNon\tNo\tNo\n");
  // A language can be selected before anything is loaded; the index is simply kept.
  ASSERT_TRUE(core_DicoSelectLanguage(2));
  // The language argument is ignored: column 0, the index unchanged.
  ASSERT_TRUE(core_DicoLoad(Base("Dico").c_str(), 1));
  // The index says 2, yet the text comes from column 0: index and column agree again only after
  // the next selection.
  EXPECT_STREQ(core_DicoGetText("TR001"), "Oui");
  EXPECT_EQ(core_DicoGetLanguage(), 2);
  EXPECT_TRUE(core_DicoSelectLanguage(1));
  EXPECT_STREQ(core_DicoGetText("TR002"), "No");
  EXPECT_EQ(core_DicoGetText("TR003"), nullptr);
  EXPECT_EQ(core_DicoGetLanguage(), 1);
  // Language 10 (past the suffix table) and -1 are refused: English stays.
  for (int bad : {10, -1, 255, 1 << 30}) {
    EXPECT_FALSE(core_DicoSelectLanguage(bad)) << bad;
    EXPECT_EQ(core_DicoGetLanguage(), 1);
    EXPECT_STREQ(core_DicoGetText("TR001"), "Yes");
  }
}

TEST_F(Dictionary, OneFilePerLanguageLoadedWhenSelected) {
  Write(Base("Lang") + "FR.bin", "TR001\tOui\nTR185\tBonjour\n");
  Write(Base("Lang") + "EN.bin", "TR001\tYes\n");
  Write(Base("Lang") + "NL.bin", "TR001\tJa\nTR185\tGoedendag, een veel langere tekst\n");
  // There is no Lang.bin, so the suffix of language 1 is added and LangEN.bin is read.
  ASSERT_TRUE(core_DicoLoad(Base("Lang").c_str(), 1));
  EXPECT_EQ(core_DicoGetLanguage(), 1);
  EXPECT_STREQ(core_DicoGetText("TR001"), "Yes");
  // A key missing from the current language gives null, with no fallback to the French text.
  EXPECT_EQ(core_DicoGetText("TR185"), nullptr);
  // The English file loaded first is the smallest, so the buffer cannot have been sized from that
  // file alone.
  ASSERT_TRUE(core_DicoSelectLanguage(9));  // the largest file fits the buffer
  EXPECT_STREQ(core_DicoGetText("TR185"), "Goedendag, een veel langere tekst");
  ASSERT_TRUE(core_DicoSelectLanguage(0));
  EXPECT_STREQ(core_DicoGetText("TR185"), "Bonjour");
  // A missing language file keeps the texts; the index still moves.
  EXPECT_TRUE(core_DicoSelectLanguage(3));
  EXPECT_EQ(core_DicoGetLanguage(), 3);
  EXPECT_STREQ(core_DicoGetText("TR001"), "Oui");
  // Refused outside 0..9: no file is looked for, nothing changes.
  EXPECT_FALSE(core_DicoSelectLanguage(10));
  EXPECT_EQ(core_DicoGetLanguage(), 3);
  EXPECT_STREQ(core_DicoGetText("TR001"), "Oui");
  // Neither the missing Spanish file nor the refused language is reported as an error.
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(Dictionary, LoadWithLanguageTenSelectsNothing) {
  Write(Base("Lang") + "FR.bin", "TR001\tOui\n");
  // The load succeeds because the files are found, but no texts are available until a valid
  // language is selected.
  ASSERT_TRUE(core_DicoLoad(Base("Lang").c_str(), 10));
  EXPECT_EQ(core_DicoGetText("TR001"), nullptr);
  EXPECT_EQ(core_DicoGetLanguage(), 0);
  ASSERT_TRUE(core_DicoSelectLanguage(0));
  EXPECT_STREQ(core_DicoGetText("TR001"), "Oui");
}

TEST_F(Dictionary, BadLanguageFileKeepsThePreviousTexts) {
  Write(Base("Lang") + "FR.bin", "TR001\tOui\n");
  // Longer than the French file, and malformed: its count claims 1000 entries.
  std::vector<uint8_t> bad(64, 0);
  // The count is stored low byte first: 0xE8 + 0x03 * 256 = 1000, far more than 64 bytes can hold.
  bad[0] = 0xE8;
  bad[1] = 0x03;
  WriteBytes(Base("Lang") + "IT.bin", bad);
  ASSERT_TRUE(core_DicoLoad(Base("Lang").c_str(), 0));
  // The selection still answers true; only the report and the unchanged French text show that the
  // file was rejected.
  EXPECT_TRUE(core_DicoSelectLanguage(2));
  EXPECT_STREQ(core_DicoGetText("TR001"), "Oui");
  EXPECT_FALSE(g_reports.empty());
}

TEST_F(Dictionary, NoFileNoDictionary) {
  EXPECT_FALSE(core_DicoLoad(Base("None").c_str(), 0));
  EXPECT_EQ(core_DicoGetText("TR001"), nullptr);
  // Without a dictionary the selection still succeeds, but there is no text to find.
  EXPECT_TRUE(core_DicoSelectLanguage(4));
  EXPECT_EQ(core_DicoGetText("TR001"), nullptr);
}
}  // namespace
