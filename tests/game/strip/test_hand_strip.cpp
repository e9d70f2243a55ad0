// The hand strip's motion, bounds and spacing, and the score comparators.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/strip/hand_strip.h"

namespace {

uint8_t kFull[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

TEST(HandStrip, PushDecaysToRestIn120FramesByWholeUnits) {
  VivarHandStrip s;
  s.stripBase = 150;
  s.stripStart = -1000;
  s.stripSpacing = 154;
  s.motion.speed = 48.0f;
  int frames = 0;
  for (int i = 0; i < 200 && (i == 0 || s.motion.speed != 0.0f); ++i) {
    VivarUpdateHandStrip(s, kFull, 0);
    if (i == 0) {
      EXPECT_FLOAT_EQ(s.motion.speed, 47.6f);
    }
    if (i == 1) {
      EXPECT_FLOAT_EQ(s.motion.speed, 47.2f);
    }
    if (s.motion.speed != 0.0f) ++frames;
  }
  // 48 / 0.4: the 120th step brings it to rest (float steps may land within one).
  EXPECT_GE(frames, 118);
  EXPECT_LE(frames, 120);
  EXPECT_EQ(s.motion.speed, 0.0f);
  // Whole units, cut toward zero: -1000 + 47.6 gives -952, + 47.2 gives -904.
  VivarHandStrip t;
  t.stripStart = -1000;
  t.motion.speed = 48.0f;
  VivarUpdateHandStrip(t, kFull, 0);
  EXPECT_EQ(t.stripStart, -952);
  VivarUpdateHandStrip(t, kFull, 0);
  EXPECT_EQ(t.stripStart, -904);
}

TEST(HandStrip, MotionStepBothSignsAndClamp) {
  MotionRecord m = {48.0f, -48.0f, 0.0f, 0.4f};
  vivar_MotionStep(&m);
  EXPECT_FLOAT_EQ(m.speed, -47.6f);
  m = {48.0f, 0.2f, 0.0f, 0.4f};
  vivar_MotionStep(&m);
  EXPECT_EQ(m.speed, 0.0f);  // never overshoots to the other sign
  m = {48.0f, 60.0f, 0.0f, 0.4f};
  vivar_MotionStep(&m);
  EXPECT_FLOAT_EQ(m.speed, 48.0f);
  m = {48.0f, 0.0f, 0.0f, 0.4f};
  vivar_MotionStep(&m);
  EXPECT_EQ(m.speed, 0.0f);
}

TEST(HandStrip, BothBounds) {
  VivarHandStrip s;  // portrait: base 150, spacing 154, 18 cards
  s.motion.speed = 48.0f;
  VivarUpdateHandStrip(s, kFull, 0);
  EXPECT_EQ(s.stripStart, 150);  // past its right end: held at the base
  s.motion.speed = -48.0f;
  s.stripStart = -2400;
  VivarUpdateHandStrip(s, kFull, 0);
  int32_t low = 2 * 150 + 570 - 154 - 18 * 154;
  EXPECT_EQ(s.stripStart, low);
  // With no card the bounds cross: the upper one wins.
  uint8_t none[18] = {};
  VivarHandStrip e;
  e.stripSpacing = 286;
  e.stripStart = 150;
  e.motion.speed = -48.0f;
  VivarUpdateHandStrip(e, none, 0);
  EXPECT_EQ(e.stripStart, 150);  // L = 584 lies above the base
}

TEST(HandStrip, RelayoutAndSpacingLimits) {
  uint8_t twelve[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  VivarHandStrip s;
  s.stripStart = -300;
  s.relayoutRequested = 1;
  VivarUpdateHandStrip(s, twelve, 0);
  EXPECT_EQ(s.relayoutRequested, 0);
  EXPECT_EQ(s.stripStart, 150);
  EXPECT_EQ(s.stripSpacing, (3072 - 150) / 12);  // 243
  VivarUpdateHandStrip(s, kFull, 0);
  // With no card a relayout is cleared without a division.
  uint8_t none[18] = {};
  VivarHandStrip e;
  e.stripSpacing = 200;
  e.relayoutRequested = 1;
  VivarUpdateHandStrip(e, none, 0);
  EXPECT_EQ(e.relayoutRequested, 0);
  EXPECT_EQ(e.stripSpacing, 200);
  // Landscape: the starting 300 comes down to 286; a short hand's spacing
  // goes up to at most 286, a long one down to at least 154.
  VivarHandStrip l;
  l.stripBase = l.stripStart = -150;
  l.stripSpacing = 300;
  VivarUpdateHandStrip(l, kFull, 1);
  EXPECT_EQ(l.stripSpacing, 286);
  l.relayoutRequested = 1;
  uint8_t two[18] = {1, 2};
  VivarUpdateHandStrip(l, two, 1);
  EXPECT_EQ(l.stripSpacing, 286);
  VivarHandStrip p;
  p.stripSpacing = 100;
  VivarUpdateHandStrip(p, kFull, 0);
  EXPECT_EQ(p.stripSpacing, 154);
}

TEST(HandStrip, ReorgOfferedAwayFromRest) {
  uint8_t twelve[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  VivarHandStrip s;
  s.stripSpacing = VivarRestingSpacing(12, 150, 0);
  EXPECT_FALSE(VivarStripNeedsReorg(s, twelve, 0));
  s.stripStart = 100;
  EXPECT_TRUE(VivarStripNeedsReorg(s, twelve, 0));
  s.stripStart = 150;
  s.stripSpacing = 154;
  EXPECT_TRUE(VivarStripNeedsReorg(s, twelve, 0));
  uint8_t none[18] = {};
  EXPECT_EQ(VivarRestingSpacing(0, 150, 0), 154);
  EXPECT_FALSE(VivarStripNeedsReorg(s, none, 0));
  EXPECT_EQ(VivarRestingSpacing(12, -150, 1), (5100 + 150) / 12);
}

TEST(HandStrip, ComparatorsNeverEqual) {
  int32_t scores[4] = {-58, 174, -58, -58};
  std::qsort(scores, 4, sizeof scores[0], vivar_CompareIntDesc);
  EXPECT_EQ(scores[0], 174);
  EXPECT_EQ(scores[3], -58);
  int32_t a = 5, b = 5;
  EXPECT_EQ(vivar_CompareIntDesc(&a, &b), -1);
  EXPECT_EQ(vivar_CompareIntAsc(&a, &b), -1);
  int32_t lo = 1, hi = 2;
  EXPECT_EQ(vivar_CompareIntDesc(&lo, &hi), 1);
  EXPECT_EQ(vivar_CompareIntAsc(&hi, &lo), 1);
}

}  // namespace
