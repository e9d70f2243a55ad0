// DXT1 texel decoding against libsquish and hand-computed texels; the DXT1,
// DXT3 and DXT5 compressor's block layout, edges, transparency and error.
#include <cmath>

#include "picture/codecs.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

class DxtTest : public PictureTest {};

picImage Dxt1(const uint8_t* blocks, size_t bytes, int w, int h) {
  std::memcpy(picWorkBuffer(), blocks, bytes);
  picImage r;
  std::memset(&r, 0, sizeof r);
  r.format = PIC_FMT_DXT1, r.width = w, r.height = h, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = picWorkBuffer();
  return r;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

TEST_F(DxtTest, HandComputedTexels) {
  // c0 = pure red (31, 0, 0) > c1 = pure blue (0, 0, 31); indices 0 1 2 3 in row 0.
  const uint8_t four[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
  picImage r = Dxt1(four, 8, 4, 4);
  EXPECT_EQ(picFetchDxt1Texel(0, 0, &r), 0xFFF80000u);
  EXPECT_EQ(picFetchDxt1Texel(1, 0, &r), 0xFF0000F8u);
  EXPECT_EQ(picFetchDxt1Texel(2, 0, &r), 0xFFA00050u) << "20 x 8 red, 10 x 8 blue";
  EXPECT_EQ(picFetchDxt1Texel(3, 0, &r), 0xFF5000A0u) << "10 x 8 red, 20 x 8 blue";
  EXPECT_EQ(picFetchDxt1Texel(0, 1, &r), 0xFFF80000u);
  // c0 <= c1: index 2 adds the halved channels, index 3 is transparent black.
  // c0 = (31, 63, 1), c1 = (31, 63, 3): index 2 = (15 + 15, 31 + 31, 0 + 1).
  const uint8_t three[8] = {0xE1, 0xFF, 0xE3, 0xFF, 0x00, 0x00, 0x00, 0xB0};
  r = Dxt1(three, 8, 4, 4);
  EXPECT_EQ(picFetchDxt1Texel(0, 0, &r), 0xFFF8FC08u);
  EXPECT_EQ(picFetchDxt1Texel(2, 3, &r), 0x00000000u);
  EXPECT_EQ(picFetchDxt1Texel(3, 3, &r), 0xFFF0F808u);
  // The second block of a row of two; any other format gives 0.
  uint8_t two[16] = {};
  std::memcpy(two + 8, four, 8);
  r = Dxt1(two, 16, 8, 4);
  EXPECT_EQ(picFetchDxt1Texel(5, 0, &r), 0xFF0000F8u);
  r.format = PIC_FMT_DXT5;
  EXPECT_EQ(picFetchDxt1Texel(5, 0, &r), 0u);
}

TEST_F(DxtTest, DecodesLibsquishBlocksLikeLibsquish) {
  const std::vector<uint8_t> blocks = Fixture("squish_dxt1_32x32.bin");
  ASSERT_EQ(blocks.size(), 512u);
  picImage r = Dxt1(blocks.data(), blocks.size(), 32, 32);
  ASSERT_EQ(picConvert(&r, 6), 1);
  const Expected e = ReadPnm(FixturePath("squish_dxt1_32x32.pam"));
  // This decoder widens 5- and 6-bit channels by a shift (squish repeats the
  // top bits) and interpolates before widening: each channel stays within
  // one step of the 5-bit grid plus the widening (7 + 8) of squish's value.
  // Alpha (three-colour blocks' index 3) is exact.
  int worst = 0, alphaMismatch = 0, transparent = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    const uint8_t* p = r.pixels + i * 4;
    const uint8_t* q = &e.rgba[size_t(i) * 4];
    if (p[3] != q[3]) ++alphaMismatch;
    if (q[3] == 0) {
      ++transparent;
      continue;
    }
    worst = std::max({worst, std::abs(p[2] - q[0]), std::abs(p[1] - q[1]), std::abs(p[0] - q[2])});
  }
  EXPECT_EQ(alphaMismatch, 0);
  EXPECT_GT(transparent, 20);
  EXPECT_LE(worst, 15);
}

// Squared error per channel between a format-7 picture and R, G, B bytes.
double Rms(const picImage& r, const std::vector<uint8_t>& rgb) {
  double sum = 0;
  for (size_t i = 0; i < rgb.size() / 3; ++i)
    for (int c = 0; c < 3; ++c) {
      const double d = double(r.pixels[i * 4 + 2 - c]) - rgb[i * 3 + c];
      sum += d * d;
    }
  return std::sqrt(sum / double(rgb.size()));
}

TEST_F(DxtTest, CompressedPictureIsAsCloseAsLibsquishs) {
  const Expected src = ReadPnm(FixturePath("rgb_32x32.ppm"));
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < src.rgba.size(); i += 4) rgb.insert(rgb.end(), &src.rgba[i], &src.rgba[i + 3]);
  // Ours, from R, G, B pixels through picConvert (the DDS save path).
  picImage r = Blank();
  r.format = PIC_FMT_RGB24, r.width = 32, r.height = 32, r.depth = 1, r.bytesPerPixel = 3;
  r.pixels = rgb.data();
  ASSERT_EQ(picImport("a.dds", &r, 7, PIC_FILE_DDS), 1);
  EXPECT_EQ(r.format, PIC_FMT_DXT1);
  ASSERT_EQ(picConvert(&r, 6), 1);
  const double ours = Rms(r, rgb);
  // libsquish's blocks of the same picture (with some pixels transparent),
  // through the same decoder, over the pixels it kept opaque.
  const std::vector<uint8_t> blocks = Fixture("squish_dxt1_32x32.bin");
  picImage s = Dxt1(blocks.data(), blocks.size(), 32, 32);
  ASSERT_EQ(picConvert(&s, 6), 1);
  double sum = 0;
  int n = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    if (s.pixels[i * 4 + 3] == 0) continue;
    for (int c = 0; c < 3; ++c) sum += std::pow(double(s.pixels[i * 4 + 2 - c]) - rgb[size_t(i) * 3 + c], 2), ++n;
  }
  const double squish = std::sqrt(sum / n);
  EXPECT_LT(ours, 8.0);
  EXPECT_LT(ours, squish * 1.6) << "ours " << ours << ", libsquish " << squish;
}

TEST_F(DxtTest, EdgesSolidBlocksAndTransparency) {
  // 6 x 6: 2 x 2 blocks; the right and bottom blocks use their 2 existing
  // columns or rows, and the missing pixels keep index 0.
  std::vector<uint8_t> px(6 * 6 * 4);
  for (int i = 0; i < 36; ++i) {
    const bool dark = (i % 6) >= 4 || (i / 6) >= 4;
    px[size_t(i) * 4] = dark ? 10 : 240, px[size_t(i) * 4 + 1] = dark ? 20 : 200;
    px[size_t(i) * 4 + 2] = dark ? 30 : 100, px[size_t(i) * 4 + 3] = 255;
  }
  uint8_t out[40];
  std::memset(out, 0x77, sizeof out);
  picCompressDxt(4, 6, 6, px.data(), 1, out);
  EXPECT_EQ(out[32], 0x77) << "four blocks only";
  for (int b = 1; b < 4; ++b) {
    SCOPED_TRACE(b);
    const uint32_t bits = Le32(out + b * 8 + 4);
    const int cols = (b & 1) ? 2 : 4, rows = (b & 2) ? 2 : 4;
    for (int i = 0; i < 16; ++i)
      if (i % 4 >= cols || i / 4 >= rows) {
        EXPECT_EQ((bits >> (2 * i)) & 3, 0u) << i;
      }
    // One colour (dark) in the existing pixels: they all decode to it closely.
    picImage r = Dxt1(out + b * 8, 8, 4, 4);
    const uint32_t t = picFetchDxt1Texel(0, 0, &r);
    EXPECT_LE(std::abs(int((t >> 16) & 255) - 10), 8);
    EXPECT_LE(std::abs(int((t >> 8) & 255) - 20), 4);
    EXPECT_LE(std::abs(int(t & 255) - 30), 8);
  }
  // A solid block: endpoints spread apart, four-colour order (first larger).
  std::vector<uint8_t> solid(16 * 3, 0);
  for (int i = 0; i < 16; ++i) solid[size_t(i) * 3] = 96, solid[size_t(i) * 3 + 1] = 100, solid[size_t(i) * 3 + 2] = 104;
  picCompressDxt(3, 4, 4, solid.data(), 1, out);
  EXPECT_GT(Le16(out), Le16(out + 2));
  picImage r = Dxt1(out, 8, 4, 4);
  const uint32_t t = picFetchDxt1Texel(2, 2, &r);
  EXPECT_EQ(t >> 24, 0xFFu);
  EXPECT_LE(std::abs(int((t >> 16) & 255) - 96), 8);
  EXPECT_LE(std::abs(int((t >> 8) & 255) - 100), 4);
  EXPECT_LE(std::abs(int(t & 255) - 104), 8);
  // One pixel of alpha 0 in DXT1: three-colour block, that pixel at index 3.
  std::vector<uint8_t> rgba(16 * 4, 200);
  rgba[5 * 4 + 3] = 0;
  picCompressDxt(4, 4, 4, rgba.data(), 1, out);
  EXPECT_LE(Le16(out), Le16(out + 2));
  EXPECT_EQ((Le32(out + 4) >> 10) & 3, 3u);
  for (int i = 0; i < 16; ++i)
    if (i != 5) {
      EXPECT_NE((Le32(out + 4) >> (2 * i)) & 3, 3u) << i;
    }
  r = Dxt1(out, 8, 4, 4);
  EXPECT_EQ(picFetchDxt1Texel(1, 1, &r) >> 24, 0u);
  EXPECT_EQ(picFetchDxt1Texel(0, 1, &r) >> 24, 0xFFu);
  // Modes other than 1 to 3 write nothing.
  std::memset(out, 0x55, sizeof out);
  picCompressDxt(4, 4, 4, rgba.data(), 4, out);
  picCompressDxt(4, 4, 4, rgba.data(), 0, out);
  EXPECT_EQ(out[0], 0x55);
}

TEST_F(DxtTest, Dxt3AndDxt5AlphaBlocks) {
  std::vector<uint8_t> rgba(16 * 4);
  for (int i = 0; i < 16; ++i) {
    rgba[size_t(i) * 4] = uint8_t(i * 16), rgba[size_t(i) * 4 + 1] = 50, rgba[size_t(i) * 4 + 2] = 90;
    rgba[size_t(i) * 4 + 3] = uint8_t(i * 17);
  }
  uint8_t out[16];
  picCompressDxt(4, 4, 4, rgba.data(), 2, out);
  for (int i = 0; i < 16; i += 2)
    EXPECT_EQ(out[i / 2], uint8_t((rgba[size_t(i) * 4 + 3] >> 4) | (rgba[size_t(i + 1) * 4 + 3] & 0xF0))) << i;
  EXPECT_GT(Le16(out + 8), Le16(out + 10)) << "colour block always four-colour";
  picCompressDxt(4, 4, 4, rgba.data(), 3, out);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  uint64_t bits = 0;
  for (int b = 0; b < 6; ++b) bits |= uint64_t(out[2 + b]) << (8 * b);
  for (int i = 0; i < 16; ++i) {
    const int idx = int((bits >> (3 * i)) & 7);
    const int value = idx == 0 ? 255 : idx == 1 ? 0 : ((8 - idx) * 255) / 7;
    EXPECT_LE(std::abs(value - i * 17), 19) << i;
  }
  EXPECT_EQ((bits >> 0) & 7, 1u) << "alpha 0 is the second endpoint";
  EXPECT_EQ((bits >> 45) & 7, 0u) << "alpha 255 is the first endpoint";
  EXPECT_GT(Le16(out + 8), Le16(out + 10));
}

TEST_F(DxtTest, ConvertsThirtyTwoBitPicturesAndBack) {
  std::vector<uint8_t> argb(16 * 8 * 4);
  for (int i = 0; i < 16 * 8; ++i) {
    argb[size_t(i) * 4] = uint8_t(i * 2), argb[size_t(i) * 4 + 1] = uint8_t(255 - i),
    argb[size_t(i) * 4 + 2] = uint8_t(i), argb[size_t(i) * 4 + 3] = 255;
  }
  picImage r = Blank();
  r.format = PIC_FMT_ARGB32, r.width = 16, r.height = 8, r.depth = 1, r.bytesPerPixel = 4;
  r.pixels = argb.data();
  ASSERT_EQ(picImport("a.dds", &r, 7, PIC_FILE_DDS), 1);
  EXPECT_EQ(r.format, PIC_FMT_DXT1);
  ASSERT_EQ(picConvert(&r, 6), 1);
  int worst = 0;
  for (size_t i = 0; i < argb.size(); ++i) worst = std::max(worst, std::abs(int(r.pixels[i]) - argb[i]));
  EXPECT_LE(worst, 24);
}

TEST_F(DxtTest, SavesAsDdsAndXbxThroughTheCompressor) {
  const Expected src = ReadPnm(FixturePath("rgb_32x32.ppm"));
  for (uint32_t type : {PIC_FILE_DDS, PIC_FILE_XBX}) {
    SCOPED_TRACE(type);
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < src.rgba.size(); i += 4) rgb.insert(rgb.end(), &src.rgba[i], &src.rgba[i + 3]);
    picImage r = Blank();
    r.format = PIC_FMT_RGB24, r.width = 32, r.height = 32, r.depth = 1, r.bytesPerPixel = 3;
    r.pixels = rgb.data();
    ASSERT_EQ(picImport("a.tga", &r, 0, PIC_FILE_TGA), 1);
    const std::string path = TempPath(type == PIC_FILE_DDS ? "s.dds" : "s.xbx");
    ASSERT_EQ(picSave(path.c_str(), &r, 0, type, 0), 1);
    EXPECT_EQ(r.format, PIC_FMT_DXT1);
    picImage back = Blank();
    ASSERT_EQ(picLoad(path.c_str(), &back, 6, 0), 1);
    EXPECT_EQ(back.width, 32);
    EXPECT_EQ(back.height, 32);
    EXPECT_LE(MaxDifference(back, src), 40);
  }
}

}  // namespace
