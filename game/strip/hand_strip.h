// The local player's hand strip: a row of up to 18 cards that slides with a
// per-frame motion (a push gives a speed at once, friction brings it back to
// rest linearly, bounds clamp the position), and whose spacing is
// recomputed on request within fixed limits. Also the integer comparators
// the update orders scores with. No allocation, a few float operations a
// frame.
#pragma once
#include <cstdint>

// One axis of motion, in virtual units per frame.
struct MotionRecord {
  float maximum;
  float speed;         // signed
  float acceleration;  // added every frame
  float friction;      // taken off the speed's magnitude every frame
};

// One frame: the speed moves toward 0 by the friction, within +-maximum.
void vivar_MotionStep(MotionRecord* motion);

enum {
  VivarStripSpacingMin = 154,
  VivarStripSpacingMax = 286,
  VivarStripSpacingLandscape = 300,  // set on relayout in landscape, brought to the maximum next frame
  VivarStripWidthPortrait = 3072,
  VivarStripWidthLandscape = 5100,
};
// Where the strip stands when the game's screen opens: its first card
// VivarStripOpeningSteps steps left of this x (index 0 portrait, 1
// landscape), so that the hand slides in from the left.
inline constexpr int32_t VivarStripOpeningX[2] = {870, 270};
inline constexpr int32_t VivarStripOpeningSteps = 19;

struct VivarHandStrip {
  int32_t stripStart = 150;    // x of the first card
  int32_t stripBase = 150;     // resting x: 150 portrait, -150 landscape
  int32_t stripSpacing = VivarStripSpacingMin;
  uint8_t relayoutRequested = 0;
  MotionRecord motion = {48.0f, 0.0f, 0.0f, 0.4f};
  MotionRecord spacingMotion = {48.0f, 0.0f, 0.0f, 0.4f};
};

// stripBase for the orientation (0 portrait).
int32_t VivarStripBase(int orientation);
// Cards in a hand's 18 slots.
int VivarStripCardCount(const uint8_t hand[18]);
// One frame of the strip over the local seat's hand (the caller passes
// g_LocalSeat's slots): relayout on request (never with no card), the
// motion, whole-unit position, both bounds (the upper wins), spacing limits.
void VivarUpdateHandStrip(VivarHandStrip& strip, const uint8_t hand[18], int orientation);
// The strip's bidding frame: on the local turn the speed is set to its
// maximum; both motions step; the position grows by the speed and is kept
// within its bounds for a full hand.
void VivarBiddingStripStep(VivarHandStrip& strip, bool localTurn);
// Puts the strip back at rest at its base with no speed.
void VivarStripPutBack(VivarHandStrip& strip);
// The spacing at rest for n cards: (W - stripBase) / n, 154 with no card.
int32_t VivarRestingSpacing(int n, int32_t stripBase, int orientation);
// "Reorg" is offered when the strip is away from its base or its spacing is
// not the resting one (counted over the local seat's hand).
bool VivarStripNeedsReorg(const VivarHandStrip& strip, const uint8_t hand[18], int orientation);

// qsort comparators over int32_t: Desc gives 1 when a < b, else -1 (never
// 0), ordering from highest to lowest; Asc the reverse.
int vivar_CompareIntDesc(const void* a, const void* b);
int vivar_CompareIntAsc(const void* a, const void* b);
