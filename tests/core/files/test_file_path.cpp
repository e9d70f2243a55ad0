/*
 * Checks the path helpers, which work on plain strings and need no files on disk. Several of them
 * edit the caller's buffer in place, so the tests pass writable arrays to those and literals to
 * the ones that just look. Null arguments and names without a dot or separator are covered next to
 * the normal cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/files/file_path.h"

TEST(FilePath, SetExtension) {
  struct Case { const char* name; const char* ext; const char* expect; };
  // A dot in a folder name does not count, just the last dot of the base name is replaced, leading
  // dots of the new extension shrink to one, and an empty name stays empty.
  const Case cases[] = {
      {"dir.v2/file", ".data", "dir.v2/file.data"},
      {"a.txt", "data", "a.data"},
      {"a.b.c", "x", "a.b.x"},
      {"dir\\sub.d\\f", "png", "dir\\sub.d\\f.png"},
      {"f.tga", "...jpg", "f.jpg"},
      {"", "data", ""},
  };
  for (const Case& c : cases) {
    char buf[64];
    std::strcpy(buf, c.name);
    EXPECT_STREQ(vrFileSetExtension(buf, c.ext), c.expect) << c.name << " + " << c.ext;
  }
  EXPECT_EQ(vrFileSetExtension(nullptr, "x"), nullptr);
  char buf[8] = "abc";
  EXPECT_STREQ(vrFileSetExtension(buf, nullptr), "abc");
  // Too long together: left alone.
  std::string longName(1000, 'n');
  std::string ext(30, 'e');
  // The copy has no spare room, so the length must be refused before anything is written.
  std::string copy = longName;
  EXPECT_EQ(std::string(vrFileSetExtension(&copy[0], ext.c_str())), longName);
}

TEST(FilePath, BaseAndDirName) {
  EXPECT_STREQ(vrFileBaseName("a\\b/c.png"), "c.png");
  // A backslash counts as a separator just when the name has no slash.
  EXPECT_STREQ(vrFileBaseName("a/b\\c.png"), "b\\c.png");  // "/" wins
  EXPECT_STREQ(vrFileBaseName("x\\y.png"), "y.png");
  EXPECT_STREQ(vrFileBaseName("plain"), "plain");
  char d1[] = "a/b/c.png";
  EXPECT_STREQ(vrFileDirName(d1), "a/b/");
  char d2[] = "a\\c.png";
  EXPECT_STREQ(vrFileDirName(d2), "a\\");
  char d3[] = "none";
  EXPECT_STREQ(vrFileDirName(d3), "none");
}

TEST(FilePath, ExtensionsAndPrefixes) {
  // The comparison sees ".tar.data" here, while vrFileGetExtension below starts at the last dot.
  EXPECT_EQ(vrFileHasExtension("x.tar.data", ".data"), 0);  // from the first "."
  EXPECT_EQ(vrFileHasExtension("x.data", ".data"), 1);
  // Without a dot there is no extension, even if the whole text is equal.
  EXPECT_EQ(vrFileHasExtension("xdata", "xdata"), 0);
  char n[] = "a.b.png";
  EXPECT_STREQ(vrFileGetExtension(n), ".png");
  EXPECT_STREQ(vrFileCutExtension(n), "a.b");
  char none[] = "abc";
  EXPECT_EQ(vrFileGetExtension(none), nullptr);
  EXPECT_STREQ(vrFileCutExtension(none), "abc");
  EXPECT_EQ(vrFileHasPrefix("vivarINI-1", "vivarINI-"), 1);
  EXPECT_EQ(vrFileHasPrefix("viv", "vivarINI-"), 0);
  EXPECT_EQ(vrFileHasPrefix("abc", ""), 1);
}

TEST(FilePath, XorCopy) {
  char out[8];
  // 'A' is 0x41, and 0x41 ^ 0x20 is 0x61, 'a'. The terminator is not XORed, or the result would
  // not end there.
  EXPECT_STREQ(vrStringXorCopy(out, "AB", 0x20), "ab");
  EXPECT_EQ(vrStringXorCopy(out, nullptr, 1), nullptr);
  EXPECT_EQ(vrStringXorCopy(nullptr, "a", 1), nullptr);
}
