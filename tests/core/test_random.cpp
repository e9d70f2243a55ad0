/*
 * Checks the generator against values worked by hand: each step multiplies the state by 8403, so
 * seeding fixes everything that follows.
 */
#include <gtest/gtest.h>

#include "core/random.h"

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
    // The second argument is a span, not an upper bound: results run from 10 to 87.
    int32_t r = vrRandRange(10, 78);
    EXPECT_GE(r, 10);
    EXPECT_LT(r, 88);
    double f = vrRandFloat();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
  }
  EXPECT_EQ(core_RandMod(0), 0);
}
