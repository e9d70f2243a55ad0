// The decoder's exact output over the JPEG corpus, held fixed: any change to
// the entropy decoding, the inverse DCT or the colour conversion that moves a
// single pixel, or that accepts or refuses a damaged file differently, shows
// here. The digests were taken from the decoder before its fast paths; each
// picture is decoded with the code chosen for this processor and with the
// portable code, which must agree.
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>

#include "picture/jpeg_decoder.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

uint64_t Fnv1a(uint64_t h, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
const uint64_t kFnvStart = 0xcbf29ce484222325ull;

// One decode: its result and, when it succeeded, a digest of the 24-bit and
// the 32-bit pixels. The rows are sized exactly, so a write past the picture
// is caught by the sanitizers.
struct Outcome {
  int result = -1;
  uint64_t digest = 0;
};

Outcome Decode(const std::vector<uint8_t>& file, uint32_t flags) {
  Outcome o;
  jpegState* s = jpegCreateState();
  jpegSetFlags(s, flags);
  if (jpegDecodeHeader(s, file.data(), uint32_t(file.size())) == 0) {
    int32_t w = 0, h = 0;
    jpegGetSize(s, &w, &h);
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<uint8_t> rgb(pixels * 3), argb(pixels * 4), alone(pixels * 3);
    o.result = jpegDecodeImageTo(s, rgb.data(), argb.data());
    if (o.result == 0) {
      o.digest = Fnv1a(Fnv1a(kFnvStart, rgb.data(), rgb.size()), argb.data(), argb.size());
      // The 24-bit picture alone is the same picture.
      jpegState* again = jpegCreateState();
      jpegSetFlags(again, flags);
      EXPECT_EQ(jpegDecodeHeader(again, file.data(), uint32_t(file.size())), 0);
      EXPECT_EQ(jpegDecodeImage(again, 0, alone.data()), 0);
      EXPECT_TRUE(alone == rgb);
      jpegFreeState(again);
    }
  }
  jpegFreeState(s);
  return o;
}

// Damaged copies of a file: cut at, and one byte changed at, 24 places spread
// over it (headers, tables and the scan alike). The digest covers each copy's
// result and, where it still decodes, its pixels.
uint64_t DamagedDigest(const std::vector<uint8_t>& file, uint32_t flags) {
  uint64_t h = kFnvStart;
  const int kPlaces = 24;
  for (int i = 1; i <= kPlaces; ++i) {
    const size_t at = file.size() * size_t(i) / (kPlaces + 1);
    for (int kind = 0; kind < 2; ++kind) {
      std::vector<uint8_t> copy = file;
      if (kind == 0) copy.resize(at);
      else copy[at] ^= 0x5A;
      const Outcome o = Decode(copy, flags);
      const uint8_t code = uint8_t(o.result + 1);
      h = Fnv1a(h, &code, 1);
      h = Fnv1a(h, reinterpret_cast<const uint8_t*>(&o.digest), sizeof o.digest);
    }
  }
  return h;
}

// Damaged copies are tried on files up to this size (the large benchmark
// picture would take minutes under the sanitizers); larger ones hold 0.
const size_t kDamagedUpTo = 32 * 1024;

struct Case {
  const char* path;  // from the source tree's root
  int result;
  uint64_t digest;
  uint64_t damaged;
};

const Case kCorpus[] = {
    {"tests/picture/fixtures/bench1024.jpg", 0, 0x5f5ba2fda0751225ull, 0x0000000000000000ull},
    {"tests/picture/fixtures/bench4000x3000.jpg", 0, 0x6b7aa05191080241ull, 0x0000000000000000ull},
    {"tests/picture/fixtures/grey_64x48.jpg", -1, 0x0000000000000000ull, 0xe120542310fbb4e5ull},
    {"tests/picture/fixtures/progressive_64x48.jpg", -1, 0x0000000000000000ull, 0xe120542310fbb4e5ull},
    {"tests/picture/fixtures/q75_420_32x32.jpg", 0, 0x2e144581dcca4fe1ull, 0x833b8a9746dd3069ull},
    {"tests/picture/fixtures/q75_420_35x21.jpg", 0, 0x52a1a0b270055024ull, 0xe7eedda8cbf97b74ull},
    {"tests/picture/fixtures/q75_422_64x48.jpg", 0, 0x834a377eb47be5cdull, 0x340c8064ff2abdaeull},
    {"tests/picture/fixtures/q75_440_64x48.jpg", 0, 0x10f8469bdcfbef89ull, 0x78e54c23b9550bb5ull},
    {"tests/picture/fixtures/q75_444_35x21.jpg", 0, 0xc24515a4aaa42f56ull, 0xacdb584e10338cf5ull},
    {"tests/picture/fixtures/q75_opt_64x48.jpg", 0, 0x613420bc5802bd3dull, 0xd2fd569471800b8aull},
    {"tests/picture/fixtures/q80_420_restart_64x48.jpg", 0, 0x58d1563e1b9f090full, 0x42e44ed25e8ecce0ull},
    {"tests/picture/fixtures/q90_444_64x48.jpg", 0, 0x26f378fe737ef9d7ull, 0x51833e7b8169a903ull},
    {"tests/picture/fixtures/corpus/arithmetic_420_q85_75x45.jpg", -1, 0x0000000000000000ull, 0xe120542310fbb4e5ull},
    {"tests/picture/fixtures/corpus/blocks_444_q100_64x48.jpg", 0, 0x82c5e5bdc9f37d25ull, 0x6985b57d7f720956ull},
    {"tests/picture/fixtures/corpus/cmyk_plasma_q85_32x32.jpg", -1, 0x0000000000000000ull, 0xe120542310fbb4e5ull},
    {"tests/picture/fixtures/corpus/grey_plasma_q85_64x48.jpg", -1, 0x0000000000000000ull, 0xe120542310fbb4e5ull},
    {"tests/picture/fixtures/corpus/noise_420_q100_97x65.jpg", 0, 0x5fa8e41de31d394cull, 0x89ea18eb69636406ull},
    {"tests/picture/fixtures/corpus/noise_422_q50_97x65.jpg", 0, 0x34f300b43720eef0ull, 0xf45ec762636cc22bull},
    {"tests/picture/fixtures/corpus/noise_444_q100_96x64.jpg", 0, 0xa846c85a2d29cd9bull, 0x0fc30d0aeac4f036ull},
    {"tests/picture/fixtures/corpus/plasma_420_q60_1x1.jpg", 0, 0xf1b31bd8e8f9daa2ull, 0x23431149a04629b6ull},
    {"tests/picture/fixtures/corpus/plasma_420_q75_17x300.jpg", 0, 0x5c4fb85477c08389ull, 0x6aa7948dc0085a14ull},
    {"tests/picture/fixtures/corpus/plasma_420_q85_256x192.jpg", 0, 0x373bcc7877fbbb2bull, 0x733fa2d0de02a1adull},
    {"tests/picture/fixtures/corpus/plasma_422_q75_301x9.jpg", 0, 0xf274fcab4775225eull, 0x48a24e24c3e154b9ull},
    {"tests/picture/fixtures/corpus/plasma_422_q90_200x120.jpg", 0, 0xc78872eb2982e0f9ull, 0x56942bdbb1448abfull},
    {"tests/picture/fixtures/corpus/plasma_440_q90_120x200.jpg", 0, 0x3cb14faadfb00893ull, 0x71e4d3bf0bf7146eull},
    {"tests/picture/fixtures/corpus/plasma_444_q95_123x77.jpg", 0, 0xf286111089d3fffeull, 0xb64f94a4da5bdd6eull},
    {"tests/picture/fixtures/corpus/progressive_plasma_q85_64x48.jpg", -1, 0x0000000000000000ull, 0xe120542310fbb4e5ull},
    {"tests/picture/fixtures/corpus/restart1row_420_q85_256x192.jpg", 0, 0x0bb7b6c3ce55dc5bull, 0xae8591e44f856661ull},
    {"tests/picture/fixtures/corpus/restart3_444_q100_97x65.jpg", 0, 0x91be84a4e7f15df6ull, 0x0ee0f3a1dd383d9aull},
    {"tests/picture/fixtures/corpus/restart5_422_q90_75x45.jpg", 0, 0xf34d4e3a19baf2e6ull, 0xa75268dee32557ceull},
    {"tests/picture/fixtures/corpus/restart7_440_q80_75x45.jpg", 0, 0xbd16ef30af1791f0ull, 0xb505672200b6b952ull},
    {"fuzz/corpus/fuzz_jpeg/blocks_444_q100_64x48.jpg", 0, 0x82c5e5bdc9f37d25ull, 0x6985b57d7f720956ull},
    {"fuzz/corpus/fuzz_jpeg/noise_444_q100_96x64.jpg", 0, 0xa846c85a2d29cd9bull, 0x0fc30d0aeac4f036ull},
    {"fuzz/corpus/fuzz_jpeg/plasma_422_q75_301x9.jpg", 0, 0xf274fcab4775225eull, 0x48a24e24c3e154b9ull},
    {"fuzz/corpus/fuzz_jpeg/plasma_440_q90_120x200.jpg", 0, 0x3cb14faadfb00893ull, 0x71e4d3bf0bf7146eull},
    {"fuzz/corpus/fuzz_jpeg/restart5_422_q90_75x45.jpg", 0, 0xf34d4e3a19baf2e6ull, 0xa75268dee32557ceull},
    {"fuzz/corpus/fuzz_jpeg/q75_420_32x32.jpg", 0, 0x2e144581dcca4fe1ull, 0x833b8a9746dd3069ull},
    {"fuzz/corpus/fuzz_jpeg/q75_444_35x21.jpg", 0, 0xc24515a4aaa42f56ull, 0xacdb584e10338cf5ull},
    {"fuzz/corpus/fuzz_jpeg/q80_420_restart_64x48.jpg", 0, 0x58d1563e1b9f090full, 0x42e44ed25e8ecce0ull},
};

TEST(JpegDigests, EveryCorpusPictureDecodesToTheSamePixels) {
  for (const uint32_t flags : {0u, JPEG_FLAG_PORTABLE_CODE}) {
    for (const Case& c : kCorpus) {
      SCOPED_TRACE(c.path);
      SCOPED_TRACE(flags ? "portable code" : "code chosen for this processor");
      const std::vector<uint8_t> file = ReadBytes(std::string(VIVAR_SOURCE_DIR) + "/" + c.path);
      ASSERT_FALSE(file.empty());
      const Outcome o = Decode(file, flags);
      const uint64_t damaged = file.size() <= kDamagedUpTo ? DamagedDigest(file, flags) : 0;
      // On a difference the line to hold instead, for a change meant to alter pixels.
      char line[256];
      std::snprintf(line, sizeof line, "{\"%s\", %d, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull},", c.path,
                    o.result, o.digest, damaged);
      EXPECT_EQ(o.result, c.result) << line;
      EXPECT_EQ(o.digest, c.digest) << line;
      EXPECT_EQ(damaged, c.damaged) << line;
    }
  }
}

// A damaged stream can move the running DC value by up to 2047 a block, past
// any 32-bit value long before a picture's 2^26 blocks a component end. This
// file is 4096 x 16400, 4:2:0, with one-code Huffman tables: every luma block
// is "DC difference -2047, end of block" in 13 zero bits and every chroma
// block a difference of 0, and the scan is empty: the end-of-image marker
// right after it feeds zeros, which are data. After 1,049,600 luma blocks the
// sum is below any 32-bit value; the picture stays black to its last pixel.
TEST(JpegDigests, RunningDcValuePastThirtyTwoBitsStaysExact) {
  const std::vector<uint8_t> file =
      ReadBytes(std::string(VIVAR_SOURCE_DIR) + "/fuzz/corpus/fuzz_jpeg/dc_past_int32_4096x16400.jpg");
  ASSERT_FALSE(file.empty());
  jpegState* s = jpegCreateState();
  ASSERT_EQ(jpegDecodeHeader(s, file.data(), uint32_t(file.size())), 0) << jpegErrorText(s);
  int32_t w = 0, h = 0;
  jpegGetSize(s, &w, &h);
  ASSERT_EQ(w, 4096);
  ASSERT_EQ(h, 16400);
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3, 0xAA);
  EXPECT_EQ(jpegDecodeImage(s, 0, rgb.data()), 0) << jpegErrorText(s);
  const int64_t lumaBlocks = int64_t(w / 8) * (h / 8);
  EXPECT_LT(-2047 * lumaBlocks, int64_t(INT32_MIN));
  EXPECT_EQ(int64_t(s->components[0].previousDc), -2047 * lumaBlocks);
  EXPECT_EQ(int64_t(s->components[1].previousDc), 0);
  const std::vector<uint8_t> black(size_t(w) * 3, 0);
  int firstLitRow = -1;
  for (int row = 0; row < h && firstLitRow < 0; ++row)
    if (std::memcmp(rgb.data() + size_t(row) * black.size(), black.data(), black.size())) firstLitRow = row;
  EXPECT_EQ(firstLitRow, -1);
  jpegFreeState(s);
}

}  // namespace
