#include <gtest/gtest.h>

#include "core/util/ptr_array.h"

TEST(PtrArray, FindOrAddGrowsOnlyForNewValues) {
  core_cPtrArray array(2, 3);
  int a, b, c;
  EXPECT_EQ(array.FindOrAdd(&a), 0);
  EXPECT_EQ(array.FindOrAdd(&b), 1);
  EXPECT_EQ(array.FindOrAdd(&a), 0);  // present: no growth
  EXPECT_EQ(array.Capacity(), 2u);
  EXPECT_EQ(array.FindOrAdd(&c), 2);
  EXPECT_EQ(array.Capacity(), 5u);
  EXPECT_EQ(array.GetPtr(0), &a);
  EXPECT_EQ(array.GetPtr(2), &c);
  EXPECT_EQ(array.Count(), 3u);
}

TEST(PtrArray, GetOutOfRangeIsNullAndValuesKeepAllTheirBits) {
  core_cPtrArray array(0, 0);  // no room and no grow step: grows by one
  const uintptr_t wide = ~uintptr_t(0) - 5;  // above 32 bits on this host
  EXPECT_EQ(array.FindOrAdd(wide), 0);
  EXPECT_EQ(array.Get(0), wide);
  EXPECT_EQ(array.Get(1), 0u);
  EXPECT_EQ(array.Get(-1), 0u);
}
