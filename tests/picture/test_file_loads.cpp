// Loads through the file layer: by name, from an open file, and the by-name
// readers of each file type.
#include "core/files/file_layer.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Loads fixture pictures from disk through the library, by path and from handles the tests open
// and close themselves, and compares the pixels with reference pictures. The general loaders pick
// the reader by the extension of the name they are given, while the per-type readers are called
// directly. Several tests reuse one picImage, so each load has to replace what the previous one
// left in it.
class FileLoadTest : public PictureTest {};

TEST_F(FileLoadTest, LoadByNameReadsEveryTypeFromDisk) {
  for (const char* f : {"rgb24_13x7.tga", "rgb24_13x7.bmp", "rgb_13x7.png"}) {
    SCOPED_TRACE(f);
    picImage r = Blank();
    // Target format 6 is 32-bit ARGB, so 24-bit and other sources can be compared the same way.
    ASSERT_EQ(picLoad(FixturePath(f).c_str(), &r, 6, 0), 1);
    EXPECT_STREQ(r.name, f);
    EXPECT_EQ(r.depth, 1);
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(f) + ".pam"))), 0);
  }
  picImage r = Blank();
  ASSERT_EQ(picLoad(FixturePath("q75_420_32x32.jpg").c_str(), &r, 0, 0), 1);
  EXPECT_EQ(r.format, PIC_FMT_ARGB32);
  // JPEG decoders round differently, so a difference of up to 3 per channel is accepted here,
  // against 0 for the lossless types.
  EXPECT_LE(MaxDifference(r, ReadPnm(FixturePath("q75_420_32x32.jpg.ppm"))), 3);
}

TEST_F(FileLoadTest, MissingFilesAndNamesAreRefused) {
  picImage r = Blank();
  EXPECT_EQ(picLoad(FixturePath("absent.tga").c_str(), &r, 0, 0), 0);
  // A refused load still changes the picture: the type comes from the name and pixels points at
  // the work buffer, though no file was read.
  EXPECT_EQ(r.fileType, PIC_FILE_TGA);
  EXPECT_EQ(r.pixels, picWorkBuffer());
  EXPECT_EQ(picLoad(nullptr, &r, 0, 0), 0);
  EXPECT_EQ(picLoad(FixturePath("rgb24_13x7.tga").c_str(), nullptr, 0, 0), 0);
  EXPECT_EQ(picLoadMemory("a.tga", nullptr, 10, &r, 0, 0), 0);
  EXPECT_EQ(picLoadTga(FixturePath("absent.tga").c_str(), &r, 0), 0);
}

TEST_F(FileLoadTest, LoadFromAnOpenFileTakesTheTypeFromTheName) {
  vrFile f = vrFileOpen(FixturePath("rgba_9x6.png").c_str());
  ASSERT_NE(f, nullptr);
  picImage r = Blank();
  // The name need not match the file behind the handle; its extension selects PNG and its last
  // path component becomes r.name.
  ASSERT_EQ(picLoadMemory("pack/sprite.png", f, vrFileSize(f), &r, 0, 0), 1);
  vrFileClose(f);
  EXPECT_STREQ(r.name, "sprite.png");
  EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath("rgba_9x6.png.pam"))), 0);
  // ".xpr" names an XBX texture only when loading from an open file.
  EXPECT_EQ(picFileTypeOfName("t.xpr", true), uint32_t(PIC_FILE_XBX));
}

TEST_F(FileLoadTest, ByNameAndHandleReaders) {
  picImage r = Blank();
  const std::string bmp = FixturePath("pal8_11x9.bmp");
  ASSERT_EQ(picLoadBmp(bmp.c_str(), &r, 0), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL8);
  // Unlike picLoad, this reader keeps the directories, cut to leave room for the terminating zero.
  EXPECT_EQ(std::string(r.name), bmp.substr(0, sizeof r.name - 1)) << "the path as given";
  ASSERT_EQ(picLoadTga(FixturePath("pal8_11x9.tga").c_str(), &r, 0), 1);
  EXPECT_EQ(r.fileType, PIC_FILE_TGA);
  ASSERT_EQ(picLoadPng(FixturePath("grey_10x4.png").c_str(), &r, 0), 1);
  EXPECT_EQ(r.format, PIC_FMT_ARGB32);
  ASSERT_EQ(picLoadJpeg(FixturePath("q75_444_35x21.jpg").c_str(), &r, 0), 1);
  EXPECT_EQ(r.width, 35);

  vrFile f = vrFileOpen(FixturePath("q75_422_64x48.jpg").c_str());
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(picLoadJpegMemory(f, &r, vrFileSize(f)), 1);
  vrFileClose(f);
  EXPECT_LE(MaxDifference(r, ReadPnm(FixturePath("q75_422_64x48.jpg.ppm"))), 3);
  f = vrFileOpen(FixturePath("rgb24_13x7.tga").c_str());
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(picLoadTgaFile(f, &r, 0), 1);
  vrFileClose(f);
  EXPECT_EQ(r.format, PIC_FMT_RGB24);
  // A size larger than the file: the read comes up short.
  f = vrFileOpen(FixturePath("rgb_13x7.png").c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(picLoadPngFile(f, &r, vrFileSize(f) + 10, 0), 0);
  vrFileClose(f);
}

}  // namespace
