// The folder listing and the name list kept in the archive system's block.
#include <string>
#include <vector>

#include "core/files/dir_listing.h"
#include "platform/posix/host_dirs.h"
#include "tests/core/files/archive_test_util.h"

namespace {
// The listing takes plain function pointers, which cannot carry state, so the callbacks leave
// their results in globals.
std::vector<std::pair<std::string, uint8_t>> g_Seen;
int g_StopAfter = 0;
// A nonzero result continues the walk. With g_StopAfter at 3 the first two calls return 1 and the
// third returns 0; at 0 the walk is never stopped.
int Collect(const char* name, uint8_t attributes) {
  g_Seen.emplace_back(name, attributes);
  return g_StopAfter == 0 || static_cast<int>(g_Seen.size()) < g_StopAfter;
}
std::vector<std::string> g_Names;
int CollectName(const char* name) {
  g_Names.push_back(name);
  return 1;
}
}  // namespace

class DirListing : public archivetest::ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    // The globals outlive a test, so each test has to start by clearing them.
    g_Seen.clear();
    g_Names.clear();
    g_StopAfter = 0;
  }
};

TEST_F(DirListing, FoldersFirstThenNamesAsSignedBytes) {
  // Each file gets two bytes, the size that the record check at the end expects.
  for (const char* f : {"b", "a", "B", "\xC3\xA9t\xC3\xA9", "ab", ".hidden"}) filetest::WriteFile(Path(f), {1, 2});
  std::filesystem::create_directories(Path("dirz"));
  std::filesystem::create_directories(Path("dira"));
  // The pattern *.* also matches names without a dot, such as "b" and the two folders.
  ASSERT_EQ(vrListDir((dir_ + "/*.*").c_str(), Collect), 1);
  std::vector<std::string> names;
  for (const auto& s : g_Seen) names.push_back(s.first);
  // Bytes above 127 count as negative; "a" and "ab" are not ordered
  // against each other (one is a prefix of the other).
  const std::vector<std::string> want = {"dira", "dirz", "\xC3\xA9t\xC3\xA9", ".hidden", "B", "a", "ab", "b"};
  // Positions 5 and 6 are left unchecked below because "a" and "ab" may come in either order; the
  // count still shows that both are there.
  ASSERT_EQ(names.size(), want.size());
  EXPECT_EQ(names[0], "dira");
  EXPECT_EQ(names[1], "dirz");
  // 0xC3 is -61 as a signed byte, so this name comes before '.' (46), 'B' (66) and 'a' (97).
  EXPECT_EQ(names[2], want[2]);
  EXPECT_EQ(names[3], ".hidden");
  EXPECT_EQ(names[4], "B");
  EXPECT_EQ(names.back(), "b");
  EXPECT_EQ(g_Seen[0].second, VR_ATTR_DIRECTORY);
  // The leading dot is what gives a file the hidden attribute.
  EXPECT_EQ(g_Seen[3].second, VR_ATTR_ARCHIVE | VR_ATTR_HIDDEN);
  EXPECT_EQ(g_Seen[4].second, VR_ATTR_ARCHIVE);
  const uint8_t* r = vrListDirRecord(4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(vrLoad32LE(r), 2u);  // size
}

TEST_F(DirListing, CallbackStopsTheWalkAndPatternsFilter) {
  for (const char* f : {"x.png", "y.png", "z.txt"}) filetest::WriteFile(Path(f), {1});
  g_StopAfter = 1;
  // A walk stopped by its callback still returns 1; 0 means that nothing was listed.
  EXPECT_EQ(vrListDir((dir_ + "/*.*").c_str(), Collect), 1);
  EXPECT_EQ(g_Seen.size(), 1u);
  g_Seen.clear();
  g_StopAfter = 0;
  // A backslash before the pattern separates the folder just as a slash does.
  EXPECT_EQ(vrListDir((dir_ + "\\*.png").c_str(), Collect), 1);
  ASSERT_EQ(g_Seen.size(), 2u);
  EXPECT_EQ(g_Seen[1].first, "y.png");
  EXPECT_EQ(vrListDir((dir_ + "/*.jpg").c_str(), Collect), 0);
  EXPECT_EQ(vrListDir((dir_ + "/missing/*.*").c_str(), Collect), 0);
  EXPECT_EQ(vrListDir(nullptr, Collect), 0);
}

TEST_F(DirListing, CapacityAndSlotLengthBoundTheListing) {
  // The 3 bounds the number of entries kept and the 8 is the slot length, terminator included.
  vrBigFileSettings s = {3, 1, {10, 0}, 8, 0, nullptr};
  ASSERT_EQ(vrBigFileCheckSettings(&s), 1);
  // The block is sized from s.memorySize after the check has run, and init then receives it
  // through s.memory, so these steps must keep their order.
  std::vector<uint8_t> block(s.memorySize);
  s.memory = block.data();
  ASSERT_EQ(vrBigFileInit(&s), 1);
  for (const char* f : {"a1", "a2", "a3", "a4", "a5"}) filetest::WriteFile(Path(f), {1});
  EXPECT_EQ(vrListDir((dir_ + "/*").c_str(), Collect), 1);
  // Five files match, but the listing stops at its three slots and still reports success.
  EXPECT_EQ(g_Seen.size(), 3u);
  EXPECT_EQ(vrListDirCount(), 3u);
  g_Seen.clear();
  filetest::WriteFile(Path("sub/a_very_long_name"), {1});
  EXPECT_EQ(vrListDir((dir_ + "/sub/*.*").c_str(), Collect), 1);
  ASSERT_EQ(g_Seen.size(), 1u);
  EXPECT_EQ(g_Seen[0].first, "a_very_");  // cut to the slot length minus one
  // The block is a local vector, so the listing has to let go of it before the test returns.
  vrListDirSetStorage(nullptr, nullptr, 0, 0);
}

TEST_F(DirListing, NameListSortsAndEmptiesAfterAWalk) {
  for (const char* n : {"pear", "apple", "fig"}) vrNameListAdd(n);
  vrNameListSort();
  vrNameListForEach(CollectName);
  EXPECT_EQ(g_Names, (std::vector<std::string>{"apple", "fig", "pear"}));
  // Walking the list also empties it, so a second walk would need the names added again.
  EXPECT_EQ(vrNameListCount(), 0u);
}

TEST_F(DirListing, EnumFilesGivesFullPaths) {
  filetest::WriteFile(Path("q.bin"), {1, 2, 3});
  std::vector<std::string> paths;
  // A lambda that converts to a function pointer cannot capture, but it can use a static local, so
  // the vector is reached through this pointer.
  static std::vector<std::string>* out;
  out = &paths;
  EXPECT_EQ(vrEnumFiles((dir_ + "/*.bin").c_str(), [](const char* p) { out->push_back(p); return 1; }), 1);
  ASSERT_EQ(paths.size(), 1u);
  // Unlike vrListDir, which passes bare names, this walk puts the folder in front.
  EXPECT_EQ(paths[0], dir_ + "/q.bin");
  // The record of the last file can still be read after the walk has ended.
  EXPECT_EQ(vrEnumFilesRecord()->size, 3u);
  EXPECT_EQ(vrEnumFiles(nullptr, nullptr), 0);
}
