#include <gtest/gtest.h>

#include <cstdlib>

#include "core/util/random.h"

TEST(Random, SequenceFollowsTheFormula) {
  vrRandSeed(1);
  EXPECT_EQ(vrRand(), 8403u);
  EXPECT_EQ(vrRand(), 8403u * 8403u);  // 70610409, below 2^31 - 1
  // Next: 70610409 * 8403 mod 2^32, then mod 0x7FFFFFFF, worked by hand:
  // 70610409 * 8403 = 593339266827 = 138 * 2^32 + 633779979, already below 0x7FFFFFFF
  EXPECT_EQ(vrRand(), 633779979u);
}

TEST(Random, SeedGivesRepeatableSequenceAndRanges) {
  vrRandSeed(12345);
  uint32_t a[5];
  for (uint32_t& v : a) v = vrRand();
  vrRandSeed(12345);
  for (uint32_t v : a) EXPECT_EQ(vrRand(), v);
  vrRandSeed(777);
  for (int i = 0; i < 1000; ++i) {
    int32_t r = vrRandRange(10, 78);
    EXPECT_GE(r, 10);
    EXPECT_LT(r, 88);
    double f = vrRandFloat();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
  }
  EXPECT_EQ(core_RandMod(0), 0);
}

TEST(Random, ModuloStepsWorkedByHand) {
  struct Case { uint32_t seed, next; };
  const Case cases[] = {
      // 255562 * 8403 = 2147487486, past 0x7FFFFFFF: 2147487486 - 2147483647
      {255562u, 3839u},
      // 600000 * 8403 = 5041800000, past 2^32: 5041800000 - 4294967296
      {600000u, 746832704u},
      // 1000000 * 8403 = 8403000000 - 4294967296 = 4108032704, then - 2147483647
      {1000000u, 1960549057u},
  };
  for (const Case& c : cases) {
    vrRandSeed(c.seed);
    EXPECT_EQ(vrRand(), c.next) << c.seed;
  }
}

TEST(Random, FloatAndRangeScaleTheNextValue) {
  vrRandSeed(8403);  // next: 70610409
  EXPECT_EQ(vrRandRange(10, 1000), 42);  // 10 + trunc(70610409 * 1000 / 2147483647 = 32.88)
  vrRandSeed(70610409);  // next: 633779979
  EXPECT_DOUBLE_EQ(vrRandFloat(), 633779979 / 2147483648.0);
  core_SeedRandom(1);
  EXPECT_EQ(vrRand(), 8403u);
  int a = std::rand();
  core_SeedRandom(1);
  EXPECT_EQ(std::rand(), a);  // the C runtime's generator is seeded too
}

TEST(Random, StepMatchesTheDivisionForEveryKindOfState) {
  // The folded modulo against the plain formula: states near the folds,
  // states past 0x7FFFFFFF (a seed may be any 32-bit value) and a long run.
  auto plain = [](uint32_t s) { return (s * 8403u) % 0x7FFFFFFFu; };
  for (uint32_t s : {0u, 1u, 255562u, 600000u, 0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu})
    EXPECT_EQ(vrRandStep(s), plain(s)) << s;
  // Products that land on 0x7FFFFFFF, 2^32 - 2 and 2^32 - 1 before the modulo.
  for (uint32_t y : {0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    uint32_t s = y * 0x1B1D375Bu;  // 8403 * 0x1B1D375B = 1 mod 2^32
    ASSERT_EQ(s * 8403u, y);
    EXPECT_EQ(vrRandStep(s), plain(s)) << s;
  }
  uint32_t a = 12345, b = 12345;
  for (int i = 0; i < 1000000; ++i) {
    a = vrRandStep(a);
    b = plain(b);
    ASSERT_EQ(a, b) << i;
  }
}
