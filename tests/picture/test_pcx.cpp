// PCX reading against ImageMagick's pixels and hand-made 16-colour files,
// refusals, the run-length rules of the writer, round trips and ImageMagick's
// reading of our files.
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Exercises PCX loading and saving. Loads take ImageMagick's files or bytes built by Header and
// Literal, and the decoded pixels or the refusal are checked. Saves start from Picture, which
// wraps vectors owned by the test in a picImage; picImport takes that picture in before a writer
// runs, and the written bytes are compared with hand-computed ones, read back, or both. The
// palette behind picPalette() is shared between loads, so the test of 16-colour files fills it
// with stale bytes first.
class PcxTest : public PictureTest {};

// Puts the top left corner at (0, 0), so xmax and ymax are stored as w - 1 and h - 1, low byte
// first. The 48 palette bytes at offset 16 run 1, 6, 11 up to 236, all different, so a shifted
// copy would show. With reserved = 1 a single 8-bit plane is marked as 16 colours.
std::vector<uint8_t> Header(int w, int h, uint8_t bits, uint8_t planes, uint16_t bytesPerLine,
                            uint8_t reserved = 0) {
  std::vector<uint8_t> f(128, 0);
  f[0] = 10, f[1] = 5, f[2] = 1, f[3] = bits;
  f[8] = uint8_t(w - 1), f[9] = uint8_t((w - 1) >> 8);
  f[10] = uint8_t(h - 1), f[11] = uint8_t((h - 1) >> 8);
  for (int i = 0; i < 48; ++i) f[16 + i] = uint8_t(i * 5 + 1);
  f[64] = reserved, f[65] = planes;
  f[66] = uint8_t(bytesPerLine), f[67] = uint8_t(bytesPerLine >> 8);
  return f;
}

// Bytes as literals (values from 0xC0 up as runs of one).
void Literal(std::vector<uint8_t>* f, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) {
    // A byte with both top bits set is read as a run count, so the pixel value 0xC5 has to be
    // written as 0xC1 0xC5.
    if (b >= 0xC0) f->push_back(0xC1);
    f->push_back(b);
  }
}

TEST_F(PcxTest, ReadsImageMagickFilesExactly) {
  struct Case {
    const char* file;
    uint32_t format;
  } cases[] = {{"pal8_11x9.pcx", PIC_FMT_PAL8}, {"rgb24_13x7.pcx", PIC_FMT_RGB24}, {"rgb24_90x70.pcx", PIC_FMT_RGB24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(c.file, Fixture(c.file), &r), 1);
    EXPECT_EQ(r.fileType, PIC_FILE_PCX);
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.palette, c.format == PIC_FMT_PAL8 ? picPalette() : nullptr);
    ASSERT_EQ(picConvert(&r, 6), 1);
    // The last argument leaves alpha out: a .ppm reference holds colours alone.
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(c.file) + ".ppm")), false), 0);
  }
}

TEST_F(PcxTest, SixteenColourKindsArePackedTwoPerByte) {
  // Four 1-bit planes, 10 x 2, 2 bytes per plane row. Pixel x of row 0 has
  // value x (plane k holds bit k); row 1 has value 15 - x.
  std::vector<uint8_t> f = Header(10, 2, 1, 4, 2);
  // The plane rows of one picture row follow each other, lowest bit first. Pixel 9 of row 0 has
  // value 9, so planes 0 and 3 get the mask 0x80 >> 1 = 0x40 in their second byte.
  for (int y = 0; y < 2; ++y)
    for (int k = 0; k < 4; ++k) {
      uint8_t b[2] = {0, 0};
      for (int x = 0; x < 10; ++x) {
        const int v = y ? 15 - x : x;
        if ((v >> k) & 1) b[x / 8] |= uint8_t(0x80 >> (x % 8));
      }
      Literal(&f, {b[0], b[1]});
    }
  // Stale bytes give the last palette check its meaning: the file brings 48 bytes, and the other
  // 720 must become 0 instead of keeping an earlier picture's colours.
  std::memset(picPalette(), 0x77, 768);
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("p.pcx", f, &r), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL4);
  EXPECT_EQ(r.bytesPerPixel, 1);
  // The left pixel goes to the high nibble. Ten pixels fill five bytes, so row 1 (15, 14 down to
  // 6) starts at the sixth.
  const uint8_t want[10] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xFE, 0xDC, 0xBA, 0x98, 0x76};
  EXPECT_EQ(std::memcmp(r.pixels, want, 10), 0);
  EXPECT_EQ(std::memcmp(picPalette(), &f[16], 48), 0);
  for (int i = 48; i < 768; ++i) ASSERT_EQ(picPalette()[i], 0) << "rest of the palette cleared";
  // One 8-bit plane marked as 16 colours (odd width: the last byte's low nibble stays 0).
  f = Header(3, 1, 8, 1, 4, 1);
  // Three pixels and one padding byte make up the 4-byte line; 7 and 8 pack to 0x78, and 9 alone
  // to 0x90.
  Literal(&f, {7, 8, 9, 0});
  ASSERT_EQ(LoadBytes("p.pcx", f, &r), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL4);
  EXPECT_EQ(r.pixels[0], 0x78);
  EXPECT_EQ(r.pixels[1], 0x90);
}

TEST_F(PcxTest, RefusesBadFiles) {
  picImage r = Blank();
  std::vector<uint8_t> pal8 = Fixture("pal8_11x9.pcx");
  // Takes the file by value, so each case changes one byte of its own copy and pal8 stays intact
  // for the next.
  auto with = [](std::vector<uint8_t> f, size_t at, uint8_t v) { f[at] = v; return f; };
  std::vector<uint8_t> overlong = Header(4, 1, 8, 1, 4);
  overlong.insert(overlong.end(), {0xC5, 1});  // a run of 5 into a row of 4
  // The run fills exactly the 6 bytes the header declares, so the row itself decodes without
  // overrun; what is refused is a line of 6 bytes for 8 pixels.
  std::vector<uint8_t> shortLine = Header(8, 1, 8, 1, 6);
  shortLine.insert(shortLine.end(), {0xC6, 1, 12});
  struct Case {
    const char* why;
    // The palette marker stands 769 bytes before the end, in front of 768 palette bytes. Setting
    // byte 4 to 200 moves xmin past xmax, which is 10 for the 11-pixel width.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"manufacturer 11", with(pal8, 0, 11)},
      {"version 3", with(pal8, 1, 3)},
      {"two planes", with(pal8, 65, 2)},
      {"4 bits per pixel", with(pal8, 3, 4)},
      {"palette marker 11", with(pal8, pal8.size() - 769, 11)},
      {"row longer than the scanline", overlong},
      {"bytes per line below the width", shortLine},
      {"xmax below xmin", with(pal8, 4, 200)},
      {"wider than the settings", with(Header(600, 1, 8, 1, 600), 0, 10)},
  };
  for (Case& c : cases) EXPECT_EQ(LoadBytes("x.pcx", c.bytes, &r), 0) << c.why;
  for (const char* file : {"pal8_11x9.pcx", "rgb24_13x7.pcx"}) {
    std::vector<uint8_t> b = Fixture(file);
    // Begins with an empty file and stays below the full length; the cuts fall in the header, the
    // pixel data and, for the paletted file, the palette at its end.
    for (size_t n = 0; n < b.size(); n += 5) {
      std::vector<uint8_t> cut(b.begin(), b.begin() + n);
      EXPECT_EQ(LoadBytes(file, cut, &r), 0) << file << " cut at " << n;
    }
  }
}

// Borrows px and pal without copying them, so both vectors must outlive the use of these pointers
// and must not be resized meanwhile. Fields not set here are zero.
picImage Picture(uint32_t format, int w, int h, std::vector<uint8_t>* px, std::vector<uint8_t>* pal) {
  picImage r;
  std::memset(&r, 0, sizeof r);
  r.format = format, r.width = w, r.height = h, r.depth = 1;
  r.bytesPerPixel = format == PIC_FMT_RGB24 ? 3 : 1;
  r.pixels = px->data();
  r.palette = format == PIC_FMT_RGB24 ? nullptr : pal->data();
  return r;
}

TEST_F(PcxTest, WriterRunLengthRules) {
  // One row of 100 equal bytes, then a lone 0xC5, then a lone 0x10: 103 wide.
  std::vector<uint8_t> px(103, 0x42), pal(768, 3);
  px[100] = 0xC5, px[101] = 0x10, px[102] = 0x10;
  px[102] = 0x11;
  picImage r = Picture(PIC_FMT_PAL8, 103, 1, &px, &pal);
  ASSERT_EQ(picImport("w.pcx", &r, 0, PIC_FILE_PCX), 1);
  const std::string path = TempPath("runs.pcx");
  ASSERT_EQ(picSavePcx(path.c_str(), &r), 1);
  std::vector<uint8_t> f = ReadBytes(path);
  // Header of 128 bytes, 9 bytes of packed pixels, then the marker and 768 palette bytes.
  ASSERT_EQ(f.size(), 128u + 9 + 769);
  EXPECT_EQ(f[66] | (f[67] << 8), 104) << "bytes per line rounded up to even";
  // A count byte is 0xC0 plus the length, so 63 is the longest run: 100 equal bytes become 0xFF
  // (63) and 0xE5 (37). 0x10 and 0x11 lie below 0xC0 and need no count.
  const uint8_t body[9] = {0xFF, 0x42, 0xE5, 0x42, 0xC1, 0xC5, 0x10, 0x11, 0x00};
  EXPECT_EQ(std::memcmp(&f[128], body, 9), 0) << "63 + 37, the pair for 0xC5, padding 0";
  EXPECT_EQ(f[128 + 9], 12);
  const uint8_t head[4] = {10, 5, 1, 8};
  EXPECT_EQ(std::memcmp(f.data(), head, 4), 0);
  EXPECT_EQ(f[65], 1);
  EXPECT_EQ(f[64], 0);
}

TEST_F(PcxTest, WriterRoundTripsAndImageMagickReadsOurFiles) {
  struct Case {
    const char* file;
    uint32_t format;
    int w, h;
  } cases[] = {{"ours_pal8_33x17.pcx", PIC_FMT_PAL8, 33, 17},
               {"ours_pal4_15x6.pcx", PIC_FMT_PAL4, 15, 6},
               {"ours_rgb24_21x10.pcx", PIC_FMT_RGB24, 21, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const size_t bytes = c.format == PIC_FMT_PAL4 ? size_t((c.w + 1) / 2) * c.h
                       : size_t(c.w) * c.h * (c.format == PIC_FMT_RGB24 ? 3 : 1);
    std::vector<uint8_t> px(bytes), pal(768);
    // Steps of seven equal values, broken at each fifth index by adding 0xC7: 0xC7, 0, 0, 0, 0,
    // 0xC7, 0, then 29. This gives the writer short runs, single bytes and values from 0xC0 up.
    for (size_t i = 0; i < bytes; ++i) px[i] = uint8_t((i / 7) * 29 + (i % 5 == 0 ? 0xC7 : 0));
    if (c.format == PIC_FMT_PAL4)  // the padding nibble of each odd-width row is 0
      for (int y = 0; y < c.h; ++y) px[size_t(y) * 8 + 7] &= 0xF0;
    for (size_t i = 0; i < 768; ++i) pal[i] = uint8_t(i * 11 + 3);
    picImage r = Picture(c.format, c.w, c.h, &px, &pal);
    ASSERT_EQ(picImport("w.pcx", &r, 0, PIC_FILE_PCX), 1);
    const std::string path = TempPath(c.file);
    ASSERT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 1);
    picImage back = Blank();
    ASSERT_EQ(picLoadPcx(path.c_str(), &back, 0), 1);
    EXPECT_EQ(back.format, c.format);
    EXPECT_EQ(back.width, c.w);
    EXPECT_EQ(std::memcmp(back.pixels, px.data(), bytes), 0);
    if (c.format != PIC_FMT_RGB24) {
      // Sixteen colours are 48 bytes; the rest of the generated palette does not go into such a
      // file.
      EXPECT_EQ(std::memcmp(back.palette, pal.data(), c.format == PIC_FMT_PAL4 ? 48 : 768), 0);
    }
    // Compares whole files, so even a valid change of encoding fails here. The .ppm used below is
    // a reading of that same fixture and has to be remade with it.
    EXPECT_EQ(ReadBytes(path), Fixture(c.file)) << "writer output changed: remake the fixtures";
    ASSERT_EQ(picConvert(&back, 6), 1);
    EXPECT_EQ(MaxDifference(back, ReadPnm(FixturePath(std::string(c.file) + ".ppm")), false), 0);
  }
}

TEST_F(PcxTest, SaveConvertsSixteenBitsAndRefusesOtherFormats) {
  std::vector<uint8_t> px = {0x1F, 0x00, 0xE0, 0x07}, pal(768);
  picImage r = Picture(PIC_FMT_RGB24, 2, 1, &px, &pal);
  // Built as RGB24 to get a null palette, then relabelled before the import. The pixels are 0x001F
  // (blue) and 0x07E0 (green), low byte first.
  r.format = PIC_FMT_RGB565, r.bytesPerPixel = 2;
  ASSERT_EQ(picImport("w.pcx", &r, 0, PIC_FILE_PCX), 1);
  const std::string path = TempPath("s.pcx");
  ASSERT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 1);
  picImage back = Blank();
  ASSERT_EQ(LoadBytes("s.pcx", ReadBytes(path), &back), 1);
  EXPECT_EQ(back.format, PIC_FMT_RGB24);
  // Fields are widened by shifting alone: 31 << 3 = 248 and 63 << 2 = 252, not 255. The order is
  // R, G, B.
  const uint8_t want[6] = {0, 0, 248, 0, 252, 0};
  EXPECT_EQ(std::memcmp(back.pixels, want, 6), 0);
  // Calls the PCX writer directly, which refuses what it can't store. Grey is turned down even
  // with a palette present, and PAL8 is turned down without one.
  r.format = PIC_FMT_GREY8, r.bytesPerPixel = 1, r.palette = pal.data();
  EXPECT_EQ(picSavePcx(path.c_str(), &r), 0);
  r.format = PIC_FMT_PAL8, r.palette = nullptr;
  EXPECT_EQ(picSavePcx(path.c_str(), &r), 0);
}

}  // namespace
