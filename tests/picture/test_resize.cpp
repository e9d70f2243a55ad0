// Resizers by format, and the 32-bit blur.
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Runs picResize and picBlur on tiny pictures whose results can be worked out by hand. Make fills
// in a picImage by format number and passes it through picImport; the test then resizes or blurs
// it in place and reads the result from the same picImage. A table covers the resizers by format,
// and separate tests cover equal sizes, a larger picture, depth and refusals.
class ResizeTest : public PictureTest {
 protected:
  // px is a local copy that is gone on return, so callers rely on r.pixels pointing elsewhere
  // after the import. Formats 1 to 3 get a palette, whose contents don't matter here: it is static
  // and stays zero.
  picImage Make(uint32_t format, int bpp, int w, int h, std::vector<uint8_t> px, int depth = 1) {
    static uint8_t pal[768];
    picImage r = Blank();
    r.format = format, r.width = w, r.height = h, r.depth = depth, r.bytesPerPixel = bpp;
    r.pixels = px.data();
    r.palette = format <= 3 ? pal : nullptr;
    EXPECT_EQ(picImport("p.dds", &r, 0, PIC_FILE_DDS), 1);  // type 7 keeps the depth
    return r;
  }
  static std::vector<uint8_t> Bytes(const picImage& r, size_t n) { return {r.pixels, r.pixels + n}; }
};

TEST_F(ResizeTest, ResizerTable) {
  struct Case {
    const char* what;
    uint32_t format;
    int bpp, w, h;
    std::vector<uint8_t> in;
    int nw, nh;
    std::vector<uint8_t> out;
  } cases[] = {
      {"8-bit nearest", 2, 1, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, {1, 3}},
      {"8-bit nearest enlarging", 2, 1, 2, 1, {1, 2}, 4, 1, {1, 1, 2, 2}},
      {"4-bit nearest", 1, 1, 4, 1, {0x12, 0x34}, 2, 1, {0x13}},
      {"4-bit width rounded up to even", 1, 1, 2, 1, {0x12}, 3, 1, {0x11, 0x22}},
      {"24-bit box", 6, 3, 4, 1, {10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0}, 2, 1, {10, 0, 0, 20, 0, 0}},
      {"24-bit bilinear", 6, 3, 2, 1, {0, 0, 0, 100, 0, 0}, 4, 1,
       {0, 0, 0, 75, 0, 0, 100, 0, 0, 100, 0, 0}},
      // Output column x covers source columns trunc((x - 1) * sx) to trunc(x * sx).
      {"32-bit box weighs colours by alpha", 7, 4, 3, 1, {200, 200, 200, 255, 10, 10, 10, 0, 0, 0, 0, 0}, 2, 1,
       {200, 200, 200, 255, 200, 200, 200, 127}},
      {"32-bit box of a transparent region is magenta", 7, 4, 2, 1, {1, 2, 3, 0, 4, 5, 6, 0}, 1, 1,
       {0xFF, 0, 0xFF, 0}},
      {"5-6-5 box keeps its fields", 5, 2, 3, 1, {0xFF, 0xFF, 0x00, 0x00, 0, 0}, 2, 1, {0xFF, 0xFF, 0xEF, 0x7B}},
      {"1-5-5-5 box averages bit 15", 4, 2, 3, 1, {0x00, 0x80, 0x1F, 0x00, 0, 0}, 2, 1, {0x00, 0x80, 0x0F, 0x00}},
      {"1-5-5-5 bilinear", 4, 2, 2, 1, {0x00, 0x00, 0x1F, 0x00}, 4, 1,
       {0x00, 0x00, 0x17, 0x00, 0x1F, 0x00, 0x1F, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picImage r = Make(c.format, c.bpp, c.w, c.h, c.in);
    ASSERT_EQ(picResize(&r, c.nw, c.nh, 1), 1);
    // The 5-6-5 case averages white and black in column 1: 31 / 2 = 15, 63 / 2 = 31 and 15 again
    // give 0x7BEF, stored as EF 7B. In the alpha case the transparent pixel has no weight, so the
    // colour stays 200 while alpha becomes 255 / 2 = 127.
    EXPECT_EQ(Bytes(r, c.out.size()), c.out);
    EXPECT_EQ(r.height, c.nh);
    // Two 4-bit pixels share a byte, so an odd width goes up by one: 3 becomes 4.
    EXPECT_EQ(r.width, c.format == 1 ? (c.nw + 1) & ~1 : c.nw);
  }
}

TEST_F(ResizeTest, SameSizeCopiesIntoTheSecondBuffer) {
  picImage r = Make(6, 3, 2, 1, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(picResize(&r, 2, 1, 1), 1);
  EXPECT_EQ(std::memcmp(picSecondBuffer(), r.pixels, 6), 0);
}

TEST_F(ResizeTest, EnlargesTwentyFourBitsBilinearly) {
  std::vector<uint8_t> px(64 * 64 * 3);
  // Red is four times the column, 0 to 252, and the other two channels are a constant 77 that
  // interpolation must not disturb.
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i % 3 == 0 ? (i / 3) % 64 * 4 : 77);
  picImage r = Make(6, 3, 64, 64, px);
  ASSERT_EQ(picResize(&r, 128, 128, 1), 1);
  EXPECT_EQ(r.width, 128);
  // Red rises along each row and never leaves the source's range.
  for (int x = 1; x < 128; ++x) EXPECT_GE(r.pixels[x * 3], r.pixels[(x - 1) * 3]) << x;
  EXPECT_EQ(r.pixels[1], 77);
  EXPECT_LE(r.pixels[127 * 3], 252);
}

TEST_F(ResizeTest, SlicesArePickedByNearestDepth) {
  picImage r = Make(2, 1, 1, 1, {5, 9}, 2);
  ASSERT_EQ(picResize(&r, 1, 1, 1), 1);
  EXPECT_EQ(r.depth, 1);
  // The two slices hold 5 and 9. The first is taken as it is; a blend would give 7.
  EXPECT_EQ(r.pixels[0], 5);
}

TEST_F(ResizeTest, Refusals) {
  picImage r = Make(6, 3, 2, 1, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(picResize(nullptr, 1, 1, 1), 0);
  EXPECT_EQ(picResize(&r, 0, 1, 1), 0);
  EXPECT_EQ(picResize(&r, 1, -1, 1), 0);
  EXPECT_EQ(picResize(&r, 1, 1, 0), 0);
  EXPECT_EQ(picResize(&r, 4000, 4000, 1), 0) << "larger than the work buffer";
  // The refused calls must leave the picture's size as it was.
  EXPECT_EQ(r.width, 2);
  // Copies the struct alone; both share the same pixels, and just the format differs.
  picImage dxt = r;
  dxt.format = PIC_FMT_DXT1;
  EXPECT_EQ(picResize(&dxt, 1, 1, 1), 0);
}

TEST_F(ResizeTest, BlurAveragesAWindowAndKeepsAlpha) {
  picImage r = Make(7, 4, 3, 1, {0, 0, 0, 9, 0, 0, 30, 8, 0, 0, 60, 7});
  float radius = 0.4f;
  ASSERT_EQ(picBlur(&r, 0, &radius), 1);
  EXPECT_EQ(r.pixels[6], 30) << "a radius below 1 does nothing";
  // The exact result checked below starts from 0, 30, 60 in the third channel, so this call must
  // leave the pixels alone as well.
  ASSERT_EQ(picBlur(&r, 1, &radius), 1);
  // Just below 1: rounds up to 1 at 1/65536 steps.
  radius = 0.99999994f;
  ASSERT_EQ(picBlur(&r, 0, &radius), 1);
  // Three pixels per window, with the edge pixel repeated: (0 + 0 + 30) / 3 = 10, (0 + 30 + 60) /
  // 3 = 30 and (30 + 60 + 60) / 3 = 50. Alpha stays 9, 8, 7.
  EXPECT_EQ(Bytes(r, 12), (std::vector<uint8_t>{0, 0, 10, 9, 0, 0, 30, 8, 0, 0, 50, 7}));
  picImage rgb = Make(6, 3, 1, 1, {1, 2, 3});
  EXPECT_EQ(picBlur(&rgb, 0, &radius), 0);
}

}  // namespace
