// The inverse DCT versions against each other: the AVX2 transform must give
// the very bytes of the SSE2 (or plain) one, which the decoder's pixel
// digests hold fixed, and both must leave the coefficients cleared.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "picture/jpeg_idct.h"

namespace {

bool Avx2Runs() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return jpegInverseDctAvx2() && __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// Blocks as the decoder makes them (whole numbers times a quantiser scale),
// from a DC alone to all 64 coefficients, and values far past what any
// picture holds, which the transform must clamp the same way.
struct BlockKind {
  const char* name;
  int nonZero;     // coefficients set, at random places
  float range;     // largest magnitude before scaling
};

TEST(JpegIdct, Avx2GivesTheSameBytesAsTheDefaultTransform) {
  if (!Avx2Runs()) GTEST_SKIP() << "no AVX2 on this processor or in this build";
  const jpegInverseDctFunction avx2 = jpegInverseDctAvx2();
  const BlockKind kinds[] = {{"dc only", 1, 1024}, {"sparse", 3, 512}, {"typical", 12, 256},
                             {"dense", 64, 2047}, {"huge", 64, 4.0e6f}};
  std::mt19937 random(56);
  for (const BlockKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::uniform_int_distribution<int> place(0, 63);
    std::uniform_real_distribution<float> value(-kind.range, kind.range);
    std::uniform_real_distribution<float> scale(1.0f, 40.0f);
    for (int n = 0; n < 4000; ++n) {
      alignas(32) float a[64] = {}, b[64];
      for (int i = 0; i < kind.nonZero; ++i) {
        const int at = kind.nonZero == 64 ? i : i == 0 ? 0 : place(random);
        a[at] = float(int(value(random))) * scale(random);
      }
      std::memcpy(b, a, sizeof a);
      uint8_t expected[64], got[64];
      jpegInverseDct(a, expected);
      avx2(b, got);
      ASSERT_EQ(std::memcmp(expected, got, 64), 0) << "block " << n;
      for (int i = 0; i < 64; ++i) ASSERT_TRUE(a[i] == 0.0f && b[i] == 0.0f) << i;
    }
  }
}

}  // namespace
