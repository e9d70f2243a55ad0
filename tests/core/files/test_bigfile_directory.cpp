// The BigFile directory reader: entry layout, look-up by name, stored and
// packed reads, and entries that cannot be read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/allocator.h"
#include "core/files/bigfile_directory.h"
#include "core/util/diagnostics.h"
#include "core/files/framework_files.h"
#include "tests/core/files/file_test_util.h"

namespace {
void Silent(const char*) {}

// Builds a directory entry in memory. snprintf ends the name within the field, so an overlong name
// is cut instead of running into its neighbours.
doDivivivizBigFileEntry Entry(const char* name, uint32_t offset, uint8_t packed, uint32_t unpacked, uint32_t size) {
  doDivivivizBigFileEntry e{};
  e.offset = offset;
  e.packed = packed;
  e.unpackedSize = unpacked;
  e.packedSize = size;
  std::snprintf(e.name, sizeof e.name, "%s", name);
  return e;
}

// 100 junk bytes, "hello world" stored at 100, a packed entry at 111 that
// decodes to "abcabcabc!" ("abc", a match of 6 at 0xFEE, then "!").
class BigFileDirectory : public filetest::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    core_FileSetErrorHandler(Silent);
    // The packed bytes read as follows: 0x17 is 10111 in binary, lowest bit first, so three
    // literals, one match, one literal. The match bytes EE F3 give position 0xFEE and length 3 + 3
    // = 6, which overlaps its own output and repeats "abc" twice. The literal is split after \x17
    // because a, b and c are hex digits and would be taken into the escape.
    const std::string all = std::string(100, '\xEE') + "hello world" + std::string("\x17" "abc" "\xEE\xF3" "!", 7);
    const std::vector<uint8_t> bytes(all.begin(), all.end());
    filetest::WriteFile(Path("game_BigFile.data"), bytes);
    big_ = Path("game_BigFile.data");
    // The offsets follow from the data above: 100 junk bytes, 11 bytes of text, so the packed
    // entry starts at 111 and its 7 bytes end the file at 118.
    entries_ = {Entry("intro.txt", 100, 0, 11, 11), Entry("logo.lz", 111, BIGFILE_PACKED, 10, 7),
                Entry("stored.flag2", 100, 2, 5, 5)};
    doDivivivizBigFileSetDirectory(big_.c_str(), entries_.data(), static_cast<int32_t>(entries_.size()));
  }
  // The directory is emptied while big_ and entries_ still exist, so no later test finds a
  // directory that refers to this fixture's members.
  void TearDown() override {
    doDivivivizBigFileSetDirectory(nullptr, nullptr, 0);
    core_FileSetErrorHandler(nullptr);
    ScratchTest::TearDown();
  }
  // Copies n bytes out and frees the block, which covers loads that were given no destination. The
  // block must not be null and must hold at least n bytes.
  std::string Take(void* block, size_t n) {
    std::string s(static_cast<const char*>(block), n);
    core_MemFree(block);
    return s;
  }
  std::string big_;
  std::vector<doDivivivizBigFileEntry> entries_;
};
}  // namespace

TEST(BigFileEntry, FiftyTwoByteLayout) {
  // The 0xAB fill makes a byte that the writer skips stand out, such as a missing terminator.
  std::vector<uint8_t> bytes(52, 0xAB);
  doDivivivizBigFileEntry e = Entry("sprites/title.pic", 0x123456, 1, 0x01020304, 0x0A0B0C0D);
  doDivivivizBigFileEntryWrite(&e, bytes.data());
  // The offset takes three bytes and the packed flag the fourth, then come the unpacked and the
  // packed size, all little-endian: 0x123456 with flag 1 becomes 56 34 12 01.
  const std::vector<uint8_t> head = {0x56, 0x34, 0x12, 0x01, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), head);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[12])), "sprites/title.pic");
  // The name has 17 characters and starts at byte 12, so its terminator is byte 29.
  EXPECT_EQ(bytes[12 + 17], 0);
  // A 40-character name fills its field without a terminator.
  std::memset(bytes.data() + 12, 'n', 40);
  doDivivivizBigFileEntry back;
  doDivivivizBigFileEntryRead(&back, bytes.data());
  EXPECT_EQ(back.offset, 0x123456u);
  EXPECT_EQ(back.packed, 1);
  EXPECT_EQ(back.unpackedSize, 0x01020304u);
  EXPECT_EQ(back.packedSize, 0x0A0B0C0Du);
  // The 40 bytes hold no zero, so the reader itself has to end the string.
  EXPECT_EQ(std::string(back.name), std::string(40, 'n'));
}

TEST_F(BigFileDirectory, StoredAndPackedEntriesLoadByName) {
  EXPECT_EQ(Take(doDivivivizBigFileLoad("intro.txt", nullptr), 11), "hello world");
  EXPECT_EQ(Take(doDivivivizBigFileLoad("logo.lz", nullptr), 10), "abcabcabc!");
  // This entry shares offset 100 with intro.txt but is 5 bytes long, so it gives just the first
  // word.
  EXPECT_EQ(Take(doDivivivizBigFileLoad("stored.flag2", nullptr), 5), "hello");  // any flag but 1: stored
  char mine[16] = {};
  // The '#' fill shows where writing stops: 10 bytes are decoded, and the eleventh must still be
  // '#', so no terminator is added.
  std::memset(mine, '#', sizeof mine);
  EXPECT_EQ(doDivivivizBigFileLoad("logo.lz", mine), mine);
  EXPECT_EQ(std::string(mine, 11), "abcabcabc!#");
  EXPECT_EQ(core_FileGetHandle(), nullptr);  // closed again
}

TEST_F(BigFileDirectory, NamesCompareOverFortyCharacters) {
  const std::string longName(40, 'L');
  // push_back can move the vector's storage, so the directory has to be set again with the new
  // pointer and the new count.
  entries_.push_back(Entry(longName.c_str(), 100, 0, 5, 5));
  doDivivivizBigFileSetDirectory(big_.c_str(), entries_.data(), static_cast<int32_t>(entries_.size()));
  // The name asked for has 44 characters, but the first 40 equal the entry's, which is enough for
  // a match at index 3.
  EXPECT_EQ(doDivivivizBigFileFind((longName + "tail").c_str()), 3);
  EXPECT_EQ(doDivivivizBigFileFind("intro.txt"), 0);
}

TEST_F(BigFileDirectory, MissingNamesAreReportedAndLoadNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(doDivivivizBigFileFind("nothere.pic"), -1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("File nothere.pic not found in " + big_), std::string::npos) << said;
  EXPECT_NE(said.find("Bigfile error"), std::string::npos) << said;
  EXPECT_NE(said.find("Le fichier nothere.pic n'a pu être chargé..."), std::string::npos) << said;

  doDivivivizBigFileSetDirectory(big_.c_str(), nullptr, 0);  // as the program ships: empty
  testing::internal::CaptureStderr();
  EXPECT_EQ(doDivivivizBigFileLoad("intro.txt", nullptr), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Le fichier intro.txt"), std::string::npos);
  // With a count of 0 even index 0 is out of range.
  EXPECT_EQ(doDivivivizBigFileRead(0, nullptr), nullptr);
}

TEST_F(BigFileDirectory, EntriesThatCannotBeReadWholeGiveNull) {
  // The file is 118 bytes long. Entry a would end at 130, b at 119, one byte too far, and c starts
  // at the largest 24-bit offset. Entry d asks for 11 bytes from a stream that decodes to 10, and
  // e for far more than 7 packed bytes can give.
  const struct { const char* what; doDivivivizBigFileEntry e; } table[] = {
      {"stored past the end", Entry("a", 110, 0, 20, 20)},
      {"packed past the end", Entry("b", 111, 1, 10, 8)},
      {"offset past the end", Entry("c", 0xFFFFFF, 0, 1, 1)},
      {"decodes short", Entry("d", 111, 1, 11, 7)},
      {"unpacked size no stream reaches", Entry("e", 111, 1, 0x7FFFFFFF, 7)},
  };
  for (const auto& c : table) {
    doDivivivizBigFileSetDirectory(big_.c_str(), &c.e, 1);
    // Capturing keeps the expected error reports out of the test output; the text itself is not
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(doDivivivizBigFileRead(0, nullptr), nullptr) << c.what;
    testing::internal::GetCapturedStderr();
    // A failed read must close the big file too, or the handle would stay current for the next
    // row.
    EXPECT_EQ(core_FileGetHandle(), nullptr) << c.what;
  }
  doDivivivizBigFileSetDirectory(big_.c_str(), entries_.data(), 3);
  // Three entries make 0 to 2 the valid indexes, so 3 and -1 test both edges.
  EXPECT_EQ(doDivivivizBigFileRead(3, nullptr), nullptr);
  EXPECT_EQ(doDivivivizBigFileRead(-1, nullptr), nullptr);
}

TEST_F(BigFileDirectory, AMissingBigFileGivesNull) {
  // The entries are still valid, so the look-up succeeds and the failure comes from opening the
  // file.
  doDivivivizBigFileSetDirectory(Path("gone.data").c_str(), entries_.data(), 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(doDivivivizBigFileLoad("intro.txt", nullptr), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to load BigFile"), std::string::npos);
}
