// Host file and folder wrappers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/host_dirs.h"
#include "platform/posix/host_files.h"

// Runs the host file and folder wrappers against a real scratch folder. The fixture rebuilds it
// with a five-byte f.txt before each test and removes it afterwards, so a test may change files
// there without affecting the next. Its path is absolute, so it still names the same folder after
// a test changes the working folder.
class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::absolute("scratch_host_files").string();
    // A run that was cut short can leave files behind, and a leftover "sub" would make the first
    // vrMakeDir fail.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ + "/f.txt") << "hello";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(HostFiles, ExistsAndSizeTakeFilesOnly) {
  EXPECT_EQ(vrFileHostExists((dir_ + "/f.txt").c_str()), 1);
  // A backslash is an ordinary name character on POSIX, so the wrapper has to turn it into a slash
  // to find the file.
  EXPECT_EQ(vrFileHostExists((dir_ + "\\f.txt").c_str()), 1);
  EXPECT_EQ(vrFileHostExists(dir_.c_str()), 0);  // a folder is not a file
  EXPECT_EQ(vrFileHostExists((dir_ + "/F.TXT").c_str()), 0);  // case matters
  EXPECT_EQ(vrFileHostExists(nullptr), 0);
  EXPECT_EQ(vrFileHostSize((dir_ + "/f.txt").c_str()), 5u);
  EXPECT_EQ(vrFileHostSize(dir_.c_str()), 0u);
  EXPECT_EQ(vrFileHostSize((dir_ + "/none").c_str()), 0u);
}

TEST_F(HostFiles, StreamsReadWriteSeek) {
  vrHostFile* f = vrFileHostCreate((dir_ + "/w.bin").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(vrFileHostWrite("abcdef", 1, 6, f), 6u);
  EXPECT_EQ(vrFileHostClose(f), 0);
  f = vrFileHostOpenUpdate((dir_ + "/w.bin").c_str());
  ASSERT_NE(f, nullptr);
  // Origin 2 is the end of the file: 6 - 2 = 4, which leaves "ef" to read.
  EXPECT_EQ(vrFileHostSeek(f, -2, 2), 0);
  EXPECT_EQ(vrFileHostTell(f), 4);
  char c[3] = {};
  EXPECT_EQ(vrFileHostRead(c, 1, 2, f), 2u);
  EXPECT_STREQ(c, "ef");
  EXPECT_NE(vrFileHostSeek(f, 0, 3), 0);
  vrFileHostClose(f);
  EXPECT_EQ(vrFileHostOpen((dir_ + "/none").c_str()), nullptr);
}

TEST_F(HostFiles, CloseTellsBytesThatCouldNotBeWritten) {
  vrHostFile* f = vrFileHostCreate("/dev/full");
  if (!f) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(vrFileHostWrite("abcdef", 1, 6, f), 6u);  // buffered
  // The six bytes reach the device only when close flushes them, so its result is where the loss
  // shows.
  EXPECT_NE(vrFileHostClose(f), 0);
  // The destination comes first, so here the full device is the one written to.
  EXPECT_EQ(vrCopyFile("/dev/full", (dir_ + "/f.txt").c_str()), 0);
}

TEST_F(HostFiles, FoldersCopyDelete) {
  char home[1024];
  ASSERT_EQ(vrGetCurrentDir(home), 1);
  EXPECT_EQ(home[std::strlen(home) - 1], '/');
  ASSERT_EQ(vrMakeDir((dir_ + "/sub").c_str()), 1);
  EXPECT_EQ(vrMakeDir((dir_ + "/sub").c_str()), 0);
  ASSERT_EQ(vrChangeDir((dir_ + "/sub").c_str()), 1);
  char here[1024];
  ASSERT_EQ(vrGetCurrentDir(here), 1);
  EXPECT_EQ(std::string(here), dir_ + "/sub/");
  // The working folder belongs to the whole process: leave "sub" before it is removed, or later
  // tests would start in a deleted folder.
  ASSERT_EQ(vrChangeDir(home), 1);
  EXPECT_EQ(vrRemoveDir((dir_ + "/sub").c_str()), 1);
  EXPECT_EQ(vrChangeDir(nullptr), 0);
  EXPECT_EQ(vrGetCurrentDir(nullptr), 0);

  EXPECT_NE(vrCopyFile((dir_ + "/g.txt").c_str(), (dir_ + "/f.txt").c_str()), 0);
  EXPECT_EQ(vrFileHostSize((dir_ + "/g.txt").c_str()), 5u);
  EXPECT_NE(vrDeleteFile((dir_ + "/g.txt").c_str()), 0);
  EXPECT_EQ(vrFileHostExists((dir_ + "/g.txt").c_str()), 0);
  EXPECT_EQ(vrDeleteFile(nullptr), 0);

  char program[1024];
  ASSERT_EQ(vrGetProgramDir(program), 1);
  EXPECT_EQ(program[std::strlen(program) - 1], '/');
  EXPECT_EQ(vrFileLayerVersion(), 5);
  char drive[4];
  EXPECT_EQ(vrGetDriveOfPath(drive), 1);
  EXPECT_STREQ(drive, "");
}

TEST_F(HostFiles, TextDumps) {
  const uint8_t bytes[3] = {1, 200, 3};
  ASSERT_EQ(vrFileWriteBytesAsText((dir_ + "/t.txt").c_str(), bytes, 3), 1);
  std::ifstream in(dir_ + "/t.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "1, 200, 3, ");
  // The source comes first here, unlike vrCopyFile.
  ASSERT_EQ(vrFileDumpAsText((dir_ + "/f.txt").c_str(), (dir_ + "/d.txt").c_str()), 1);
  std::ifstream d(dir_ + "/d.txt");
  std::string dump((std::istreambuf_iterator<char>(d)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump, "104,101,108,108,111,");
}
