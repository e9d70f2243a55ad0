// Smoothed frame figures under the run's rounding toward zero.
#include <gtest/gtest.h>

#include <cfenv>
#include <vector>

#include "core/framework/frame_figures.h"

namespace {
class FrameFigures : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::fegetround();
    vrSetFloatControl();
  }
  void TearDown() override { std::fesetround(saved_); }
  int saved_ = FE_TONEAREST;
};

TEST_F(FrameFigures, ConstantOneFrameCostClimbsByTwoAndSettlesAt67) {
  vrFrameFigureWords w = {0, 0, 0, 0, 0};
  std::vector<uint32_t> first, second;
  for (int i = 0; i < 400; ++i) {
    vrSmoothFrameFigures(&w, 1.0f, 1.0f);
    first.push_back(w.cost);
    second.push_back(w.cost2);
  }
  EXPECT_EQ(first[0], 2u);
  EXPECT_EQ(first[1], 4u);
  EXPECT_EQ(first[2], 6u);
  EXPECT_EQ(first.back(), 67u);
  EXPECT_EQ(first[first.size() - 2], 67u);
  // The second figure follows the first's new value, not its own: 2 more
  // while the first climbs.
  EXPECT_EQ(second[0], 4u);
  EXPECT_EQ(second[1], 6u);
  EXPECT_EQ(second[2], 8u);
  // With equal costs the second figure is one step ahead of the first.
  for (size_t i = 0; i + 1 < first.size(); ++i) {
    ASSERT_LE(first[i], first[i + 1]) << i;
    EXPECT_EQ(second[i], first[i + 1]) << i;
  }
}

TEST_F(FrameFigures, RoundingModeDecidesTheFirstStep) {
  // Round to nearest makes the first step 3, which is why the run keeps
  // rounding toward zero.
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(vrSmoothFrameCost(0, 1.0f), 3u);
  vrSetFloatControl();
  EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
  EXPECT_EQ(vrSmoothFrameCost(0, 1.0f), 2u);
}

TEST_F(FrameFigures, FallsSlowlyAndNeverWraps) {
  EXPECT_EQ(vrSmoothFrameCost(100, 0.0f), 97u);
  EXPECT_EQ(vrSmoothFrameCost(0, 0.0f), 0u);
  EXPECT_EQ(vrSmoothFrameCost(0, -5.0f), 0u);  // a clock set back gives no huge cost
  EXPECT_GT(vrSmoothFrameCost(0xFFFFFF00u, 1e30f), 0xF0000000u);
}
}  // namespace
