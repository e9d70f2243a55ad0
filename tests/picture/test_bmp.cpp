// BMP reading against ImageMagick's pixels, writing by round trips, refusals.
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Bitmaps are loaded from memory, either fixture files or bytes put together by Header, and their
// format, palette and pixels are compared with known values. Writing is tested by importing a
// picture, saving it and loading the saved file again. The base class sets the library up for
// pictures of at most 512 x 512, and a test that needs more calls InitLibrary itself before
// loading.
class BmpTest : public PictureTest {};

TEST_F(BmpTest, ReadsPlainAndRunLengthFilesLikeImageMagick) {
  struct Case {
    const char* file;
    uint32_t format;
  } cases[] = {
      {"rgb24_13x7.bmp", PIC_FMT_RGB24},    {"pal8_11x9.bmp", PIC_FMT_PAL8},
      {"pal8rle_11x9.bmp", PIC_FMT_PAL8},   {"pal8rle_300x5.bmp", PIC_FMT_PAL8},
      {"pal4_11x9.bmp", PIC_FMT_PAL4},
      // Version 4 (108-byte) and version 5 (124-byte) information headers.
      {"rgb24v4_13x7.bmp", PIC_FMT_RGB24},  {"pal8v4_11x9.bmp", PIC_FMT_PAL8},
      {"rgb24v5_13x7.bmp", PIC_FMT_RGB24},  {"pal8rlev5_11x9.bmp", PIC_FMT_PAL8},
      {"pal4v5_11x9.bmp", PIC_FMT_PAL4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(c.file, Fixture(c.file), &r), 1);
    EXPECT_EQ(r.fileType, PIC_FILE_BMP);
    EXPECT_EQ(r.format, c.format);
    // Fixture files carry no save option, so 0 is expected even for the run-length ones; the
    // writer test below gets back the 1 it set.
    EXPECT_EQ(r.saveOption, 0u);
    ASSERT_EQ(picConvert(&r, 5), 1);  // via 24 bits: no colour key
    ASSERT_EQ(picConvert(&r, 6), 1);
    // The comparison is exact and includes alpha. MaxDifference returns 1000 when the size or the
    // format is wrong, so a failed conversion cannot pass as 0.
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(c.file) + ".pam"))), 0);
  }
}

// A bitmap header for hand-made files.
std::vector<uint8_t> Header(int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t colours,
                            uint16_t reserved = 0) {
  // 14 bytes of file header and 40 of information header. The pixel offset at byte 10 stays 0, and
  // such files still load, with the pixels taken right after the palette.
  std::vector<uint8_t> b(54, 0);
  auto put32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i)); };
  b[0] = 'B', b[1] = 'M';
  b[6] = uint8_t(reserved);
  put32(14, 40);
  put32(18, uint32_t(w));
  // A negative height is stored in two's complement: -4 becomes 0xFFFFFFFC.
  put32(22, uint32_t(h));
  b[26] = 1;
  b[28] = uint8_t(bits);
  put32(30, compression);
  put32(46, colours);
  return b;
}

uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened to unsigned first, because a value of 0x80 or more shifted by 24 does
  // not fit in a signed int. The caller must make sure that four bytes are present at the
  // position.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
void SetWord(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = uint8_t(v >> (8 * i));
}

TEST_F(BmpTest, PixelsAreReadAtTheFilesOffset) {
  // Bytes between the palette (or the header) and the pixels, as some
  // writers leave them: the picture is the same.
  for (const char* f : {"rgb24v5_13x7.bmp", "pal8v4_11x9.bmp", "pal4v5_11x9.bmp", "rgb24_13x7.bmp"}) {
    SCOPED_TRACE(f);
    std::vector<uint8_t> b = Fixture(f);
    const uint32_t at = Word(b, 10);
    // 36 filler bytes go in where the pixels began, and the offset grows by as much, for example
    // from 54 to 90. A loader that ignored the offset would read 0xEE as pixels and fail the
    // comparison.
    b.insert(b.begin() + at, 36, 0xEE);
    SetWord(&b, 10, at + 36);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(f, b, &r), 1);
    ASSERT_EQ(picConvert(&r, 5), 1);
    ASSERT_EQ(picConvert(&r, 6), 1);
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(f) + ".pam"))), 0);
    // An offset past the end of the file is refused.
    SetWord(&b, 10, uint32_t(b.size()) + 1);
    EXPECT_EQ(LoadBytes(f, b, &r), 0);
  }
  // A palette shorter than its colour count (0: all 256) ends at the pixel
  // offset: 4 entries, then the pixels.
  std::vector<uint8_t> f = Header(3, 1, 8, 0, 0);
  // Four palette entries of four bytes follow the 54 header bytes, so the pixels start at 70
  // although the header announces the full 256 colours.
  SetWord(&f, 10, 54 + 16);
  // The file stores entries as blue, green, red and a spare byte, so these are red, green, blue
  // and a dark grey. The loaded palette has three bytes per entry, red first.
  f.insert(f.end(), {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 9, 9, 9, 0});
  // Three pixels and one byte of padding, since rows are filled up to a multiple of four.
  f.insert(f.end(), {2, 0, 3, 0});
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("short.bmp", f, &r), 1);
  const uint8_t want[3] = {2, 0, 3};
  EXPECT_EQ(std::memcmp(r.pixels, want, 3), 0);
  EXPECT_EQ(r.palette[2 * 3 + 2], 255);  // entry 2 is blue
  EXPECT_EQ(r.palette[3 * 3], 9);
  EXPECT_EQ(r.palette[4 * 3], 0);        // entries past the file's are black
}

TEST_F(BmpTest, RefusesUnsupportedAndBrokenFiles) {
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"1 bit", Header(4, 4, 1, 0, 0)},
      {"16 bits", Header(4, 4, 16, 0, 0)},
      {"32 bits", Header(4, 4, 32, 0, 0)},
      {"24 bits compressed", Header(4, 4, 24, 1, 0)},
      {"negative height", Header(4, -4, 24, 0, 0)},
      {"zero width", Header(0, 4, 24, 0, 0)},
      {"300 colours", Header(4, 4, 8, 0, 300)},
      {"wider than the library allows", Header(600, 1, 24, 0, 0)},
      {"12-byte information header", Header(4, 4, 24, 0, 0)},
      {"information header of 4 GB", Header(4, 4, 24, 0, 0)},
  };
  // These two patches go by position in the table above, so a case inserted before them shifts the
  // indices.
  SetWord(&cases[8].bytes, 14, 12);
  SetWord(&cases[9].bytes, 14, 0xFFFFFFF0u);
  picImage r = Blank();
  for (Case& c : cases) {
    // The zeros supply more than enough palette and pixel data, so the refusal has to come from
    // the header and not from a short file.
    c.bytes.resize(c.bytes.size() + 4096, 0);
    EXPECT_EQ(LoadBytes("x.bmp", c.bytes, &r), 0) << c.why;
  }
  for (const char* f : {"rgb24_13x7.bmp", "pal8_11x9.bmp", "pal4_11x9.bmp"}) {
    std::vector<uint8_t> b = Fixture(f);
    // Cuts at every third length, starting with an empty file and always at least one byte short.
    // A truncated file must be refused wherever it breaks off, not loaded in part.
    for (size_t n = 0; n < b.size(); n += 3) {
      std::vector<uint8_t> cut(b.begin(), b.begin() + n);
      EXPECT_EQ(LoadBytes(f, cut, &r), 0) << f << " cut at " << n;
    }
  }
}

TEST_F(BmpTest, RunLengthEscapesAndMovesOutsideThePicture) {
  // 4 x 3, 8 bits, 2 colours: a run, an end of line, a move, a literal.
  std::vector<uint8_t> f = Header(4, 3, 8, 1, 2);
  f.insert(f.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  // Rows are coded from the bottom up. After the first row the position is column 0 of the middle
  // row; the move leads to column 1 of the top row, where the literal puts 1 0 1. The pixels
  // passed over stay 0, so the top row becomes 0 1 0 1.
  f.insert(f.end(), {3, 1, 0, 0,           // bottom row: 1 1 1 _
                     0, 2, 1, 1,           // move right 1, up 1
                     0, 3, 1, 0, 1, 0,     // literal 1 0 1 (+ pad)
                     0, 1});               // end of picture
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("r.bmp", f, &r), 1);
  const uint8_t want[12] = {0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0};  // top row first
  EXPECT_EQ(std::memcmp(r.pixels, want, 12), 0);
  // A move above the top row, and runs past the row, are refused.
  std::vector<uint8_t> bad = Header(4, 3, 8, 1, 2);
  // The move goes up 5 rows in a picture of 3.
  bad.insert(bad.end(), {0, 0, 0, 0, 255, 255, 255, 0, 0, 2, 0, 5, 1, 1});
  EXPECT_EQ(LoadBytes("r.bmp", bad, &r), 0);
  bad = Header(4, 3, 8, 1, 2);
  // A run of 200 pixels in a row of 4.
  bad.insert(bad.end(), {0, 0, 0, 0, 255, 255, 255, 0, 200, 1});
  EXPECT_EQ(LoadBytes("r.bmp", bad, &r), 0);
  // 4-bit runs: alternating nibbles.
  std::vector<uint8_t> f4 = Header(5, 1, 4, 2, 0);
  // A colour count of 0 means 16 entries at 4 bits, so 64 bytes of palette come before the coded
  // data.
  f4.resize(54 + 64, 0);
  // Five pixels alternate between the two halves of 0x12, giving 1 2 1 2 1. Packed two to a byte
  // that is 12 12 10, with the unused last half left at 0.
  f4.insert(f4.end(), {5, 0x12, 0, 1});
  ASSERT_EQ(LoadBytes("r.bmp", f4, &r), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL4);
  EXPECT_EQ(r.pixels[0], 0x12);
  EXPECT_EQ(r.pixels[1], 0x12);
  EXPECT_EQ(r.pixels[2], 0x10);
}

TEST_F(BmpTest, FourBitColoursUsedZeroMeansSixteen) {
  std::vector<uint8_t> f = Header(2, 1, 4, 0, 0);
  // Entry i holds blue i, green 2i and red 3i, so entry 15 has red 45 and blue 15. Distinct
  // factors make a swapped channel visible.
  for (int i = 0; i < 16; ++i) f.insert(f.end(), {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 0});
  // One byte holds both pixels, the left one in the high half: colour 15, then colour 1. Three
  // bytes of padding follow.
  f.insert(f.end(), {0xF1, 0, 0, 0});
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("p.bmp", f, &r), 1);
  EXPECT_EQ(r.palette[15 * 3], 45);  // R of entry 15
  EXPECT_EQ(r.palette[15 * 3 + 2], 15);
  EXPECT_EQ(r.pixels[0], 0xF1);
}

TEST_F(BmpTest, WriterRoundTripsAndRecordsItsSize) {
  struct Case {
    uint32_t format;
    int w, h;
  } cases[] = {{PIC_FMT_PAL4, 7, 5}, {PIC_FMT_PAL4, 300, 3}, {PIC_FMT_PAL8, 9, 4},
               {PIC_FMT_PAL8, 600, 2}, {PIC_FMT_GREY8, 6, 3}, {PIC_FMT_RGB24, 5, 4}};
  // The widest case is 600 pixels, more than the 512 allowed by SetUp, so the library is set up
  // again before the import.
  InitLibrary(640, 16, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.w << "x" << c.h);
    const int bpp = c.format == PIC_FMT_RGB24 ? 3 : 1;
    // 4-bit rows pack two pixels to a byte and round up, so a width of 7 takes 4 bytes and 300
    // takes 150.
    const size_t row = c.format == PIC_FMT_PAL4 ? size_t((c.w + 1) / 2) : size_t(c.w) * bpp;
    std::vector<uint8_t> px(row * c.h), pal(768);
    // Runs and literal stretches of every length the coder distinguishes.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i / 7) % 3 == 0 ? 9 : i * 13 + (i >> 4));
    // With an odd width the low half of the last byte belongs to no pixel. It is cleared because
    // the loader leaves it at 0, and the comparison below covers whole bytes.
    if (c.format == PIC_FMT_PAL4 && (c.w & 1))
      for (int y = 0; y < c.h; ++y) px[row * y + row - 1] &= 0xF0;  // no pixel past the width
    for (size_t i = 0; i < pal.size(); ++i) pal[i] = uint8_t(i * 5 + 1);
    picImage r = Blank();
    r.format = c.format, r.width = c.w, r.height = c.h, r.depth = 1, r.bytesPerPixel = bpp;
    r.pixels = px.data();
    r.palette = bpp == 1 ? pal.data() : nullptr;
    ASSERT_EQ(picImport("in.bmp", &r, 0, PIC_FILE_BMP), 1);
    r.saveOption = 1;
    const std::string path = TempPath("rt.bmp");
    ASSERT_EQ(picSaveBmp(path.c_str(), &r), 1);
    EXPECT_EQ(std::memcmp(r.pixels, px.data(), px.size()), 0) << "the picture is left as it was";
    std::vector<uint8_t> file = ReadBytes(path);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[2] | (file[3] << 8) | (file[4] << 16) | (file[5] << 24), int(file.size()));
    picImage back = Blank();
    ASSERT_EQ(LoadBytes("rt.bmp", file, &back), 1);
    // A bitmap has no grey format of its own, so grey pictures come back as 8-bit ones with a
    // palette.
    EXPECT_EQ(back.format, c.format == PIC_FMT_GREY8 ? PIC_FMT_PAL8 : c.format);
    EXPECT_EQ(back.saveOption, 1u);
    // Rows are compared without file padding: 5 pixels of 24 bits take 15 bytes in memory, while
    // the file rounds them up to 16.
    EXPECT_EQ(std::memcmp(back.pixels, px.data(), px.size()), 0);
    if (bpp == 1) {
      // A 4-bit file holds 16 colours, so only the first 48 bytes of the palette can be compared.
      EXPECT_EQ(std::memcmp(back.palette, pal.data(), c.format == PIC_FMT_PAL4 ? 48 : 768), 0);
    }
  }
}

TEST_F(BmpTest, SixteenBitPictureIsSavedAsTwentyFourBits) {
  // Each pixel is two bytes, low byte first: 0x7C00 has its five red bits set and 0x03E0 its five
  // green ones.
  std::vector<uint8_t> px = {0x00, 0x7C, 0xE0, 0x03};  // 1-5-5-5 red, green
  picImage r = Blank();
  r.format = PIC_FMT_RGB1555, r.width = 2, r.height = 1, r.depth = 1, r.bytesPerPixel = 2;
  r.pixels = px.data();
  ASSERT_EQ(picImport("in.bmp", &r, 0, PIC_FILE_BMP), 1);
  const std::string path = TempPath("16.bmp");
  ASSERT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 1);
  picImage back = Blank();
  ASSERT_EQ(LoadBytes("16.bmp", ReadBytes(path), &back), 1);
  EXPECT_EQ(back.format, PIC_FMT_RGB24);
  // Five bits widen to eight by a shift of 3, so the full value 31 becomes 248 and not 255.
  const uint8_t want[6] = {248, 0, 0, 0, 248, 0};
  EXPECT_EQ(std::memcmp(back.pixels, want, 6), 0);
}

}  // namespace
