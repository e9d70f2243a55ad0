// Places of the game screen's table, in the 2D items' virtual units
// (portrait 3072 x 4096): the seats around the table turned so that the local
// seat sits at the bottom, the cards of each card row (hand strip, a seat's
// hand, the chien, the grid of the discard and of a shown poignée), the bid
// marks, and the fixed places of the buttons and texts, for both
// orientations. Pure functions: the screen copies the places onto its items.
#pragma once
#include <cstdint>

enum VivarOrientation { VivarPortrait = 0, VivarLandscape = 1 };

struct VivarPoint {
  int32_t x, y;
};

// One card of a row: where it goes, which card (0 leaves the item unused),
// and whether it is drawn raised (selected).
struct VivarCardPlace {
  float x, y;
  uint8_t card;
  uint8_t raised;
};

// A place with the scale its item is drawn at (0: the item's own scale).
struct VivarScaledPlace {
  int32_t x, y;
  float scale;
};

enum {
  VivarRaiseHeight = 80,   // a selected card stands this much higher
  VivarCardBackFrame = 78, // frame of a card's back; card c is frame c - 1
  VivarHandPlaces = 24,    // hand items
  VivarChienPlaces = 15,   // chien items
};

// The card rows' places, in portrait units (a landscape row is then
// landscape-scaled where its call says so), index VivarOrientation where
// the two orientations differ: the first card, the step to the next, the x
// past which a new row starts back at the first card's x (VivarRowNoWrap:
// one row), and the step down to that row.
struct VivarCardRowPlaces {
  int32_t firstX, firstY;
  int32_t stepX;
  int32_t lastX;
  int32_t stepY;
};
inline constexpr int32_t VivarRowNoWrap = INT32_MAX;
// The local hand strip's row (its x comes from the strip).
inline constexpr int32_t VivarStripY[2] = {3296, 2172};
// A given seat's hand face up, both orientations.
inline constexpr VivarCardRowPlaces VivarShownHandRow = {300, 3296, 160, VivarRowNoWrap, 0};
// The chien face up: two rows of three in portrait, one row in landscape.
inline constexpr VivarCardRowPlaces VivarChienRow[2] = {{900, 700, 590, 2610, 1040},
                                                        {0, 1100, 820, VivarRowNoWrap, 0}};
// The grid of the discard, a shown hand and shown trumps.
inline constexpr VivarCardRowPlaces VivarGridRow[2] = {{400, 800, 200, 2672, 1200}, {400, 1600, 200, 2672, 1200}};
// The chien face down under the bids.
inline constexpr VivarCardRowPlaces VivarChienBackRow[2] = {{300, 800, 280, 1000, 512}, {300, 800, 280, 1000, 256}};

// Around a seat's place, by orientation: the taker's star (the leader's
// icon on the mirrored side, -x) and the seat's name, each at its scale;
// around a seat's bid mark, the dealer's icon and the bid's text below it.
inline constexpr VivarScaledPlace VivarStarOffset[2] = {{340, -540, 0.5f}, {238, -378, 0.35f}};
inline constexpr VivarScaledPlace VivarSeatNameOffset[2] = {{0, 520, 1.4f}, {0, 360, 1.0f}};
inline constexpr int32_t VivarDealerIconDrop[2] = {460, 300};
inline constexpr int32_t VivarBidTextDrop[2] = {540, 360};
inline constexpr float VivarTrickCardScale[2] = {2.0f, 1.4f};

// Seat places 0 (top), 1 (left), 2 (bottom), 3 (right), by orientation.
extern const int32_t VivarSeatPlaceX[2][4];
extern const int32_t VivarSeatPlaceY[2][4];
// Where each seat's bid is written, by seat number (not turned).
extern const int32_t VivarBidPlaceX[2][4];
extern const int32_t VivarBidPlaceY[2][4];
// Trumps shown by poignée level 0..3.
extern const int32_t VivarPoigneeTrumpCounts[4];

// Landscape keeps the portrait's fractions of a 4096 x 3072 screen: the item
// lands at (x * 3072 / 4096, y * 4096 / 3072), cut toward zero.
VivarPoint VivarLandscapeScaled(int32_t x, int32_t y);

// The table place (0..3) of a seat when localSeat sits at place 2: the next
// seat takes place 3, then 0, then 1.
int VivarSeatPlaceIndex(int seat, int localSeat);
VivarPoint VivarSeatPlace(int seat, int localSeat, int orientation);

// The local hand on the strip: each card of the 18 slots from x =
// 2 * stripStart, stripSpacing apart (an empty slot only advances x), at
// VivarStripY (landscape: the whole place landscape-scaled); selection[k]
// raises place k.
// Returns the places used (k); the screen hides the rest.
int VivarLayoutStripPlaces(const uint8_t hand[18], int32_t stripStart, int32_t stripSpacing, int orientation,
                           const uint8_t selection[24], bool faceDown, VivarCardPlace out[VivarHandPlaces]);
// A given seat's hand face up on VivarShownHandRow, a step per slot (empty
// slots included), in both orientations.
int VivarLayoutHandPlaces(const uint8_t hand[18], VivarCardPlace out[VivarHandPlaces]);
// The six chien cards face up at scale 2 on VivarChienRow: two rows of
// three in portrait, one landscape-scaled row in landscape; empty slots are
// skipped.
int VivarLayoutChienPlaces(const uint8_t chien[6], int orientation, VivarCardPlace out[6]);
// The grid of the discard (24 cards), of a shown hand (18) and of shown
// trumps on VivarGridRow (not scaled). Empty entries keep their place in
// the grid. selection (may be null) raises entry i.
int VivarLayoutGridPlaces(const uint8_t* cards, int count, int orientation, const uint8_t* selection,
                          VivarCardPlace* out);
// The six chien places face down under the bids on VivarChienBackRow, in
// landscape landscape-scaled.
void VivarLayoutChienBacks(int orientation, VivarCardPlace out[6]);

// Places around the table for MenuGame::LayoutSeats and ShowBids.
VivarScaledPlace VivarStarPlace(int taker, int localSeat, int orientation);
VivarScaledPlace VivarLeaderIconPlace(int leader, int localSeat, int orientation);
VivarScaledPlace VivarTrickCardPlace(int seat, int localSeat, int orientation);
VivarScaledPlace VivarSeatNamePlace(int seat, int localSeat, int orientation);
VivarScaledPlace VivarDealerIconPlace(int dealer, int orientation);
VivarScaledPlace VivarBidTextPlace(int seat, int orientation);
VivarPoint VivarSeatMarkerPlace(int marker, int orientation);

// Fixed places of the buttons and texts that the update sets, with the
// phases that place them.
enum VivarFixedItem {
  VivarFixQuit,                       // seats not ready
  VivarFixBid0, VivarFixBid1, VivarFixBid2, VivarFixBid3, VivarFixBid4,  // "Passe" .. "Garde contre"
  VivarFixRedeal, VivarFixSort, VivarFixHome,
  VivarFixTrick0, VivarFixTrick1, VivarFixTrick2,
  VivarFixIni, VivarFixSave, VivarFixPlay,
  VivarFixBidSimple, VivarFixBidDouble, VivarFixBidTriple,  // phase 0
  VivarFixBidPartText, VivarFixBidChelem, VivarFixBidPartText2,
  VivarFixDeclSimple, VivarFixDeclDouble, VivarFixDeclTriple,  // phases 1..4
  VivarFixDeclOk,
  VivarFixDiscardOk, VivarFixDiscardChelem,  // phase 5 (the Ok also in phase 16)
  VivarFixPlayPartText, VivarFixPlayPartText2, VivarFixReorg,  // phase 6
  VivarFixResultPartText, VivarFixResultDelete, VivarFixResultReplay, VivarFixResultOk,  // 12..15
  VivarFixResultText,
  VivarFixPoigneeOk,  // phases 17..20
  VivarFixedItemCount,
};
// scale 0 leaves the item's scale as it is.
VivarScaledPlace VivarFixedPlace(VivarFixedItem item, int orientation);

// The result text's place and scale once its lines are laid out (textHeight
// as the text item reckons it, the font's line box height and the line
// spacing, all in the text's own units; justified left, centred on its y).
// Portrait: the fixed place and scale while its lines fit between the
// two-line heading and the top of "Delete"; a longer text first moves up,
// then shrinks, so no line runs under the result buttons or the heading.
// Landscape: the fixed place.
VivarScaledPlace VivarResultTextPlace(int orientation, int textHeight, int fontHeight, int interLine);
