// The tutorial file: its name from the date (English months whatever the
// locale) and its content byte for byte.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/tutorial/tutorial_export.h"
#include "../game_fixture.h"

namespace {

// Binary mode keeps line ends as written, which the byte for byte comparison needs. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TutorialExport : public testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    folder = std::filesystem::temp_directory_path() /
             ("vivar-tutorial-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left by a run that was cut short would upset the count of files in the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST(TutorialName, MonthsInEnglishWithBlanksKept) {
  // A French or German locale must not change the abbreviation.
  const char* locales[] = {"fr_FR.UTF-8", "de_DE.UTF-8", "C"};
  for (const char* l : locales) {
    // setlocale returns null and changes nothing when a locale is not installed; the pass then
    // runs under the locale set before it.
    std::setlocale(LC_ALL, l);
    char name[VivarTutorialNameSize];
    VivarTutorialFileName(name, 5, 3, 2027);
    EXPECT_STREQ(name, "vivarINI-Mar 05 2027.ini") << l;
    VivarTutorialFileName(name, 31, 12, 1999);
    EXPECT_STREQ(name, "vivarINI-Dec 31 1999.ini") << l;
    VivarTutorialFileName(name, 1, 1, 2030);
    EXPECT_STREQ(name, "vivarINI-Jan 01 2030.ini") << l;
  }
  // The locale belongs to the whole process, so it must be C again for later tests, whatever the
  // list ends with.
  std::setlocale(LC_ALL, "C");
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 1; m <= 12; ++m) {
    char name[VivarTutorialNameSize];
    // Day 9 must come out as 09, with its leading zero.
    VivarTutorialFileName(name, 9, m, 2026);
    EXPECT_EQ(std::string(name), std::string("vivarINI-") + months[m - 1] + " 09 2026.ini");
  }
}

TEST_F(TutorialExport, ContentByteForByte) {
  g_VivarGame.taker = 2;
  g_VivarGame.contract = 3;
  g_VivarGame.dealer = 1;
  // The hands hold 1 to 72 in seat order and the chien 73 to 78, so a swapped seat or slot shows
  // in the text. Seat 1, slot 4 would be 1 x 18 + 4 + 1 = 23.
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 18; ++i) g_VivarGame.hands[s][i] = static_cast<uint8_t>(s * 18 + i + 1);
  g_VivarGame.hands[1][4] = 0;  // a played slot
  for (int i = 0; i < 6; ++i) g_VivarGame.chien[i] = static_cast<uint8_t>(73 + i);
  ASSERT_EQ(VivarWriteTutorialFileAt(folder.c_str(), 5, 3, 2027), 0);

  std::string expected = "\n[TUTORIAL]\n\n\nJoeurContrat=2\nTypeContrat=3\nDonneur=1\n";
  // The emptied slot is written as 0 rather than left out, so a hand's line keeps 18 numbers; the
  // last is followed by a blank, not a comma.
  expected += "\nMainJoeur00= 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 ";
  expected += "\nMainJoeur01= 19, 20, 21, 22, 0, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36 ";
  expected += "\nMainJoeur02= 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54 ";
  expected += "\nMainJoeur03= 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72 ";
  expected += "\nChien= 73, 74, 75, 76, 77, 78 ";
  expected += "\n\n\n[COMMENTAIRES]\n\n\nPli=00\t\"Voici le chien\" 15\n";
  EXPECT_EQ(ReadAll((folder / "vivarINI-Mar 05 2027.ini").string()), expected);
}

TEST_F(TutorialExport, SameDayReplacesAndNewGameWritesZeros) {
  // Card 78 marks the first game: had the second write been appended, the search below would find
  // it.
  g_VivarGame.hands[0][0] = 78;
  ASSERT_EQ(VivarWriteTutorialFileAt(folder.c_str(), 5, 3, 2027), 0);
  ResetGame();
  ASSERT_EQ(VivarWriteTutorialFileAt(folder.c_str(), 5, 3, 2027), 0);
  std::string text = ReadAll((folder / "vivarINI-Mar 05 2027.ini").string());
  EXPECT_NE(text.find("\nMainJoeur00= 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 "), std::string::npos);
  EXPECT_EQ(text.find("78"), std::string::npos);
  // The name comes from the date alone, so two writes on one day leave one file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(TutorialExport, UnwritableFolderIsReportedAndNothingCrashes) {
  // Neither missing level is created for the caller; the failure comes back as -1.
  EXPECT_EQ(VivarWriteTutorialFileAt((folder / "missing" / "deeper").c_str(), 5, 3, 2027), -1);
}

}  // namespace
