// TGA reading against ImageMagick's pixels, writing by round trips, refusals.
#include "platform/posix/host_files.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Checks TGA loading, refusal and saving. Loads use ImageMagick's files or small ones put together
// from Header plus literal bytes, and land in the shared work buffer, which one test fills
// beforehand to see writes past the picture. The identification text is shared state as well and
// belongs to the file loaded last. Saves go through picSaveTga by path or picSaveMemory on an open
// host file, and the result is loaded again and compared.
class TgaTest : public PictureTest {};

TEST_F(TgaTest, ReadsEveryImageTypeLikeImageMagick) {
  struct Case {
    const char* file;
    uint32_t format;  // as loaded, before any conversion
  } cases[] = {
      {"rgb24_13x7.tga", PIC_FMT_RGB24},   {"rgb24rle_13x7.tga", PIC_FMT_RGB24},
      {"rgba32_9x6.tga", PIC_FMT_ARGB32},  {"rgba32rle_9x6.tga", PIC_FMT_ARGB32},
      {"pal8_11x9.tga", PIC_FMT_PAL8},     {"pal8rle_11x9.tga", PIC_FMT_PAL8},
      {"grey_10x4.tga", PIC_FMT_GREY8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(c.file, Fixture(c.file), &r), 1);
    EXPECT_EQ(r.fileType, PIC_FILE_TGA);
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.depth, 1);
    EXPECT_STREQ(r.name, c.file);
    // Grey pictures get the shared palette too, not just the paletted ones.
    EXPECT_EQ(r.palette, c.format <= PIC_FMT_GREY8 ? picPalette() : nullptr);
    // These files store rows bottom first: top row first in memory after loading.
    ASSERT_EQ(picConvert(&r, 6), 1);
    // Paletted pictures key magenta to transparent: compare colours only there.
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(c.file) + ".pam")), c.format > PIC_FMT_GREY8), 0);
  }
  EXPECT_STREQ(picTgaIdentification(), "No Image Identification");
}

// Lays out the 18 header bytes in file order, 16-bit values low byte first. A mapLength above 0
// also sets the colour map flag. The descriptor 0x20 passed by the tests here means that the top
// row comes first.
std::vector<uint8_t> Header(uint8_t type, uint16_t w, uint16_t h, uint8_t bits, uint8_t desc,
                            uint16_t mapLength = 0, uint8_t mapBits = 0, uint8_t idLength = 0) {
  return {idLength, uint8_t(mapLength ? 1 : 0), type, 0, 0, uint8_t(mapLength), uint8_t(mapLength >> 8),
          mapBits, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), bits, desc};
}

TEST_F(TgaTest, SixteenBitPixelsStayAsStoredAndIdentificationIsKept) {
  std::vector<uint8_t> f = Header(2, 2, 1, 16, 0x20, 0, 0, 5);
  const char id[] = "hello";
  // Five bytes without the closing zero, placed straight after the header; the loader has to end
  // the string itself for the comparison below.
  f.insert(f.end(), id, id + 5);
  const uint8_t px[] = {0x1F, 0x80, 0xE0, 0x03};  // blue with bit 15, green
  f.insert(f.end(), px, px + 4);
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("a.tga", f, &r), 1);
  EXPECT_EQ(r.format, PIC_FMT_RGB1555);
  EXPECT_EQ(r.bytesPerPixel, 2);
  // The values 0x801F and 0x03E0 come back byte for byte, unlike 24-bit pixels, whose blue and red
  // change places on loading.
  EXPECT_EQ(std::memcmp(r.pixels, px, 4), 0);
  EXPECT_STREQ(picTgaIdentification(), "hello");
}

TEST_F(TgaTest, RunLengthPacketNeverWritesPastThePicture) {
  // 2 x 2 grey picture: one run of 128 pixels, only 4 of them fit.
  std::vector<uint8_t> f = Header(11, 2, 2, 8, 0x20);
  // The top bit marks a run and the low seven bits hold the length less one: 127 + 1 = 128.
  f.push_back(0xFF);
  f.push_back(77);
  // Must precede the load: the pixels land in this buffer, and a byte still at 0x55 shows that
  // nothing was written there.
  std::memset(picWorkBuffer(), 0x55, 64);
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("r.tga", f, &r), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.pixels[i], 77);
  EXPECT_EQ(r.pixels[4], 0x55);
  // A raw packet longer than the picture: the extra pixels are read, not kept.
  f = Header(10, 1, 2, 24, 0x20);
  // Top bit clear: a raw packet of 2 + 1 = 3 pixels, 9 bytes, for a picture that holds 2 pixels in
  // 6 bytes.
  f.push_back(0x02);
  for (int i = 0; i < 9; ++i) f.push_back(uint8_t(i + 1));
  ASSERT_EQ(LoadBytes("r.tga", f, &r), 1);
  EXPECT_EQ(r.pixels[0], 3);  // B, G, R -> R, G, B
  // The second pixel is stored as 4, 5, 6 and loaded as 6, 5, 4, so its blue is last.
  EXPECT_EQ(r.pixels[5], 4);
  // Still the fill from the first half of the test; the third pixel would have landed here.
  EXPECT_EQ(r.pixels[6], 0x55);
}

TEST_F(TgaTest, RefusesBadFiles) {
  picImage r = Blank();
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"true colour with 8 bits", Header(2, 1, 1, 8, 0x20)},
      {"unknown depth", Header(2, 1, 1, 12, 0x20)},
      {"unknown type", Header(5, 1, 1, 24, 0x20)},
      {"colour map of 300 entries", Header(1, 1, 1, 8, 0x20, 300, 24)},
      {"zero width", Header(2, 0, 1, 24, 0x20)},
      {"colour-mapped with 24-bit pixels", Header(1, 1, 1, 24, 0x20, 2, 24)},
      {"larger than the work buffer", Header(2, 600, 600, 32, 0x20)},
      {"header cut short", std::vector<uint8_t>(10, 0)},
  };
  for (Case& c : cases) {
    // Without the padding the small cases could be refused for missing pixels, which would hide
    // whether their header fields are checked.
    c.bytes.resize(c.bytes.size() + 4000, 0);  // enough pixel bytes for the small ones
    EXPECT_EQ(LoadBytes("x.tga", c.bytes, &r), 0) << c.why;
  }
  // Truncated files of every kind: refused, never read past the end.
  for (const char* f : {"rgb24_13x7.tga", "rgb24rle_13x7.tga", "pal8rle_11x9.tga", "rgba32rle_9x6.tga"}) {
    std::vector<uint8_t> b = Fixture(f);
    // The first cuts, at 0, 5, 10 and 15 bytes, end inside the 18-byte header; the later ones end
    // in the map or the pixels.
    for (size_t n = 0; n < b.size(); n += 5) {
      std::vector<uint8_t> cut(b.begin(), b.begin() + n);
      EXPECT_EQ(LoadBytes(f, cut, &r), 0) << f << " cut at " << n;
    }
  }
}

TEST_F(TgaTest, ColourMapOfATrueColourFileIsSkipped) {
  // Two map entries of 3 bytes stand between header and pixels. If they were not skipped, the
  // pixel would load as 9, 9, 9 instead of 10, 20, 30.
  std::vector<uint8_t> f = Header(2, 1, 1, 24, 0x20, 2, 24);
  f.insert(f.end(), {9, 9, 9, 8, 8, 8});  // the map
  f.insert(f.end(), {30, 20, 10});        // B, G, R
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("m.tga", f, &r), 1);
  EXPECT_EQ(r.pixels[0], 10);
  EXPECT_EQ(r.pixels[2], 30);
}

TEST_F(TgaTest, WriterRoundTripsEveryFormatAndKeepsThePicture) {
  for (uint32_t format : {PIC_FMT_PAL8, PIC_FMT_GREY8, PIC_FMT_RGB1555, PIC_FMT_RGB24, PIC_FMT_ARGB32}) {
    SCOPED_TRACE(format);
    const int bpp = format <= PIC_FMT_GREY8 ? 1 : format == PIC_FMT_RGB1555 ? 2 : format == PIC_FMT_RGB24 ? 3 : 4;
    std::vector<uint8_t> px(5 * 3 * bpp), pal(768);
    // 37 is odd, so the values do not repeat within 256 bytes, and the largest picture here has
    // 60. A swapped channel, pixel or row therefore shows.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37 + 11);
    for (size_t i = 0; i < pal.size(); ++i) pal[i] = uint8_t(i * 7);
    picImage r = Blank();
    r.format = format, r.width = 5, r.height = 3, r.depth = 1, r.bytesPerPixel = bpp;
    r.pixels = px.data();
    r.palette = bpp == 1 ? pal.data() : nullptr;
    ASSERT_EQ(picImport("in.tga", &r, 0, PIC_FILE_TGA), 1);
    r.saveOption = 1;
    const std::string path = TempPath("rt.tga");
    ASSERT_EQ(picSaveTga(path.c_str(), &r), 1);
    // 24-bit pixels are R, G, B in memory but B, G, R in the file, so the writer must not leave
    // its reordering behind in the picture.
    EXPECT_EQ(std::memcmp(r.pixels, px.data(), px.size()), 0) << "the picture is left as it was";
    picImage back = Blank();
    ASSERT_EQ(LoadBytes("rt.tga", ReadBytes(path), &back), 1);
    EXPECT_EQ(back.format, format);
    // The option set before saving comes back from the file.
    EXPECT_EQ(back.saveOption, 1u);
    EXPECT_EQ(std::memcmp(back.pixels, px.data(), px.size()), 0);
    if (format == PIC_FMT_PAL8) {
      EXPECT_EQ(std::memcmp(back.palette, pal.data(), 768), 0);
    }
  }
}

TEST_F(TgaTest, SaveMemoryAcceptsOnlyTga) {
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("rgb24_13x7.tga", Fixture("rgb24_13x7.tga"), &r), 1);
  const std::string path = TempPath("mem.tga");
  vrHostFile* s = vrFileHostCreate(path.c_str());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(picSaveMemory(s, &r, 0, 0, 0), 1);
  // One more byte after the picture: the write succeeds only on an open file, and the load below
  // must accept the extra byte at the end.
  EXPECT_EQ(vrFileHostWrite("!", 1, 1, s), 1u) << "left open on success";
  // After a success the caller still owns the file and has to close it.
  vrFileHostClose(s);
  picImage back = Blank();
  ASSERT_EQ(LoadBytes("mem.tga", ReadBytes(path), &back, 6), 1);
  EXPECT_EQ(MaxDifference(back, ReadPnm(FixturePath("rgb24_13x7.tga.pam"))), 0);
  s = vrFileHostCreate(path.c_str());
  // After this failure s is already closed, so the test must not close it again.
  EXPECT_EQ(picSaveMemory(s, &r, 0, PIC_FILE_BMP, 0), 0);  // closed on failure
}

}  // namespace
