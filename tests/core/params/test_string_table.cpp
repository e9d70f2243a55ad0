#include <gtest/gtest.h>

#include <cstring>

#include "core/text/string_table.h"
#include "tests/core/params/test_util.h"
#include "tools/stringtable/string_table_writer.h"

namespace {

class StringTable : public ::testing::Test {
 protected:
  void SetUp() override {
    paramtest::Reports().clear();
    core_FileSetErrorHandler(paramtest::Capture);
  }
  void TearDown() override { core_FileSetErrorHandler(nullptr); }

  std::vector<uint8_t> Sample() {
    std::vector<stringtablewriter::Entry> entries;
    std::string error;
    EXPECT_TRUE(stringtablewriter::Parse("# texts\nTR001\tA\tB\tC\nTR002\tOui\\tNon\tYes\nFULLKEY\tx\n\nTR9\t\tsecond\n",
                                         &entries, &error, stringtablewriter::kPadShortRows))
        << error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(stringtablewriter::Write(entries, &bytes, &error)) << error;
    return bytes;
  }
};

TEST_F(StringTable, ColumnsSelectTheTextOfEachKey) {
  std::vector<uint8_t> bytes = Sample();
  core_cStringTable table;
  ASSERT_EQ(table.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  EXPECT_EQ(table.Count(), 4u);
  EXPECT_EQ(table.SecondWord(), 3u);
  EXPECT_STREQ(table.Find("TR001"), "A");
  EXPECT_STREQ(table.Find("TR002"), "Oui\tNon");
  EXPECT_STREQ(table.Find("FULLKEY"), "x");
  EXPECT_STREQ(table.Find("TR9"), "");
  EXPECT_EQ(table.Find("TR00"), nullptr);
  EXPECT_EQ(table.Find("tr001"), nullptr);
  EXPECT_EQ(table.Find(nullptr), nullptr);
  table.SelectColumn(2);
  EXPECT_STREQ(table.Find("TR001"), "C");
  table.SelectColumn(1);
  EXPECT_STREQ(table.Find("TR002"), "Yes");
  EXPECT_STREQ(table.Find("TR9"), "second");
  // Rows padded when built: a missing text is empty, never another key's.
  EXPECT_STREQ(table.Find("FULLKEY"), "");
  table.SelectColumn(2);
  EXPECT_STREQ(table.Find("TR002"), "");
  // An entry without that many texts runs into the next entry's texts, as
  // the layout gives; past the last text of the file there is nothing.
  table.SelectColumn(3);
  EXPECT_STREQ(table.Find("TR001"), "Oui\tNon");
  EXPECT_EQ(table.Find("TR9"), nullptr);
  table.SelectColumn(1000000);
  EXPECT_EQ(table.Find("TR001"), nullptr);
}

TEST_F(StringTable, KeyFillingAllEightBytes) {
  // A key of 8 characters has no room for its zero byte.
  std::vector<uint8_t> bytes(8 + 16, 0);
  bytes[0] = 1;
  std::memcpy(&bytes[8], "ABCDEFGH", 8);
  bytes[16] = 24;
  const char text[] = "eight";
  bytes.insert(bytes.end(), text, text + sizeof text);
  core_cStringTable table;
  ASSERT_EQ(table.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  EXPECT_STREQ(table.Find("ABCDEFGH"), "eight");
  EXPECT_EQ(table.Find("ABCDEFG"), nullptr);
}

TEST_F(StringTable, BadCountsAndOffsetsAreRefused) {
  std::vector<uint8_t> good = Sample();
  auto withWord = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  std::vector<std::vector<uint8_t>> bad = {
      {1, 0, 0},                               // shorter than the header
      withWord(0, 5),                          // more entries than the bytes hold
      withWord(0, 0xFFFFFFFFu),                // a count that overflows
      withWord(8 + 8, static_cast<uint32_t>(good.size())),  // texts past the end
      withWord(8 + 16 + 8, 0x7FFFFFFFu),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    core_cStringTable table;
    paramtest::Reports().clear();
    EXPECT_EQ(table.LoadFromMemory(bad[i].data(), static_cast<uint32_t>(bad[i].size())), 0) << i;
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.Find("TR001"), nullptr);
  }
  // A last text without its zero byte still ends inside the table's block.
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  core_cStringTable table;
  ASSERT_EQ(table.LoadFromMemory(cut.data(), static_cast<uint32_t>(cut.size())), 1);
  table.SelectColumn(1);
  EXPECT_STREQ(table.Find("TR9"), "second");
}

TEST_F(StringTable, LoadsFromAFileByName) {
  std::string path = paramtest::ScratchFile("dico.bin", Sample());
  core_cStringTable table;
  ASSERT_EQ(table.Load(path.c_str()), 1);
  EXPECT_STREQ(table.Find("TR001"), "A");
  EXPECT_EQ(table.Load((path + ".missing").c_str()), 0);
  EXPECT_TRUE(paramtest::Reported("File missing"));
  EXPECT_EQ(table.Find("TR001"), nullptr);
}

TEST_F(StringTable, WriterRefusesWhatTheFormatCannotHold) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(stringtablewriter::Write({{"TOOLONGK", {"x"}}}, &out, &error));
  EXPECT_FALSE(stringtablewriter::Write({{"", {"x"}}}, &out, &error));
  EXPECT_FALSE(stringtablewriter::Write({{"K", {std::string("a\0b", 3)}}}, &out, &error));
  std::vector<stringtablewriter::Entry> entries;
  EXPECT_FALSE(stringtablewriter::Parse("TOOLONGK\tx\n", &entries, &error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

TEST_F(StringTable, TheBuilderRefusesShortRowsUnlessAskedToPadThem) {
  // A row short of the table's columns, wherever it stands (before or after
  // the longest row), is refused with its key and line.
  struct Case {
    const char* source;
    const char* named;
  } cases[] = {
      {"TR001\tA\tB\tC\n# note\nTR002\tOui\tNon\n", "line 3: key 'TR002' has 2 of the table's 3 texts"},
      {"\nTR001\tA\nTR002\tOui\tNon\tYes\n", "line 2: key 'TR001' has 1 of the table's 3 texts"},
      {"TR001\tA\tB\nKEYONLY\n", "line 2: key 'KEYONLY' has 0 of the table's 2 texts"},
  };
  for (const Case& c : cases) {
    std::vector<stringtablewriter::Entry> entries;
    std::string error;
    EXPECT_FALSE(stringtablewriter::Parse(c.source, &entries, &error)) << c.source;
    EXPECT_EQ(error, c.named);
    EXPECT_TRUE(entries.empty());
    // Padded, every row has every column and each missing text is empty.
    ASSERT_TRUE(stringtablewriter::Parse(c.source, &entries, &error, stringtablewriter::kPadShortRows)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(stringtablewriter::Write(entries, &bytes, &error)) << error;
    core_cStringTable table;
    ASSERT_EQ(table.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    for (uint32_t column = 0; column < table.SecondWord(); ++column) {
      table.SelectColumn(column);
      for (const auto& e : entries) {
        ASSERT_EQ(e.texts.size(), table.SecondWord()) << e.key;
        EXPECT_STREQ(table.Find(e.key.c_str()), e.texts[column].c_str()) << e.key << " " << column;
      }
    }
  }
  // Rows of equal length need no option.
  std::vector<stringtablewriter::Entry> entries;
  std::string error;
  EXPECT_TRUE(stringtablewriter::Parse("A\t1\t2\nB\t3\t4\n", &entries, &error)) << error;
  EXPECT_EQ(entries[1].line, 2);
}

}  // namespace
