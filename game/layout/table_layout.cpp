/*
 * Turns a seat, a row of cards or a fixed item, together with an orientation, into plain
 * coordinates that the caller copies onto its items. Every entry point passes the orientation
 * through Orient, so the two-row tables are indexed only with 0 or 1. Seat-relative places start
 * from VivarSeatPlace and add an offset, while the bid marks go by seat number alone. The row
 * functions walk a running x and hand each card to Place. Nothing is kept between calls, so they
 * may come in any order.
 */
#include "game/layout/table_layout.h"

#include "game/project/screen_places.h"

namespace {
constexpr int32_t kCentreX = VivarScreenCentreX;  // the table's middle column
constexpr int32_t kFootY = VivarPortraitPlaces.footY;

// Any value other than VivarPortrait counts as landscape, which keeps the result a valid index
// into the [2] tables.
int Orient(int orientation) { return orientation != VivarPortrait ? VivarLandscape : VivarPortrait; }

// Y grows downward, so raising subtracts. The raise comes after any landscape scaling and is
// therefore 80 units in both orientations: the landscape strip's y 2172 scales to 2896, and a
// selected card there stands at 2816.
VivarCardPlace Place(float x, float y, uint8_t card, bool raised) {
  return VivarCardPlace{x, raised ? y - VivarRaiseHeight : y, card, static_cast<uint8_t>(raised ? 1 : 0)};
}

// The float form of the landscape scaling (the hand strip's places).
void ScaleF(float& x, float& y) {
  // Keeps the fractions that VivarLandscapeScaled cuts off. The point (400, 2172) becomes (300,
  // 2896).
  x = static_cast<float>(VivarVirtualWidth) * (x / static_cast<float>(VivarVirtualHeight));
  y = static_cast<float>(VivarVirtualHeight) * (y / static_cast<float>(VivarVirtualWidth));
}

// Both places are final screen positions; the landscape one is never scaled again. Rows are found
// by position alone, so a new enum value needs its row at the same index. A row forgotten at the
// end would compile and read as zeros.
struct Fixed {
  VivarScaledPlace portrait, landscape;
};

// Indexed by VivarFixedItem.
const Fixed kFixed[VivarFixedItemCount] = {
    {{kCentreX, kFootY, 0}, {kCentreX, 3096, 0}},                                     // quit
    {{2262, 580, 0}, {2704, 800, 0}},     {{2262, 930, 0}, {2704, 1067, 0}},          // bids
    {{2262, 1280, 0}, {2704, 1333, 0}},   {{2262, 1630, 0}, {2704, 1600, 0}},
    {{2262, 1980, 0}, {2704, 1867, 0}},
    {{160, 3356, 0}, {160, 2956, 0}},                                                 // redeal
    {{560, 3356, 0}, {560, 2956, 0}},                                                 // sort
    {{160, 140, 0}, {-240, 640, 0}},                                                  // home
    {{160, 652, 0}, {-240, 1152, 0}},     {{160, 916, 0}, {-240, 1408, 0}},           // past tricks
    {{160, 1180, 0}, {-240, 1664, 0}},
    {{896, 2572, 0}, {280, 2644, 0}},                                                 // ini
    {{160, 1444, 0}, {280, 2132, 0}},                                                 // save
    {{kCentreX, 2560, 0}, {kCentreX, 2560, 0}},                                       // play
    {{536, 2578, 0}, {4, 2133, 0}},       {{kCentreX, 2578, 0}, {1040, 2133, 0}},     // poignée, bidding
    {{2536, 2578, 0}, {2090, 2133, 0}},
    {{kCentreX, 32, 1.6f}, {kCentreX, 2256, 1.2f}},                                   // partText, bidding
    {{2582, 2390, 0}, {3140, 2133, 0}},                                               // "Chelem", bidding
    {{kCentreX, 3836, 0}, {2745, 576, 1.2f}},                                         // partText2, bidding
    {{536, 2388, 0}, {536, 798, 0}},      {{kCentreX, 2388, 0}, {kCentreX, 798, 0}},  // poignée, declarations
    {{2536, 2388, 0}, {2536, 798, 0}},
    // Ok of the declarations under the poignée buttons, off the chien: at
    // 2148 in portrait it covered the foot of the chien's second row (y 1740,
    // a card 1080 tall).
    {{kCentreX, 2620, 0}, {kCentreX, 2148, 0}},                                       // ok, declarations
    // Ok under the grid to choose from (discard, shown poignée): at 848 in
    // portrait it would cover the grid's first row (y 800, a card 1072 tall).
    {{kCentreX, 3348, 0}, {kCentreX, 848, 0}},                                        // ok, discard
    {{kCentreX, 2878, 0}, {kCentreX, 3458, 0}},                                       // "Chelem", discard
    // The play's heading keeps the bidding's size (a game resumed in the
    // play has seen no bidding).
    {{kCentreX, 32, 1.6f}, {540, 576, 1.2f}},                                         // partText, play
    {{kCentreX, 3836, 0}, {2745, 576, 1.2f}},                                         // partText2, play
    {{160, 1708, 0}, {-240, 2132, 0}},                                                // reorg
    {{kCentreX, 160, 2.0f}, {kCentreX, 820, 1.8f}},                                   // partText, result
    {{kCentreX, 2748, 0}, {kCentreX, 2548, 0}},                                       // delete
    {{kCentreX, 3148, 0}, {kCentreX, 2948, 0}},                                       // replay
    {{kCentreX, 3548, 0}, {kCentreX, 3348, 0}},                                       // ok, result
    {{20, 1768, 1.6f}, {20, 2048, 1.2f}},                                             // resultText
    {{kCentreX, 2628, 0}, {kCentreX, 2628, 0}},                                       // ok, poignée seen
};
}  // namespace

// The first index is the orientation, the second the turned place from VivarSeatPlaceIndex, not a
// seat number. The header's extern declarations give these const tables external linkage, so the
// header must stay included here.
const int32_t VivarSeatPlaceX[2][4] = {{kCentreX, 768, kCentreX, 2304}, {kCentreX, 1024, kCentreX, 2048}};
const int32_t VivarSeatPlaceY[2][4] = {{900, 1400, 2100, 1400}, {920, 1500, 1800, 1500}};
const int32_t VivarBidPlaceX[2][4] = {{668, 1068, 668, 284}, {1366, 1024, 1366, 1724}};
const int32_t VivarBidPlaceY[2][4] = {{1700, 1400, 1100, 1400}, {620, 900, 1200, 900}};
const int32_t VivarPoigneeTrumpCounts[4] = {0, 10, 13, 15};

// Multiplies before dividing, so only the final result is cut, and in 64 bits, so the product
// cannot overflow. For example (820, 1100) gives (615, 1466).
VivarPoint VivarLandscapeScaled(int32_t x, int32_t y) {
  return VivarPoint{static_cast<int32_t>(static_cast<int64_t>(x) * VivarVirtualWidth / VivarVirtualHeight),
                    static_cast<int32_t>(static_cast<int64_t>(y) * VivarVirtualHeight / VivarVirtualWidth)};
}

// The mask also wraps negative differences: seat 0 seen from local seat 3 gives -1, which becomes
// place 3. A seat of -1 meaning "nobody" would likewise land on a real place, so callers must test
// for that themselves.
int VivarSeatPlaceIndex(int seat, int localSeat) { return (seat - localSeat + 2) & 3; }

VivarPoint VivarSeatPlace(int seat, int localSeat, int orientation) {
  int o = Orient(orientation), p = VivarSeatPlaceIndex(seat, localSeat);
  return VivarPoint{VivarSeatPlaceX[o][p], VivarSeatPlaceY[o][p]};
}

// The slot decides x, while k numbers the filled places. With start 100, spacing 150 and only
// slots 0 and 2 filled, out[0] is at x 200 and out[1] at x 500 before scaling. Entries of out from
// the returned count on are not written.
int VivarLayoutStripPlaces(const uint8_t hand[18], int32_t stripStart, int32_t stripSpacing, int orientation,
                           const uint8_t selection[24], bool faceDown, VivarCardPlace out[VivarHandPlaces]) {
  bool landscape = Orient(orientation) == VivarLandscape;
  int32_t x = 2 * stripStart;
  int k = 0;
  // x advances in the loop header so that the continue for an empty slot still leaves its gap.
  for (int slot = 0; slot < 18; ++slot, x += stripSpacing) {
    if (!hand[slot]) continue;
    float px = static_cast<float>(x), py = static_cast<float>(VivarStripY[Orient(orientation)]);
    if (landscape) ScaleF(px, py);
    // A face-down card takes the value 79, because card c is drawn with frame c - 1. The selection
    // may be null and is read by place k, not by slot.
    out[k] = Place(px, py, faceDown ? static_cast<uint8_t>(VivarCardBackFrame + 1) : hand[slot],
                   selection && selection[k]);
    ++k;
  }
  return k;
}

// x is computed from the slot, so slot 17 stands at 300 + 17 * 160 = 3020 whatever is missing
// before it. The row's lastX and stepY are not read here.
int VivarLayoutHandPlaces(const uint8_t hand[18], VivarCardPlace out[VivarHandPlaces]) {
  const VivarCardRowPlaces& row = VivarShownHandRow;
  int k = 0;
  for (int slot = 0; slot < 18; ++slot)
    if (hand[slot])
      out[k++] = Place(static_cast<float>(row.firstX) + static_cast<float>(row.stepX) * slot,
                       static_cast<float>(row.firstY), hand[slot], false);
  return k;
}

// Unlike in the hands, an empty slot takes no room: later cards close up. In portrait the x values
// run 900, 1490, 2080; the next, 2670, passes 2610 and starts the second row at y 1740.
int VivarLayoutChienPlaces(const uint8_t chien[6], int orientation, VivarCardPlace out[6]) {
  bool landscape = Orient(orientation) == VivarLandscape;
  const VivarCardRowPlaces& row = VivarChienRow[Orient(orientation)];
  int32_t x = row.firstX, y = row.firstY;
  int k = 0;
  for (int i = 0; i < 6; ++i) {
    if (!chien[i]) continue;
    // Only a copy is scaled. x and y stay in the row's own units, because the step and the wrap
    // limit below are given in them.
    VivarPoint p = landscape ? VivarLandscapeScaled(x, y) : VivarPoint{x, y};
    out[k++] = Place(static_cast<float>(p.x), static_cast<float>(p.y), chien[i], false);
    x += row.stepX;
    if (x > row.lastX) {
      x = row.firstX;
      y += row.stepY;
    }
  }
  return k;
}

// out must hold count entries, and entry i always fills place i, even when its card is 0, so a
// place number is also an index into cards. Twelve fit in a row (x 400 to 2600), so 24 cards make
// two rows. Landscape has its own row start, hence no scaling.
int VivarLayoutGridPlaces(const uint8_t* cards, int count, int orientation, const uint8_t* selection,
                          VivarCardPlace* out) {
  const VivarCardRowPlaces& row = VivarGridRow[Orient(orientation)];
  float x = static_cast<float>(row.firstX), y = static_cast<float>(row.firstY);
  for (int i = 0; i < count; ++i) {
    out[i] = Place(x, y, cards[i], selection && selection[i]);
    x += static_cast<float>(row.stepX);
    if (x > static_cast<float>(row.lastX)) {
      x = static_cast<float>(row.firstX);
      y += static_cast<float>(row.stepY);
    }
  }
  return count;
}

// Always fills all six places, three to a row: x 300, 580, 860, then 1140 passes 1000. In
// landscape the rows' y 800 and 1056 scale to 1066 and 1408.
void VivarLayoutChienBacks(int orientation, VivarCardPlace out[6]) {
  bool landscape = Orient(orientation) == VivarLandscape;
  const VivarCardRowPlaces& row = VivarChienBackRow[Orient(orientation)];
  int32_t x = row.firstX, y = row.firstY;
  for (int i = 0; i < 6; ++i) {
    VivarPoint p = landscape ? VivarLandscapeScaled(x, y) : VivarPoint{x, y};
    out[i] = Place(static_cast<float>(p.x), static_cast<float>(p.y), VivarCardBackFrame + 1, false);
    x += row.stepX;
    if (x > row.lastX) {
      x = row.firstX;
      y += row.stepY;
    }
  }
}

// For a taker at the left place in portrait, (768, 1400) plus (340, -540) gives (1108, 860).
VivarScaledPlace VivarStarPlace(int taker, int localSeat, int orientation) {
  VivarPoint p = VivarSeatPlace(taker, localSeat, orientation);
  const VivarScaledPlace& d = VivarStarOffset[Orient(orientation)];
  return {p.x + d.x, p.y + d.y, d.scale};
}

// Subtracting the star's x offset puts the icon at (428, 860) for that same left place, so a taker
// who also leads shows both side by side.
VivarScaledPlace VivarLeaderIconPlace(int leader, int localSeat, int orientation) {
  VivarPoint p = VivarSeatPlace(leader, localSeat, orientation);
  const VivarScaledPlace& d = VivarStarOffset[Orient(orientation)];
  return {p.x - d.x, p.y + d.y, d.scale};
}

VivarScaledPlace VivarTrickCardPlace(int seat, int localSeat, int orientation) {
  VivarPoint p = VivarSeatPlace(seat, localSeat, orientation);
  return {p.x, p.y, VivarTrickCardScale[Orient(orientation)]};
}

VivarScaledPlace VivarSeatNamePlace(int seat, int localSeat, int orientation) {
  VivarPoint p = VivarSeatPlace(seat, localSeat, orientation);
  const VivarScaledPlace& d = VivarSeatNameOffset[Orient(orientation)];
  return {p.x + d.x, p.y + d.y, d.scale};
}

// No local seat is needed, as bid marks are not turned. The mask keeps the index within 0..3.
VivarScaledPlace VivarDealerIconPlace(int dealer, int orientation) {
  int o = Orient(orientation), s = dealer & 3;
  return {VivarBidPlaceX[o][s], VivarBidPlaceY[o][s] + VivarDealerIconDrop[o], 0.5f};
}

// Uses a larger drop than the dealer's icon, so the text sits 80 units lower than the icon in
// portrait and 60 in landscape.
VivarScaledPlace VivarBidTextPlace(int seat, int orientation) {
  int o = Orient(orientation), s = seat & 3;
  return {VivarBidPlaceX[o][s], VivarBidPlaceY[o][s] + VivarBidTextDrop[o], 1.0f};
}

// The four markers form a diamond about 100 units from its centre, going clockwise from the top: 0
// top, 1 right, 2 bottom, 3 left.
VivarPoint VivarSeatMarkerPlace(int marker, int orientation) {
  static const VivarPoint kMarkers[2][4] = {{{669, 1890}, {769, 1990}, {669, 2090}, {570, 1990}},
                                            {{1369, 1210}, {1470, 1310}, {1369, 1410}, {1270, 1310}}};
  return kMarkers[Orient(orientation)][marker & 3];
}

VivarScaledPlace VivarFixedPlace(VivarFixedItem item, int orientation) {
  // The count itself is refused too. The answer is the origin with scale 0, which leaves the
  // item's own scale alone.
  if (item < 0 || item >= VivarFixedItemCount) return {0, 0, 0};
  return Orient(orientation) == VivarLandscape ? kFixed[item].landscape : kFixed[item].portrait;
}

namespace {
// Lowest point of the result's two-line heading at scale 2 (its lines'
// boxes, centred on y 160), and the result buttons' half height (the game
// button's 128-pixel pill at vertical scale 1.7), with a gap above them.
constexpr int32_t kResultHeadingBottom = 420;
// 128 * 1.7 / 2 is 108.8, rounded up.
constexpr int32_t kResultButtonHalfHeight = 110;
constexpr int32_t kResultButtonGap = 30;
}  // namespace

// With equal font height and line spacing, a textHeight of 1000 stays at y 1768 and scale 1.6. At
// 1200 it moves up to y 1648. At 1600 it shrinks to about 1.37 and sits near y 1514, filling the
// whole room.
VivarScaledPlace VivarResultTextPlace(int orientation, int textHeight, int fontHeight, int interLine) {
  VivarScaledPlace p = VivarFixedPlace(VivarFixResultText, orientation);
  if (Orient(orientation) == VivarLandscape || fontHeight <= 0) return p;
  // The letters hang from their lines' tops; the block is raised by half
  // its height (cut toward zero). Its first line's box starts there and
  // its last line's box ends a line spacing and a box below textHeight.
  const int top = -(textHeight / 2);
  const int bottom = top + textHeight - interLine + fontHeight;
  // An empty text whose line spacing is at least its box height has no extent to fit.
  if (bottom <= top) return p;
  // In portrait this is 2748 - 110 - 30 = 2608, leaving a room of 2188. It follows the "Delete"
  // row of the table, whereas the heading's bottom is a constant to be changed by hand if the
  // heading moves.
  const int32_t lowest = VivarFixedPlace(VivarFixResultDelete, orientation).y - kResultButtonHalfHeight -
                         kResultButtonGap;
  const float room = static_cast<float>(lowest - kResultHeadingBottom);
  // Shrinking must come before the two shifts: once the block fits the room, moving it off one
  // limit cannot push it past the other.
  if (p.scale * static_cast<float>(bottom - top) > room) p.scale = room / static_cast<float>(bottom - top);
  float y = static_cast<float>(p.y);
  if (y + p.scale * static_cast<float>(bottom) > static_cast<float>(lowest))
    y = static_cast<float>(lowest) - p.scale * static_cast<float>(bottom);
  // Matters when the line spacing exceeds the box height: the block then reaches further above y
  // than below it and can touch the heading without having been moved.
  if (y + p.scale * static_cast<float>(top) < static_cast<float>(kResultHeadingBottom))
    y = static_cast<float>(kResultHeadingBottom) - p.scale * static_cast<float>(top);
  p.y = static_cast<int32_t>(y);
  return p;
}
