// Colour reduction: exact palettes for few colours, the magenta key at
// entry 0, one box for one colour, and the conversions that reduce.
#include <cmath>
#include <set>

#include "picture/codecs.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Checks the reduction of true-colour pictures to 16 or 256 palette entries. Apart from the last
// test, each one builds R, G, B bytes with known colours, has Rgb import them, reduces the picture
// with picConvert or picQuantise, and compares the resulting indices or colours with the source.
// The palette is one buffer held by the library, so a test has to read it before another reduction
// rewrites it.
class ColourReduceTest : public PictureTest {
 protected:
  // A 24-bit picture imported into the library.
  picImage Rgb(int w, int h, const std::vector<uint8_t>& rgb) {
    // The picture needs writable pixels, and this copy dies on return, so callers depend on
    // picImport pointing r.pixels at library storage.
    std::vector<uint8_t> copy = rgb;
    picImage r = Blank();
    r.format = PIC_FMT_RGB24, r.width = w, r.height = h, r.depth = 1, r.bytesPerPixel = 3;
    r.pixels = copy.data();
    EXPECT_EQ(picImport("q.tga", &r, 0, PIC_FILE_TGA), 1);
    return r;
  }
};

// Four-bit rows start on a whole byte and keep even x in the high half. At width 13, i = 16 is x
// 3, y 1, so its index is the low half of byte 7 + 1 = 8.
int IndexAt(const picImage& r, int i) {
  if (r.format == PIC_FMT_PAL8) return r.pixels[i];
  const int x = i % r.width, y = i / r.width;
  const uint8_t b = r.pixels[y * ((r.width + 1) / 2) + x / 2];
  return (x & 1) ? (b & 15) : (b >> 4);
}

TEST_F(ColourReduceTest, TenColoursToSixteenAreExact) {
  const uint8_t colours[10][3] = {{0, 0, 0},     {255, 255, 255}, {200, 16, 40},  {16, 200, 40}, {40, 16, 200},
                                  {128, 128, 0}, {0, 128, 128},   {90, 90, 90},   {250, 0, 10},  {33, 66, 99}};
  // The odd width leaves half a byte spare in each 4-bit row, so a wrong row stride would show
  // from the second row on.
  const int w = 13, h = 7;
  std::vector<uint8_t> rgb;
  // All ten colours turn up within the first 17 pixels.
  for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), colours[(i * 7 + i / 5) % 10], colours[(i * 7 + i / 5) % 10] + 3);
  picImage r = Rgb(w, h, rgb);
  ASSERT_EQ(picConvert(&r, 1), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL4);
  EXPECT_EQ(r.bytesPerPixel, 1);
  EXPECT_EQ(r.palette, picPalette());
  std::set<int> used;
  for (int i = 0; i < w * h; ++i) {
    const int k = IndexAt(r, i);
    used.insert(k);
    ASSERT_EQ(std::memcmp(picPalette() + k * 3, &rgb[size_t(i) * 3], 3), 0) << "pixel " << i;
  }
  EXPECT_EQ(used.size(), 10u);
  // The set is sorted, so ten distinct indices with a highest of 9 must be 0 to 9 without a gap.
  EXPECT_EQ(*used.rbegin(), 9) << "ten palette entries";
}

TEST_F(ColourReduceTest, MagentaKeepsEntryZero) {
  const int w = 40, h = 30;
  std::vector<uint8_t> rgb;
  for (int i = 0; i < w * h; ++i) {
    const bool key = (i % 11) == 3;
    // No ordinary pixel is magenta by accident: red reaches 255 only where i % 256 is 85, blue
    // only where it is 255.
    const uint8_t px[3] = {uint8_t(key ? 255 : (i * 3) % 256), uint8_t(key ? 0 : (i * 7) % 200), uint8_t(key ? 255 : i % 256)};
    rgb.insert(rgb.end(), px, px + 3);
  }
  picImage r = Rgb(w, h, rgb);
  ASSERT_EQ(picConvert(&r, 2), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL8);
  const uint8_t magenta[3] = {255, 0, 255};
  EXPECT_EQ(std::memcmp(picPalette(), magenta, 3), 0);
  // This holds both ways: key pixels get index 0, and no other colour may share it.
  for (int i = 0; i < w * h; ++i) EXPECT_EQ(r.pixels[i] == 0, (i % 11) == 3) << i;
  // Through 32 bits to 16 colours, the same.
  r = Rgb(w, h, rgb);
  ASSERT_EQ(picConvert(&r, 6), 1);
  ASSERT_EQ(picConvert(&r, 1), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL4);
  EXPECT_EQ(std::memcmp(picPalette(), magenta, 3), 0);
  for (int i = 0; i < w * h; ++i) EXPECT_EQ(IndexAt(r, i) == 0, (i % 11) == 3) << i;
}

TEST_F(ColourReduceTest, OneColourMakesOneBox) {
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {77, 88, 99});
  picImage r = Rgb(8, 8, rgb);
  // Stale bytes in the palette make the zeros expected in entry 1 proof that the reduction cleared
  // it.
  std::memset(picPalette(), 0x33, 768);
  ASSERT_EQ(picQuantise(&r, 256), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL8);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(r.pixels[i], 0);
  const uint8_t want[6] = {77, 88, 99, 0, 0, 0};
  EXPECT_EQ(std::memcmp(picPalette(), want, 6), 0) << "one entry, the rest cleared";
}

TEST_F(ColourReduceTest, SmoothPictureReducesWithSmallError) {
  // No channel wraps at this size (252, 235 and 220 at most), and all 3072 pixels differ in
  // colour, so both targets have to merge colours.
  const int w = 64, h = 48;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(x * 4), uint8_t(y * 5), uint8_t((x + y) * 2)});
  struct Case {
    // The picture is first converted to via, then reduced to target: 1 gives 16 colours, 2 gives
    // 256. The limit bounds the root mean square error per channel, measured against the original
    // 24-bit bytes, so what 5-6-5 drops counts too.
    uint32_t via, target;
    double limit;
  } cases[] = {{5, 2, 4.5}, {5, 1, 18.0}, {4, 2, 6.0}, {6, 1, 18.0}};
  for (const Case& c : cases) {
    const uint32_t target = c.target;
    const double limit = c.limit;
    SCOPED_TRACE(c.via * 10 + target);
    picImage r = Rgb(w, h, rgb);
    ASSERT_EQ(picConvert(&r, c.via), 1);  // 24-bit, 5-6-5 or 32-bit source
    ASSERT_EQ(picConvert(&r, target), 1);
    EXPECT_EQ(r.format, target == 1 ? PIC_FMT_PAL4 : PIC_FMT_PAL8);
    double sum = 0;
    for (int i = 0; i < w * h; ++i)
      for (int c = 0; c < 3; ++c) sum += std::pow(double(picPalette()[IndexAt(r, i) * 3 + c]) - rgb[size_t(i) * 3 + c], 2);
    EXPECT_LT(std::sqrt(sum / (w * h * 3)), limit);
  }
}

TEST_F(ColourReduceTest, FewColoursStayAndOtherFormatsAreRefused) {
  std::vector<uint8_t> packed = {0x12, 0x34}, pal(768, 5);
  picImage r = Blank();
  r.format = PIC_FMT_PAL4, r.width = 4, r.height = 1, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = packed.data(), r.palette = pal.data();
  ASSERT_EQ(picImport("q.tga", &r, 0, 0), 1);
  // A 4-bit picture cannot hold more than 16 colours, so the call succeeds without touching the
  // pixels.
  EXPECT_EQ(picQuantise(&r, 16), 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL4);
  EXPECT_EQ(r.pixels[0], 0x12) << "left as it was";
  r.format = PIC_FMT_GREY8;
  EXPECT_EQ(picQuantise(&r, 256), 0);
  r.format = PIC_FMT_DXT1;
  EXPECT_EQ(picQuantise(&r, 256), 0);
}

}  // namespace
