// Pixel-format conversion: the bit-layout table, the colour key, the checks
// and the exchange with the second work buffer.
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

class ConvertTest : public PictureTest {
 protected:
  // A 2 x 1 picture of the given format imported into the library.
  picImage Make(uint32_t format, int bpp, std::vector<uint8_t> px, const uint8_t* palette = nullptr) {
    picImage r = Blank();
    r.format = format, r.width = 2, r.height = 1, r.depth = 1, r.bytesPerPixel = bpp;
    r.pixels = px.data();
    r.palette = const_cast<uint8_t*>(palette);
    EXPECT_EQ(picImport("p.tga", &r, 0, PIC_FILE_TGA), 1);
    return r;
  }
  static std::vector<uint8_t> Bytes(const picImage& r, size_t n) { return {r.pixels, r.pixels + n}; }
};

TEST_F(ConvertTest, BitLayoutTable) {
  uint8_t pal[768] = {};
  const uint8_t e1[3] = {200, 100, 50}, e2[3] = {255, 0, 255};
  std::memcpy(pal + 3, e1, 3);
  std::memcpy(pal + 6, e2, 3);
  struct Case {
    const char* what;
    uint32_t format;
    int bpp;
    std::vector<uint8_t> in;
    uint32_t target;
    std::vector<uint8_t> out;
  } cases[] = {
      // 24 bits R, G, B = (200, 100, 50) and (255, 0, 255).
      {"24 to 1-5-5-5", 6, 3, {200, 100, 50, 255, 0, 255}, 3, {0x86, 0x65, 0x1F, 0x7C}},
      {"24 to 5-6-5", 6, 3, {200, 100, 50, 255, 0, 255}, 4, {0x26, 0xCB, 0x1F, 0xF8}},
      {"24 to 32", 6, 3, {200, 100, 50, 255, 0, 255}, 6, {50, 100, 200, 255, 255, 0, 255, 255}},
      {"32 to 24", 7, 4, {50, 100, 200, 9, 1, 2, 3, 0}, 5, {200, 100, 50, 3, 2, 1}},
      {"32 to 1-5-5-5 drops alpha", 7, 4, {50, 100, 200, 0, 1, 2, 3, 255}, 3, {0x86, 0x65, 0, 0}},
      {"1-5-5-5 to 24", 4, 2, {0x86, 0xE5, 0x1F, 0x7C}, 5, {200, 96, 48, 248, 0, 248}},
      {"1-5-5-5 to 32 ignores bit 15", 4, 2, {0x86, 0xE5, 0, 0}, 6, {48, 96, 200, 255, 0, 0, 0, 255}},
      {"1-5-5-5 to 5-6-5", 4, 2, {0x86, 0x65, 0xFF, 0x7F}, 4, {0x06, 0xCB, 0xDF, 0xFF}},
      {"5-6-5 to 24", 5, 2, {0x26, 0xCB, 0x1F, 0xF8}, 5, {200, 100, 48, 248, 0, 248}},
      {"5-6-5 to 32", 5, 2, {0x26, 0xCB, 0, 0}, 6, {48, 100, 200, 255, 0, 0, 0, 255}},
      {"5-6-5 to 1-5-5-5", 5, 2, {0x26, 0xCB, 0xFF, 0xFF}, 3, {0x86, 0x65, 0xFF, 0x7F}},
      {"8-bit to 24", 2, 1, {1, 2}, 5, {200, 100, 50, 255, 0, 255}},
      {"8-bit to 32 keys magenta", 2, 1, {1, 2}, 6, {50, 100, 200, 255, 255, 0, 255, 0}},
      {"grey to 32 keys magenta too", 3, 1, {2, 1}, 6, {255, 0, 255, 0, 50, 100, 200, 255}},
      {"4-bit to 32 stays opaque", 1, 1, {0x12}, 6, {50, 100, 200, 255, 255, 0, 255, 255}},
      {"4-bit to 5-6-5", 1, 1, {0x21}, 4, {0x1F, 0xF8, 0x26, 0xCB}},
      {"8-bit to 1-5-5-5", 2, 1, {2, 1}, 3, {0x1F, 0x7C, 0x86, 0x65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picImage r = Make(c.format, c.bpp, c.in, c.format <= 3 ? pal : nullptr);
    const std::vector<uint8_t> before = Bytes(r, c.out.size());
    ASSERT_EQ(picConvert(&r, c.target), 1);
    EXPECT_EQ(Bytes(r, c.out.size()), c.out);
    EXPECT_EQ(r.bytesPerPixel, int(c.out.size() / 2));
    EXPECT_EQ(r.palette, nullptr);
    EXPECT_EQ(r.pixels, picWorkBuffer());
    // The second buffer holds the bytes that were replaced.
    EXPECT_EQ(std::vector<uint8_t>(picSecondBuffer(), picSecondBuffer() + before.size()), before);
  }
}

TEST_F(ConvertTest, FiveSixFiveToOneFiveFiveFiveAndBackLosesTheLowGreenBit) {
  picImage r = Make(5, 2, {0xFF, 0xFF, 0x20, 0x00});
  ASSERT_EQ(picConvert(&r, 3), 1);
  ASSERT_EQ(picConvert(&r, 4), 1);
  EXPECT_EQ(Bytes(r, 4), (std::vector<uint8_t>{0xDF, 0xFF, 0x00, 0x00}));
}

TEST_F(ConvertTest, TargetZeroAndSameFormatLeaveThePicture) {
  picImage r = Make(6, 3, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(picConvert(&r, 0), 1);
  EXPECT_EQ(r.format, PIC_FMT_RGB24);
  EXPECT_EQ(std::memcmp(picSecondBuffer(), r.pixels, 6), 0);
  EXPECT_EQ(r.colourCount, 16000000u);
  EXPECT_EQ(picLastPicture()->format, PIC_FMT_RGB24);
  ASSERT_EQ(picConvert(&r, 5), 1);
  EXPECT_EQ(Bytes(r, 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

// A picture filling a work buffer whose size is not a multiple of 32 (3 x 3
// at 32 bits: 36 bytes), at every alignment of the block: converted to 24
// bits through the second buffer, its last pixel is still its own (with the
// second buffer starting inside the first one's end, the conversion wrote
// over it before reading it).
TEST_F(ConvertTest, PictureFillingAnOddSizedBufferKeepsItsLastPixel) {
  std::vector<uint8_t> argb(36), rgb(27);
  for (int i = 0; i < 9; ++i) {
    const uint8_t r = uint8_t(10 + i), g = uint8_t(100 + i), b = uint8_t(200 + i);
    argb[i * 4] = b, argb[i * 4 + 1] = g, argb[i * 4 + 2] = r, argb[i * 4 + 3] = 0xFF;
    rgb[i * 3] = r, rgb[i * 3 + 1] = g, rgb[i * 3 + 2] = b;
  }
  picSettings s{3, 3, 4, 0, nullptr};
  ASSERT_EQ(picGetBufferSize(&s), 1);
  std::vector<uint8_t> block(s.bufferSize + 32);
  for (size_t shift = 0; shift < 32; ++shift) {
    SCOPED_TRACE(shift);
    s.memory = block.data() + shift;
    ASSERT_EQ(picInit(&s), 1);
    picImage r = Blank();
    r.format = PIC_FMT_ARGB32, r.width = 3, r.height = 3, r.depth = 1, r.bytesPerPixel = 4;
    std::vector<uint8_t> pixels = argb;
    r.pixels = pixels.data();
    ASSERT_EQ(picImport("p.tga", &r, 5, PIC_FILE_TGA), 1);
    ASSERT_EQ(r.format, PIC_FMT_RGB24);
    EXPECT_EQ(Bytes(r, 27), rgb);
  }
}

TEST_F(ConvertTest, Refusals) {
  picImage r = Make(6, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(picConvert(nullptr, 6), 0);
  EXPECT_EQ(picConvert(&r, 9), 0);
  picImage bad = r;
  bad.depth = 0;
  EXPECT_EQ(picConvert(&bad, 6), 0);
  bad = r;
  bad.pixels = nullptr;
  EXPECT_EQ(picConvert(&bad, 6), 0);
  bad = r;
  bad.format = 0;
  EXPECT_EQ(picConvert(&bad, 6), 0);
  // DXT3 and DXT5 convert to nothing; ETC1 needs power-of-two sides.
  for (uint32_t f : {PIC_FMT_DXT3, PIC_FMT_DXT5}) {
    bad = r;
    bad.format = f;
    bad.bytesPerPixel = 1;
    for (uint32_t t = 1; t <= 8; ++t) EXPECT_EQ(picConvert(&bad, t), 0) << f << " to " << t;
    EXPECT_EQ(picConvert(&bad, 0), 1);
  }
  bad = r;
  bad.width = 100, bad.height = 64;
  EXPECT_EQ(picConvert(&bad, 8), 0);
  // The output must fit the work buffer: 400 x 400 x 4 does not in 512 x 512 x 2.
  InitLibrary(512, 512, 2);
  picImage big = Blank();
  big.format = PIC_FMT_RGB1555, big.width = 400, big.height = 400, big.depth = 1, big.bytesPerPixel = 2;
  ASSERT_EQ(picImport("big.tga", &big, 0, PIC_FILE_TGA), 1);
  EXPECT_EQ(picConvert(&big, 6), 0);
  EXPECT_EQ(big.format, PIC_FMT_RGB1555);
}

TEST_F(ConvertTest, PalettedPictureWithoutPaletteIsRefused) {
  picImage r = Make(2, 1, {1, 2}, nullptr);  // import gives no palette to format 2
  r.palette = nullptr;
  EXPECT_EQ(picConvert(&r, 6), 0);
}

}  // namespace
