// ETC1: decoding of etc1tool's blocks exactly as etc1tool decodes them, the
// compressor's error beside etc1tool's, solid blocks, qualities, and the
// KTX save path.
#include <cmath>

#include "picture/etc1.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

class Etc1Test : public PictureTest {};

// A PKM file's blocks placed in the library as an ETC1 picture.
picImage FromPkm(const std::vector<uint8_t>& f) {
  picImage r;
  std::memset(&r, 0, sizeof r);
  EXPECT_EQ(std::memcmp(f.data(), "PKM 10", 6), 0);
  r.width = (f[12] << 8) | f[13];
  r.height = (f[14] << 8) | f[15];
  r.dataSize = uint32_t(f.size() - 16);
  std::memcpy(picWorkBuffer(), &f[16], r.dataSize);
  r.format = PIC_FMT_ETC1, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = picWorkBuffer();
  return r;
}

double Rms(const picImage& r, const Expected& e) {
  double sum = 0;
  const size_t n = size_t(e.width) * e.height;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) sum += std::pow(double(r.pixels[i * 4 + 2 - c]) - e.rgba[i * 4 + c], 2);
  return std::sqrt(sum / double(n * 3));
}

// The expected pixels as a format-7 picture in the library.
picImage Argb(const Expected& e, uint32_t quality) {
  std::vector<uint8_t> px(e.rgba.size());
  for (size_t i = 0; i < e.rgba.size(); i += 4)
    px[i] = e.rgba[i + 2], px[i + 1] = e.rgba[i + 1], px[i + 2] = e.rgba[i], px[i + 3] = 255;
  picImage r;
  std::memset(&r, 0, sizeof r);
  r.format = PIC_FMT_ARGB32, r.width = e.width, r.height = e.height, r.depth = 1, r.bytesPerPixel = 4;
  r.quality = quality;
  r.pixels = px.data();
  EXPECT_EQ(picImport("a.ktx", &r, 0, PIC_FILE_KTX), 1);
  return r;
}

TEST_F(Etc1Test, DecodesEtc1toolBlocksExactly) {
  for (const char* file : {"etc1_32x32.pkm", "etc1_noise_64x64.pkm"}) {
    SCOPED_TRACE(file);
    const std::vector<uint8_t> f = Fixture(file);
    picImage r = FromPkm(f);
    // Both split directions and both colour modes occur in these blocks.
    int flips = 0, differential = 0;
    for (uint32_t b = 0; b < r.dataSize; b += 8) flips += f[16 + b + 3] & 1, differential += (f[16 + b + 3] >> 1) & 1;
    EXPECT_GT(flips, 0);
    EXPECT_GT(differential, 0);
    ASSERT_EQ(picConvert(&r, 6), 1);
    EXPECT_EQ(r.format, PIC_FMT_ARGB32);
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(file) + ".ppm"))), 0) << "alpha 255 too";
  }
  // The noise file also holds individual-mode blocks.
  const std::vector<uint8_t> f = Fixture("etc1_noise_64x64.pkm");
  int individual = 0;
  for (size_t b = 16; b < f.size(); b += 8) individual += !((f[b + 3] >> 1) & 1);
  EXPECT_GT(individual, 0);
}

TEST_F(Etc1Test, CompressesAboutAsWellAsEtc1tool) {
  for (auto [source, theirs] : {std::pair<const char*, const char*>{"rgb_32x32.ppm", "etc1_32x32.pkm"},
                                {"noise_64x64.ppm", "etc1_noise_64x64.pkm"}}) {
    SCOPED_TRACE(source);
    const Expected e = ReadPnm(FixturePath(source));
    picImage ref = FromPkm(Fixture(theirs));
    ASSERT_EQ(picConvert(&ref, 6), 1);
    const double tool = Rms(ref, e);
    double last = 1e9;
    for (uint32_t quality : {0u, 1u, 2u}) {
      picImage r = Argb(e, quality);
      ASSERT_EQ(picConvert(&r, 8), 1);
      EXPECT_EQ(r.format, PIC_FMT_ETC1);
      EXPECT_EQ(r.fileType, PIC_FILE_KTX);
      EXPECT_EQ(r.bytesPerPixel, 1);
      EXPECT_EQ(r.palette, nullptr);
      EXPECT_EQ(r.dataSize, uint32_t(e.width * e.height / 2));
      ASSERT_EQ(picConvert(&r, 6), 1);
      const double ours = Rms(r, e);
      EXPECT_LE(ours, last + 1e-9) << "quality " << quality << " no worse than the one below";
      last = ours;
      if (quality == 2) {
        EXPECT_LT(ours, tool * 1.15) << "ours " << ours << ", etc1tool " << tool;
      }
    }
  }
}

TEST_F(Etc1Test, SolidBlocksDecodeExactlyWhenTheyCan) {
  picEtc1Init();
  const auto expand5 = [](int v) { return (v << 3) | (v >> 2); };
  const int mods[] = {-8, 5, 29, -42, 18, -80, 33, 183};
  int n = 0;
  for (int a = 3; a < 32; a += 7)
    for (int b = 1; b < 32; b += 9)
      for (int m : mods) {
        const int rgb[3] = {expand5(a) + m, expand5(b) + m, expand5((a + b) % 32) + m};
        if (std::min({rgb[0], rgb[1], rgb[2]}) < 0 || std::max({rgb[0], rgb[1], rgb[2]}) > 255) continue;
        uint8_t px[64], out[8], back[64];
        for (int i = 0; i < 16; ++i)
          px[i * 4] = uint8_t(rgb[0]), px[i * 4 + 1] = uint8_t(rgb[1]), px[i * 4 + 2] = uint8_t(rgb[2]), px[i * 4 + 3] = 7;
        picEtc1PackParams low{PIC_ETC1_LOW};
        EXPECT_EQ(picEtc1CompressBlock(out, px, &low), 0u);
        EXPECT_EQ(picEtc1DecompressBlock(out, back, 0), 1);
        for (int i = 0; i < 16; ++i) {
          ASSERT_EQ(std::memcmp(back + i * 4, px + i * 4, 3), 0) << rgb[0] << " " << rgb[1] << " " << rgb[2];
          ASSERT_EQ(back[i * 4 + 3], 255) << "alpha set";
        }
        ++n;
      }
  EXPECT_GT(n, 50);
  // keep-alpha leaves the output's alpha alone.
  uint8_t block[8] = {0x80, 0x80, 0x80, 0x02, 0, 0, 0, 0}, back[64];
  std::memset(back, 9, sizeof back);
  picEtc1DecompressBlock(block, back, 1);
  EXPECT_EQ(back[3], 9);
  EXPECT_EQ(back[0], expand5(16) + 2);
}

TEST_F(Etc1Test, HandDecodedBlocks) {
  // Individual mode, flip on: top half base (1, 2, 3) x 17, bottom (15, 14, 13) x 17;
  // tables 7 (top) and 0 (bottom). Selectors: pixel (x, y) bit x * 4 + y;
  // top-left stored 3 (large negative), bottom-right stored 1 (large positive).
  const uint8_t block[8] = {0x1F, 0x2E, 0x3D, uint8_t((7 << 5) | (0 << 2) | 1), 0x00, 0x01, 0x80, 0x01};
  uint8_t px[64];
  EXPECT_EQ(picEtc1DecompressBlock(block, px, 0), 1);
  EXPECT_EQ(px[0], 0) << "17 - 183 clamped";
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 0);
  const uint8_t* br = px + 15 * 4;
  EXPECT_EQ(br[0], 255) << "255 + 8 clamped";
  EXPECT_EQ(br[1], 14 * 17 + 8);
  EXPECT_EQ(br[2], 13 * 17 + 8);
  const uint8_t* tr = px + 3 * 4;  // (3, 0): stored 0, small positive of table 7
  EXPECT_EQ(tr[0], 17 + 47);
  // Differential mode with a delta of -4 and one that leaves 0..31 (reported).
  const uint8_t diff[8] = {uint8_t((10 << 3) | 4), uint8_t((0 << 3) | 4), uint8_t((31 << 3) | 3), 0x02, 0, 0, 0, 0};
  EXPECT_EQ(picEtc1DecompressBlock(diff, px, 0), 0);
  EXPECT_EQ(px[0], (10 << 3 | 10 >> 2) + 2);
  EXPECT_EQ(px[15 * 4], (6 << 3 | 6 >> 2) + 2) << "right half: 10 - 4";
}

TEST_F(Etc1Test, SizesAndKtxSave) {
  picImage r = Blank();
  std::vector<uint8_t> px(100 * 64 * 4, 0x40);
  r.format = PIC_FMT_ARGB32, r.width = 100, r.height = 64, r.depth = 1, r.bytesPerPixel = 4;
  r.pixels = px.data();
  ASSERT_EQ(picImport("a.ktx", &r, 0, PIC_FILE_KTX), 1);
  EXPECT_EQ(picConvert(&r, 8), 0) << "width not a power of two";
  // A 24-bit picture saved as KTX is compressed on the way and reads back.
  const Expected e = ReadPnm(FixturePath("rgb_32x32.ppm"));
  r = Argb(e, 1);
  ASSERT_EQ(picConvert(&r, 5), 1);
  const std::string path = TempPath("e.ktx");
  ASSERT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 1);
  picImage back = Blank();
  ASSERT_EQ(picLoad(path.c_str(), &back, 6, 0), 1);
  EXPECT_EQ(back.width, 32);
  EXPECT_LT(Rms(back, e), 6.0);
  // A DXT1 picture re-compressed to ETC1.
  ASSERT_EQ(picConvert(&back, 7), 1);
  ASSERT_EQ(picConvert(&back, 8), 1);
  EXPECT_EQ(back.format, PIC_FMT_ETC1);
  ASSERT_EQ(picConvert(&back, 6), 1);
  EXPECT_LT(Rms(back, e), 12.0);
  // Pictures smaller than a block: 2 x 2 takes one block.
  r = Blank();
  std::vector<uint8_t> tiny = {10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255};
  r.format = PIC_FMT_ARGB32, r.width = 2, r.height = 2, r.depth = 1, r.bytesPerPixel = 4;
  r.pixels = tiny.data();
  ASSERT_EQ(picImport("t.ktx", &r, 8, 0), 1);
  EXPECT_EQ(r.dataSize, 8u);
  ASSERT_EQ(picConvert(&r, 6), 1);
  EXPECT_LE(std::abs(int(r.pixels[0]) - 10), 2);
  EXPECT_LE(std::abs(int(r.pixels[2]) - 30), 2);
}

}  // namespace
