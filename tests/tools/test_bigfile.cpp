// The archive tool end to end: build from a folder, list, extract, add.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/core/files/file_test_util.h"

namespace {
// The tests run the built program through a shell, so they judge it by its exit status, its
// printed text and the files it leaves in the scratch folder.
const std::string kTool = std::string(VIVAR_BINARY_DIR) + "/tools/bigfile/bigfile";

// Runs the tool; returns its exit status and standard output.
int Tool(const std::string& args, std::string* out = nullptr) {
  // Standard error is thrown away, so failing cases can check only the status. The arguments reach
  // the shell unquoted: a space in a path would split it in two.
  FILE* p = popen((kTool + " " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // The pipe is read to its end first, since closing it early could kill a tool that is still
  // writing.
  int status = pclose(p);
  if (out) *out = text;
  // A tool killed by a signal gives -1, which matches none of the statuses expected below.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

class BigfileTool : public filetest::ScratchTest {};

TEST_F(BigfileTool, BuildsListsAndExtracts) {
  const auto noise = filetest::Bytes(100000, 1);
  const auto text = filetest::Bytes(70000, 2, true);
  filetest::WriteFile(Path("src/noise.bin"), noise);
  filetest::WriteFile(Path("src/text.txt"), text);
  filetest::WriteFile(Path("src/skip.data"), {1});
  filetest::WriteFile(Path("src/sub/deep.bin"), {2});
  for (const char* kind : {"", "--stored "}) {
    SCOPED_TRACE(kind);
    std::string out;
    // Of the four files under src only two go in: skip.data and the one in the subfolder stay out.
    // The name is given without .data, which the tool appends.
    ASSERT_EQ(Tool(std::string("create ") + kind + "--count 10 " + Path("game") + " " + Path("src"), &out), 0);
    EXPECT_NE(out.find("2 file(s) added"), std::string::npos) << out;
    ASSERT_EQ(Tool("list " + Path("game.data") + " noise.bin text.txt", &out), 0);
    EXPECT_NE(out.find("10 slots"), std::string::npos) << out;
    EXPECT_NE(out.find("100000"), std::string::npos) << out;
    EXPECT_NE(out.find("text.txt"), std::string::npos) << out;
    // 10 slots less the 2 files packed.
    EXPECT_NE(out.find("2 used, 8 free"), std::string::npos) << out;
    ASSERT_EQ(Tool("extract " + Path("game.data") + " " + Path("out") + " noise.bin text.txt"), 0);
    EXPECT_EQ(filetest::ReadFile(Path("out/noise.bin")), noise);
    EXPECT_EQ(filetest::ReadFile(Path("out/text.txt")), text);
    // A name the archive lacks is an error, even when a disk file has it.
    EXPECT_EQ(Tool("extract " + Path("game.data") + " " + Path("out") + " deep.bin"), 1);
    // Otherwise the second pass could pass on files extracted by the first.
    std::filesystem::remove_all(Path("out"));
  }
}

TEST_F(BigfileTool, AddsFilesAndReportsErrors) {
  filetest::WriteFile(Path("a.bin"), {1, 2, 3});
  filetest::WriteFile(Path("folder/.keep"), {});  // hidden files are packed too
  // Two slots: .keep takes one and the first add the other, so the second add finds none.
  ASSERT_EQ(Tool("create --count 2 " + Path("one.data") + " " + Path("folder")), 0);
  EXPECT_EQ(Tool("add " + Path("one.data") + " " + Path("a.bin")), 0);
  EXPECT_EQ(Tool("add " + Path("one.data") + " " + Path("a.bin")), 1);  // table full
  ASSERT_EQ(Tool("extract " + Path("one.data") + " " + Path("out") + " a.bin .keep"), 0);
  EXPECT_EQ(filetest::ReadFile(Path("out/a.bin")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Tool("list " + Path("a.bin")), 1);  // not an archive
  EXPECT_EQ(Tool("list " + Path("none.data")), 1);
  EXPECT_EQ(Tool("create " + Path("x.data") + " " + Path("missing")), 1);
  // A missing or unknown command gives 2, apart from the 1 of a command that failed.
  EXPECT_EQ(Tool("frobnicate"), 2);
  EXPECT_EQ(Tool(""), 2);
}
