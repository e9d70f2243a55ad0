/*
 * Advances the strip one frame at a time: a float speed goes through vivar_MotionStep, moves the
 * integer stripStart, and the result is clamped to limits worked out from the card spacing.
 * VivarUpdateHandStrip takes those limits from the cards held, VivarBiddingStripStep from all 18
 * slots. State lives in the caller's VivarHandStrip, so stripBase must already suit the
 * orientation passed in.
 */
#include "game/strip/hand_strip.h"

#include <cstring>

namespace {
int32_t Width(int orientation) { return orientation ? VivarStripWidthLandscape : VivarStripWidthPortrait; }
}  // namespace

void vivar_MotionStep(MotionRecord* m) {
  float v = m->speed + m->acceleration;
  if (v > 0.0f) {
    // Friction may stop the motion but not reverse it: 0.3 less 0.4 becomes 0, not -0.1.
    v -= m->friction;
    if (v < 0.0f)
      v = 0.0f;
    else if (v > m->maximum)
      v = m->maximum;
  } else if (v < 0.0f) {
    v += m->friction;
    if (v > 0.0f)
      v = 0.0f;
    else if (v < -m->maximum)
      v = -m->maximum;
  }
  m->speed = v;
}

int32_t VivarStripBase(int orientation) { return orientation ? -150 : 150; }

int VivarStripCardCount(const uint8_t hand[18]) {
  int n = 0;
  for (int i = 0; i < 18; ++i) n += hand[i] != 0;
  return n;
}

void VivarUpdateHandStrip(VivarHandStrip& s, const uint8_t hand[18], int orientation) {
  int n = VivarStripCardCount(hand);
  if (s.relayoutRequested) {
    s.relayoutRequested = 0;
    if (n > 0) {
      s.stripStart = s.stripBase;
      // Integer division: 18 cards in portrait give (3072 - 150) / 18 = 162. Few cards give a wide
      // result, which the limits below cut to 286.
      s.stripSpacing = (Width(orientation) - s.stripStart) / n;
    }
  }
  vivar_MotionStep(&s.motion);
  s.stripStart = static_cast<int32_t>(static_cast<float>(s.stripStart) + s.motion.speed);
  int32_t low = 2 * s.stripBase + 570 - s.stripSpacing - n * s.stripSpacing;
  if (s.stripStart < low) s.stripStart = low;
  // Must follow the lower bound: one card at spacing 154 and base 150 gives low = 562, right of
  // the base, and this line brings the strip back to 150.
  if (s.stripStart > s.stripBase) s.stripStart = s.stripBase;
  if (s.stripSpacing > VivarStripSpacingMax) s.stripSpacing = VivarStripSpacingMax;
  if (s.stripSpacing < VivarStripSpacingMin) s.stripSpacing = VivarStripSpacingMin;
}

void VivarBiddingStripStep(VivarHandStrip& s, bool localTurn) {
  if (localTurn) s.motion.speed = s.motion.maximum;
  vivar_MotionStep(&s.motion);
  vivar_MotionStep(&s.spacingMotion);
  s.stripStart = static_cast<int32_t>(static_cast<float>(s.stripStart) + s.motion.speed);
  // The same lower bound as in VivarUpdateHandStrip with n = 18: base 150 and spacing 154 give
  // -2056.
  int32_t low = -(18 * s.stripSpacing - (2 * s.stripBase + 570 - s.stripSpacing));
  if (s.stripStart < low) s.stripStart = low;
  if (s.stripStart > s.stripBase) s.stripStart = s.stripBase;
}

void VivarStripPutBack(VivarHandStrip& s) {
  s.stripStart = s.stripBase;
  s.motion.speed = 0.0f;
}

int32_t VivarRestingSpacing(int n, int32_t stripBase, int orientation) {
  return n > 0 ? (Width(orientation) - stripBase) / n : VivarStripSpacingMin;
}

bool VivarStripNeedsReorg(const VivarHandStrip& s, const uint8_t hand[18], int orientation) {
  int n = VivarStripCardCount(hand);
  return (n > 0 && s.stripStart != s.stripBase) ||
         s.stripSpacing != VivarRestingSpacing(n, s.stripBase, orientation);
}

int vivar_CompareIntDesc(const void* a, const void* b) {
  int32_t x, y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  // Comparing instead of subtracting keeps the sign right for values too far apart for an int32_t
  // difference.
  return x < y ? 1 : -1;
}

int vivar_CompareIntAsc(const void* a, const void* b) {
  int32_t x, y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  return x > y ? 1 : -1;
}
