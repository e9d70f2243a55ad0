/*
 * Checks the sine tables, small integer and float helpers, the tables built at start-up and the
 * fast copy routines, mostly against values that can be worked by hand. Angles are counted in 4096
 * steps to a full turn. The start-up tables must be initialised before they are read, and their
 * pointers are null again after release.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/memory/fast_copy.h"
#include "core/util/math_tables.h"
#include "core/util/maths.h"
#include "core/util/random.h"

TEST(SinTable, FollowsTheRuleAndRepeatsTheFirstQuarter) {
  const int16_t* t = core_SinTable();
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1024], 4096);
  EXPECT_EQ(t[2048], 0);
  EXPECT_EQ(t[3072], -4096);
  EXPECT_EQ(t[512], 2896);   // 4096 / sqrt(2) = 2896.3
  EXPECT_EQ(t[2560], -2896);  // truncated toward zero, not floored
  EXPECT_EQ(t[1], 6);        // 4096 * sin(2pi/4096) = 6.28
  // Cosine reads the sine a quarter turn, 1024 entries, further on. The repeated quarter lets it
  // do so without wrapping: angle 3072 reads entry 4096.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(t[4096 + i], t[i]) << i;
}

TEST(SinTable, SineAndCosineWrapAtAFullTurn) {
  EXPECT_FLOAT_EQ(core_Sin(1024), 1.0f);
  EXPECT_FLOAT_EQ(core_Cos(0), 1.0f);
  EXPECT_FLOAT_EQ(core_Sin(4096), core_Sin(0));
  EXPECT_FLOAT_EQ(core_Cos(4096 + 2048), -1.0f);
  EXPECT_FLOAT_EQ(core_Sin(-1024), -1.0f);  // masked with 0xFFF
  EXPECT_FLOAT_EQ(core_Cos(3072), 0.0f);    // reads the repeated quarter
}

TEST(Maths, PowersOfTwoAndSmallHelpers) {
  const struct { uint32_t n, pow2, log2; } cases[] = {
      {0, 1, 0}, {1, 1, 0}, {2, 2, 1}, {5, 8, 3}, {8, 8, 3}, {9, 16, 4}, {1000, 1024, 10}, {0x80000000u, 0x80000000u, 31},
  };
  for (auto c : cases) {
    EXPECT_EQ(core_NextPow2(c.n), c.pow2) << c.n;
    EXPECT_EQ(core_Log2Ceil(c.n), c.log2) << c.n;
  }
  // Only the logarithm is checked here, since the next power, 2^32, does not fit 32 bits.
  EXPECT_EQ(core_Log2Ceil(0x80000001u), 32u);
  EXPECT_EQ(core_Abs(-5), 5);
  // The positive value does not fit an int, so a caller can still get a negative result.
  EXPECT_EQ(core_Abs(INT_MIN), INT_MIN);
  EXPECT_FLOAT_EQ(core_FAbs(-2.5f), 2.5f);
  EXPECT_EQ(core_Min(-3, 2), -3);
  EXPECT_EQ(core_Max(-3, 2), 2);
  EXPECT_FLOAT_EQ(core_FMin(1.5f, -1.5f), -1.5f);
  EXPECT_FLOAT_EQ(core_FMax(1.5f, -1.5f), 1.5f);
  // Fixed point has 12 fraction bits: 1.5 * 4096 = 6144.
  EXPECT_EQ(vrFloatToFixed(1.5f), 6144);
  EXPECT_EQ(vrFloatToFixed(-0.25f), -1024);
  EXPECT_EQ(vrFloatToFixed(1048576.0f), int64_t(1) << 32);  // past 32 bits
}

TEST(MathTables, BuiltAtStartUpAndSeedTheGenerators) {
  ASSERT_EQ(vrMathInitTables(), 1);
  const vrMathTables* t = vrMathGetTables();
  ASSERT_NE(t->sinTable, nullptr);
  EXPECT_EQ(t->currentMatrix, t->matrixBlock);
  // In a 4x4 matrix the entries 0, 5, 10 and 15 are the diagonal, so this is the identity.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t->currentMatrix[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  EXPECT_FLOAT_EQ(t->sinTable[1024], 1.0f);
  EXPECT_NEAR(t->sinTable[512], std::sqrt(0.5f), 1e-6);
  EXPECT_FLOAT_EQ(t->asinTable[2048], static_cast<float>(std::asin(0.5)));
  EXPECT_FLOAT_EQ(t->sqrtMantissa[0], 1.0f);
  // Entries are 2048 bit patterns apart. 2048 * 2048 = 2^22 is half the 23-bit mantissa, which
  // makes the number 1.5.
  EXPECT_FLOAT_EQ(t->sqrtMantissa[2048], std::sqrt(1.5f));  // bit pattern of 1.0 + 2048 * 2048
  EXPECT_FLOAT_EQ(t->rsqrtMantissa[2048], 1.0f / std::sqrt(1.5f));
  // The index is the exponent as a float stores it, with 127 added.
  EXPECT_FLOAT_EQ(t->sqrtExponent[127 + 4], 4.0f);  // 2^4 -> 4
  EXPECT_FLOAT_EQ(t->rsqrtExponent[127 - 2], 2.0f);  // 2^-2 -> 1/0.5
  EXPECT_EQ(vrRandGetSeed(), 1475689901u);
  int first = std::rand();
  // Reseeding and getting the same first value shows that the start-up left the C generator
  // freshly seeded with this number. Another rand call in between would break the comparison.
  std::srand(1846574);
  EXPECT_EQ(std::rand(), first);
  vrMathReleaseTables();
  EXPECT_EQ(vrMathGetTables()->sinTable, nullptr);
}

TEST(MathTables, DumpWritesThirtyTwoFloatsALine) {
  float values[33];
  for (int i = 0; i < 33; ++i) values[i] = i * 0.5f;
  std::string name = std::string(VIVAR_BINARY_DIR) + "/dump_floats_test.txt";
  ASSERT_EQ(vrDumpFloats(name.c_str(), values, 33), 1);
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  EXPECT_EQ(s.rfind("0.000000, 0.500000, ", 0), 0u);
  EXPECT_NE(s.find("15.500000, \n16.000000, "), std::string::npos);
  // Only the 33rd value follows the line break, and the last line ends without one.
  EXPECT_EQ(s.size() - s.find('\n'), std::string("\n16.000000, ").size());
  std::remove(name.c_str());
  EXPECT_EQ(vrDumpFloats("/nonexistent-folder/x.txt", values, 1), 0);
}

TEST(FastCopy, RoundsAndTails) {
  unsigned char src[5000], dst[5000];
  // Since 31 is odd, the bytes repeat only after 256 steps, so data copied from a slightly wrong
  // place is noticed.
  for (int i = 0; i < 5000; ++i) src[i] = static_cast<unsigned char>(i * 31 + 7);
  for (size_t n : {size_t(0), size_t(64), size_t(100), size_t(2048), size_t(4999)}) {
    for (auto copy : {vrFastCopy, vrFastCopyPrefetch, vrFastCopyStaged}) {
      std::memset(dst, 0xEE, sizeof dst);
      copy(dst, src, n);
      EXPECT_EQ(std::memcmp(dst, src, n), 0) << n;
      if (n < sizeof dst) {
        EXPECT_EQ(dst[n], 0xEE) << n;  // nothing past the end
      }
    }
  }
  uint64_t words[5] = {};
  // The count is in 8-byte words, so the fifth word must stay zero.
  vrFastFill(words, 0x0123456789ABCDEFull, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(words[i], 0x0123456789ABCDEFull);
  EXPECT_EQ(words[4], 0u);
}
