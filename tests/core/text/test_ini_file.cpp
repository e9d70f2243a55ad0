/*
 * Feeds small texts and files to the ini parser and looks the values up again by section, key and
 * occurrence. Parsing sorts the lines into sections with their keys, and the getters then copy a
 * value or the caller's default into a buffer or string. Reports raised on the way are captured
 * through the error handler, which the fixture installs before each test and removes afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/util/diagnostics.h"
#include "core/text/engine_string.h"
#include "core/text/ini_file.h"
#include "tests/core/params/test_util.h"

namespace {

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list of reports is shared between tests, so an old entry would spoil the count checked
    // below.
    paramtest::Reports().clear();
    core_FileSetErrorHandler(paramtest::Capture);
  }
  void TearDown() override { core_FileSetErrorHandler(nullptr); }
  void Parse(const std::string& text) { ini.Parse(text.data(), static_cast<uint32_t>(text.size())); }
  std::string Value(const char* section, const char* key, int occurrence = 0) {
    char out[64];
    ini.GetValue(section, key, "<none>", out, sizeof out, 0, occurrence);
    return out;
  }
  core_cIniFile ini;
};

TEST_F(IniFile, SectionsKeysAndComments) {
  Parse("top=ignored\n"
        "  [Main]  \n"
        "x = 1 \n"
        "  ; y = 2\n"
        "name=  two words  \r\n"
        "not a key line\n"
        "\t[ Other ]trailing\n"
        "x=3\n"
        "x=4\n"
        "empty=\n"
        "[Main]\n"
        "x=shadowed\n"
        "[Unclosed\n"
        "k=v");
  EXPECT_EQ(Value("Main", "x"), "1");
  EXPECT_EQ(Value("Main", "y"), "<none>");
  EXPECT_EQ(Value("Main", "name"), "two words");
  EXPECT_EQ(Value("Main", "top"), "<none>");
  // The blank after the opening bracket belongs to the name, the one before the closing bracket
  // does not, and text after the bracket is ignored.
  EXPECT_EQ(Value(" Other", "x", 0), "3");
  EXPECT_EQ(Value(" Other", "x", 1), "4");
  EXPECT_EQ(Value(" Other", "x", 2), "<none>");
  EXPECT_EQ(Value(" Other", "empty"), "");
  EXPECT_EQ(Value("Other", "x"), "<none>");
  // Without a closing bracket the rest of the line is the name.
  EXPECT_EQ(Value("Unclosed", "k"), "v");
  EXPECT_EQ(Value("main", "x"), "<none>");  // names compare exactly
  ASSERT_NE(ini.FindKey("Main", "name", 0), nullptr);
  // Lines count from 1, and comment lines count too.
  EXPECT_EQ(ini.FindKey("Main", "name", 0)->m_Line, 5);
  EXPECT_EQ(ini.FindKey("Main", "x", -1), nullptr);
  // The second [Main] is a section of its own, but a lookup finds the first one, so x stays 1.
  EXPECT_EQ(ini.Sections().UsedCount(), 4u);

  char out[8];
  // The result tells whether the key was found; with 0 the buffer holds the default.
  EXPECT_EQ(ini.GetValue("Main", "x", "d", out, sizeof out, 0, 0), 1);
  EXPECT_EQ(ini.GetValue("Main", "nope", "d", out, sizeof out, 0, 0), 0);
  EXPECT_STREQ(out, "d");
  core_cString s;
  EXPECT_EQ(ini.GetString("Main", "name", "", &s, 0, 0), 1);
  EXPECT_STREQ(s.Text(), "two words");
  EXPECT_EQ(ini.GetString("Nope", "name", "dflt", &s, 0, 0), 0);
  EXPECT_STREQ(s.Text(), "dflt");
}

TEST_F(IniFile, OverLongValuesAreCutToTheBuffer) {
  Parse("[S]\nk=" + std::string(3000, 'v') + "\n");
  core_cString s;
  EXPECT_EQ(ini.GetString("S", "k", "", &s, 0, 0), 1);
  // 1023 characters are kept, and the cut is reported once.
  EXPECT_EQ(s.Length(), 1023);
  EXPECT_EQ(paramtest::Reports().size(), 1u);
  char small[4];
  ini.GetValue("S", "k", "", small, sizeof small, 0, 0);
  EXPECT_STREQ(small, "vvv");
  ini.GetValue("S", "missing", "long default", small, sizeof small, 0, 0);
  // A default is cut like a value: three characters and the terminator fill the four bytes.
  EXPECT_STREQ(small, "lon");
}

TEST_F(IniFile, ManySectionsAndKeysGrowTheirArrays) {
  std::string text;
  for (int s = 0; s < 250; ++s) {
    text += "[S" + std::to_string(s) + "]\n";
    // Section 7 alone gets 230 keys, to make a key array grow as well as the section array. Values
    // are s * 1000 + k, so a mixed-up record shows: S7 and k229 give 7229.
    for (int k = 0; k < (s == 7 ? 230 : 2); ++k) text += "k" + std::to_string(k) + "=" + std::to_string(s * 1000 + k) + "\n";
  }
  Parse(text);
  EXPECT_EQ(ini.Sections().UsedCount(), 250u);
  EXPECT_EQ(Value("S0", "k1"), "1");
  EXPECT_EQ(Value("S7", "k229"), "7229");
  EXPECT_EQ(Value("S249", "k0"), "249000");
}

TEST_F(IniFile, LoadAddsTheExtension) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vivar_ini";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before Load
  // reads it.
  std::ofstream((dir / "deal.ini").string()) << "[Deal]\nplayer = 3\n";
  std::string base = (dir / "deal").string();
  ASSERT_EQ(ini.Load(base.c_str()), 1);
  EXPECT_EQ(Value("Deal", "player"), "3");
  EXPECT_EQ(std::string(ini.FileName()), base + ".ini");
  EXPECT_EQ(ini.Load((dir / "absent").string().c_str()), 0);
  // A failed Load also drops what was loaded before.
  EXPECT_EQ(Value("Deal", "player"), "<none>");
  EXPECT_EQ(ini.Load(std::string(600, 'a').c_str()), 0);
}

}  // namespace
