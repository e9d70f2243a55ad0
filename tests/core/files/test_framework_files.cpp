// The framework's current-file wrappers over the file layer.
#include <string>
#include <vector>

#include "core/files/framework_files.h"
#include "tests/core/files/file_test_util.h"

namespace {
std::vector<std::string> g_Reports;
int g_NullCalls = 0;
int g_ClearAfter = 0;  // clear the retry flag after this many null calls (0: never)
// The handler gets a text for a report and null for each round of the retry loop, so the two are
// counted apart.
void Record(const char* text) {
  if (text) {
    g_Reports.push_back(text);
    return;
  }
  // The count is at least 1 when compared, so a g_ClearAfter of 0 never matches.
  if (++g_NullCalls == g_ClearAfter) vrFileSetRetryFlag(0);
}

class FrameworkFiles : public filetest::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    g_Reports.clear();
    g_NullCalls = 0;
    g_ClearAfter = 0;
    core_FileSetErrorHandler(Record);
    core_FileSetBaseFolder("");
  }
  void TearDown() override {
    // The flag is global; left set, it would make the next test's missing files go through the
    // retry loop.
    vrFileSetRetryFlag(0);
    core_FileSetErrorHandler(nullptr);
    core_FileSetBaseFolder("");
    ScratchTest::TearDown();
  }
};
}  // namespace

TEST_F(FrameworkFiles, FullPathPutsRelativeNamesUnderTheBaseFolder) {
  EXPECT_STREQ(core_FileFullPath("name"), "name");  // no base folder: never "/name"
  core_FileSetBaseFolder("/data/");
  EXPECT_STREQ(core_FileFullPath("name"), "/data/name");
  // A drive letter marks a full path just as a leading slash does, so the base folder is not put
  // in front.
  EXPECT_STREQ(core_FileFullPath("C:\\x.png"), "C:\\x.png");
  EXPECT_STREQ(core_FileFullPath("/abs/x.png"), "/abs/x.png");
  // A path that is too long gives an empty string, not a cut one that could name another file.
  EXPECT_STREQ(core_FileFullPath(std::string(2000, 'a').c_str()), "");
}

TEST_F(FrameworkFiles, OpenReadSeekCloseKeepTheCounter) {
  const auto data = filetest::Bytes(50000, 9);
  filetest::WriteFile(Path("f.bin"), data);
  core_FileSetBaseFolder(dir_.c_str());
  ASSERT_EQ(core_FileOpen("f.bin", 0), 1);
  // The current name is kept as the caller gave it, without the base folder.
  EXPECT_STREQ(core_FileGetCurrentName(), "f.bin");
  std::vector<uint8_t> buf(1000);
  EXPECT_EQ(core_FileRead(0, buf.data(), 1000), 1000u);
  EXPECT_EQ(core_FileRead(0, buf.data(), 500), 500u);
  EXPECT_EQ(core_FileGetReadCount(), 1500u);
  EXPECT_EQ(core_FileSeek(0, 40000), 0);
  // A seek sets the counter to the new position, so it no longer equals the sum of the bytes read.
  EXPECT_EQ(core_FileGetReadCount(), 40000u);
  EXPECT_EQ(core_FileRead(0, buf.data(), 1), 1u);
  EXPECT_EQ(buf[0], data[40000]);
  buf.resize(10000);
  // From 40,001 a read of 10,000 would end at 50,001, one byte past the end. It returns 0 and the
  // counter stays where it was.
  EXPECT_EQ(core_FileRead(0, buf.data(), 10000), 0u);  // past the end
  EXPECT_EQ(core_FileGetReadCount(), 40001u);
  EXPECT_EQ(core_FileClose(0), 0);
  EXPECT_EQ(core_FileGetHandle(), nullptr);
  EXPECT_EQ(core_FileSize("f.bin"), 50000u);
  EXPECT_EQ(core_FileExists("f.bin"), 1);
  EXPECT_TRUE(g_Reports.empty());
}

TEST_F(FrameworkFiles, MissingFileIsReportedBySize) {
  EXPECT_EQ(core_FileOpen(Path("nope").c_str(), 0), 0);
  EXPECT_EQ(core_FileExists(Path("nope").c_str()), 0);
  EXPECT_EQ(core_FileSize(Path("nope").c_str()), 0u);
  // Open and exists fail silently; the single report comes from core_FileSize.
  ASSERT_EQ(g_Reports.size(), 1u);
  EXPECT_EQ(g_Reports[0], "!!! ASSERTION FAILED !!! ( / 0) File missing: " + Path("nope") + "\n");
}

TEST_F(FrameworkFiles, RetryFlagRepeatsUntilClearedAndIsBounded) {
  filetest::WriteFile(Path("r.bin"), {1, 2, 3});
  // The handler clears the flag on its second call: two repeats.
  vrFileSetRetryFlag(1);
  // Clearing the flag from inside the handler is the way out of the loop before its bound.
  g_ClearAfter = 2;
  EXPECT_EQ(core_FileOpen(Path("missing").c_str(), 0), 0);
  EXPECT_EQ(g_NullCalls, 2);
  // A flag that never clears stops after the bound.
  vrFileSetRetryFlag(1);
  g_NullCalls = 0;
  g_ClearAfter = 0;
  EXPECT_EQ(core_FileExists(Path("missing").c_str()), 0);
  // The bound keeps a handler that never clears the flag from hanging the program.
  EXPECT_EQ(g_NullCalls, CORE_FILE_MAX_RETRIES);
  // A file that opened is not opened again.
  g_NullCalls = 0;
  ASSERT_EQ(core_FileOpen(Path("r.bin").c_str(), 0), 1);
  EXPECT_EQ(g_NullCalls, 0);
  // The retry flag is still set during this open. A repeat after success would have opened the
  // file twice and left the depth at 2.
  EXPECT_EQ(vrFileLayerGetState().depth, 1);
  // The result follows the retry flag, not the outcome of the last open, which succeeded.
  EXPECT_EQ(core_FileCheckError(), 1);
  vrFileSetRetryFlag(0);
  EXPECT_EQ(core_FileCheckError(), 0);
  EXPECT_EQ(core_FileClose(0), 0);
}
