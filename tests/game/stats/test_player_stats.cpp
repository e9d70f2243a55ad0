// Score limits and level rules of the end-of-game statistics.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/stats/player_stats.h"

namespace {

TEST(StatsScore, LimitsTable) {
  struct Case { int64_t stored; int32_t gain; int32_t expected; };
  const Case cases[] = {
      {499999990, 20, 0},           // past the ceiling: reset
      {499999990, 10, 500000000},   // exactly the ceiling is kept
      {100, -150, 0},               // below zero: reset
      {100, -100, 0},
      {100, 50, 150},
      {0, 0, 0},
      {3000000000LL, 0, 0},         // a stored value past 32 bits
      {INT64_MAX, 1, 0},            // any text the service holds: no overflow
      {INT64_MIN, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vivar_StatsNewScore(c.stored, c.gain), c.expected) << c.stored << "+" << c.gain;
}

TEST(StatsLevel, OneRuleForTheLevelHeld) {
  struct Case { int32_t level; int32_t score; int32_t expected; };
  const Case cases[] = {
      {0, 1500, 2},  {0, 1001, 2},   {0, 1000, 1},  {0, 2, 1},     {0, 1, 0},    {0, 0, 0},
      {1, 1000, 1},  {1, 1001, 2},   {1, 50000, 2},  // one step per game from level 1
      {2, 5000, 2},  {2, 10000, 2},  {2, 10001, 3},
      {3, 100000, 3}, {3, 100001, 4}, {3, 5000000, 4},
      {4, 1000000, 4}, {4, 1000001, 5},
      {5, 0, 5},     {5, 400000000, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vivar_StatsNextLevel(c.level, c.score), c.expected) << "level " << c.level << " score " << c.score;
}

}  // namespace
