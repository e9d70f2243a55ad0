// PVRTC decoding of hand-built blocks against hand-computed texels: colour
// widening, bilinear interpolation with wrap-around, modulation modes,
// punch-through alpha and the twiddled block order.
#include "picture/codecs.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

class PvrtcTest : public PictureTest {};

void Block(std::vector<uint8_t>* data, size_t index, uint32_t modulation, uint32_t colour) {
  if (data->size() < (index + 1) * 8) data->resize((index + 1) * 8, 0);
  for (int i = 0; i < 4; ++i) (*data)[index * 8 + i] = uint8_t(modulation >> (8 * i));
  for (int i = 0; i < 4; ++i) (*data)[index * 8 + 4 + i] = uint8_t(colour >> (8 * i));
}

struct Px {
  int r, g, b, a;
};

Px At(const std::vector<uint8_t>& out, int width, int x, int y) {
  const uint8_t* p = &out[(size_t(y) * width + x) * 4];
  return {p[2], p[1], p[0], p[3]};
}

#define EXPECT_PX(px, R, G, B, A)  \
  do {                             \
    const Px q = (px);             \
    EXPECT_EQ(q.r, R);             \
    EXPECT_EQ(q.g, G);             \
    EXPECT_EQ(q.b, B);             \
    EXPECT_EQ(q.a, A);             \
  } while (0)

std::vector<uint8_t> Decode(const std::vector<uint8_t>& data, bool twoBit, int w, int h) {
  std::vector<uint8_t> out(size_t(w) * h * 4, 0xEE);
  EXPECT_EQ(picDecompressPvrtc(data.data(), twoBit ? 1 : 0, w, h, out.data()), 1);
  return out;
}

TEST_F(PvrtcTest, UniformBlocksWidenAndModulate) {
  // Low colour opaque (31, 16, blue 4 bits 8 -> 17), high colour opaque (0, 31, 0).
  // Widened: low 31 -> 31 x 16 >> 1 = 248, + 248 >> 5 = 255; 16 -> 132; 17 -> 140.
  const uint32_t colour = 0x83E0FE10u;
  std::vector<uint8_t> data;
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 0x00000001u, colour);  // pixel (0, 0) code 1
  std::vector<uint8_t> out = Decode(data, false, 8, 8);
  EXPECT_PX(At(out, 8, 1, 0), 255, 132, 140, 255);
  EXPECT_PX(At(out, 8, 7, 7), 255, 132, 140, 255);
  // Code 1 = 3/8 of the way to the high colour: (255 x 8 - 255 x 3) >> 3 = 159, ...
  for (auto [x, y] : {std::pair<int, int>{0, 0}, {4, 0}, {0, 4}, {4, 4}}) EXPECT_PX(At(out, 8, x, y), 159, 178, 87, 255);
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 0xFFFFFFFFu, colour);  // code 3: the high colour
  out = Decode(data, false, 8, 8);
  EXPECT_PX(At(out, 8, 5, 3), 0, 255, 0, 255);
  // Translucent low colour: red 4 bits 15 -> 31, alpha 3 bits 7 -> 14 -> 14 x 16 + 14 = 238.
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 0, 0x83E07F00u);
  out = Decode(data, false, 8, 8);
  EXPECT_PX(At(out, 8, 3, 6), 255, 0, 0, 238);
}

TEST_F(PvrtcTest, ColoursAreInterpolatedWithWrapAround) {
  // 8 x 8, 4 bits: block 0 red, blocks 1 to 3 black, all at modulation 0.
  std::vector<uint8_t> data;
  Block(&data, 0, 0, 0x8000FC00u);
  for (int i = 1; i < 4; ++i) Block(&data, size_t(i), 0, 0x80008000u);
  const std::vector<uint8_t> out = Decode(data, false, 8, 8);
  EXPECT_PX(At(out, 8, 2, 2), 255, 0, 0, 255);  // block 0's centre
  // (0, 2): blocks 1 (wrapped, left) and 0, u = 2: 31 x 2 x 4 = 248 >> 1 = 124, + 3.
  EXPECT_PX(At(out, 8, 0, 2), 127, 0, 0, 255);
  // (0, 0): block 0 is the lower right of four, u = v = 2: 62 x 2 = 124 >> 1 = 62, + 1.
  EXPECT_PX(At(out, 8, 0, 0), 63, 0, 0, 255);
  // (4, 2): halfway between block 0 and block 1 to its right; (6, 2) is
  // block 1's centre; (4, 4) the middle of all four.
  EXPECT_PX(At(out, 8, 4, 2), 127, 0, 0, 255);
  EXPECT_PX(At(out, 8, 6, 2), 0, 0, 0, 255);
  EXPECT_PX(At(out, 8, 4, 4), 63, 0, 0, 255);
}

TEST_F(PvrtcTest, PunchThroughAlphaInFourBitMode) {
  // Flag 1: codes 0, 1, 2, 3 give 0, 4, 4 (transparent), 8. Pixel (1, 1) code 2.
  std::vector<uint8_t> data;
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 2u << 10, 0x83E0FC01u);
  const std::vector<uint8_t> out = Decode(data, false, 8, 8);
  EXPECT_PX(At(out, 8, 1, 1), 127, 127, 0, 0);
  EXPECT_PX(At(out, 8, 5, 5), 127, 127, 0, 0);
  EXPECT_PX(At(out, 8, 0, 1), 255, 0, 0, 255);
}

TEST_F(PvrtcTest, TwoBitModes) {
  // 16 x 8 in 2-bit mode: 2 x 2 blocks of 8 x 4. Flag 0: one bit per pixel,
  // 1 = code 3 (the high colour). Pixel (3, 1) is bit 11.
  std::vector<uint8_t> data;
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 1u << 11, 0xFFFF8000u);
  std::vector<uint8_t> out = Decode(data, true, 16, 8);
  EXPECT_PX(At(out, 16, 3, 1), 255, 255, 255, 255);
  EXPECT_PX(At(out, 16, 11, 5), 255, 255, 255, 255);
  EXPECT_PX(At(out, 16, 4, 1), 0, 0, 0, 255);
  // Flag 1: stored codes (x + y even) 3 in rows 0 and 2, 0 in rows 1 and 3;
  // the others average their four neighbours: (8 + 8 + 0 + 0 + 2) / 4 = 4.
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 0x00FF00FFu, 0xFFFF8001u);
  out = Decode(data, true, 16, 8);
  EXPECT_PX(At(out, 16, 0, 0), 255, 255, 255, 255);
  EXPECT_PX(At(out, 16, 1, 1), 0, 0, 0, 255);
  EXPECT_PX(At(out, 16, 1, 0), 127, 127, 127, 255);
  EXPECT_PX(At(out, 16, 2, 1), 127, 127, 127, 255);
  EXPECT_PX(At(out, 16, 9, 4), 127, 127, 127, 255);  // row 0 of the lower blocks
  // An 8 x 8 picture in 2-bit mode is still 2 x 2 blocks of 8 x 4: the
  // unseen block (1, 1) (red) reaches pixel (0, 0) through the wrap:
  // u = 4, v = 2: top = 31 x 8 - 31 x 4 = 124, value = 124 x 4 - 124 x 2 = 248,
  // >> 2 = 62, + 1.
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 0, 0xFFFF8000u);
  Block(&data, 3, 0, 0xFFFFFC00u);
  out = Decode(data, true, 8, 8);
  EXPECT_PX(At(out, 8, 0, 0), 63, 0, 0, 255);
  EXPECT_PX(At(out, 8, 0, 2), 0, 0, 0, 255);
}

TEST_F(PvrtcTest, TwiddledOrderAndSizes) {
  // 16 x 8, 4 bits: 4 x 2 blocks; index = x bit 0 | y bit 0 << 1 | x bit 1 << 2.
  // Only block (2, 0), index 4, has a red high colour; all pixels at code 3.
  std::vector<uint8_t> data;
  for (int i = 0; i < 8; ++i) Block(&data, size_t(i), 0xFFFFFFFFu, i == 4 ? 0xFC000000u | 0x80000000u : 0x80008000u);
  std::vector<uint8_t> out = Decode(data, false, 16, 8);
  EXPECT_PX(At(out, 16, 10, 2), 255, 0, 0, 255);
  EXPECT_PX(At(out, 16, 10, 6), 0, 0, 0, 255);
  EXPECT_PX(At(out, 16, 2, 2), 0, 0, 0, 255);
  // Block counts that are not powers of two are refused.
  std::vector<uint8_t> big(3 * 2 * 8, 0), sink(12 * 8 * 4);
  EXPECT_EQ(picDecompressPvrtc(big.data(), 0, 12, 8, sink.data()), 0);
}

TEST_F(PvrtcTest, PvrFilesConvertToThirtyTwoBits) {
  // A 4 x 4 picture in a version 2 file: 2 x 2 blocks of 4 bits.
  std::vector<uint8_t> f(52, 0);
  f[4] = 4, f[8] = 4, f[16] = 25;
  std::memcpy(&f[44], "PVR!", 4);
  std::vector<uint8_t> data;
  for (int i = 0; i < 4; ++i) Block(&data, size_t(i), 0, 0x83E0FE10u);
  f.insert(f.end(), data.begin(), data.end());
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("t.pvr", f, &r, 6), 1);
  EXPECT_EQ(r.format, PIC_FMT_ARGB32);
  EXPECT_EQ(r.bytesPerPixel, 4);
  EXPECT_EQ(r.pixels[0], 140);
  EXPECT_EQ(r.pixels[1], 132);
  EXPECT_EQ(r.pixels[2], 255);
  EXPECT_EQ(r.pixels[3], 255);
}

}  // namespace
