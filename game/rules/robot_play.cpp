#include "game/rules/robot_play.h"

#include <algorithm>
#include <cstring>

#include "core/util/random.h"
#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/rules/deal_steps.h"
#include "game/rules/hand_slots.h"
#include "game/rules/legal_play.h"
#include "game/rules/seats.h"

namespace {
// A trump other than the Petit.
bool IsTrumpNotPetit(int c) { return c >= VivarTrump(2) && c <= VivarCardTwentyOne; }
// A robot's place in the trick, counted from the leader's 0.
enum { kSecondPlace = 1, kLastPlace = VivarSeatCount - 1 };
// A robot's card follows the last step by the player's robot delay setting
// (whole seconds) and this much more: with the setting at 0, robot cards come
// 0.266 s apart.
constexpr double kRobotPauseBeyondSetting = 0.266;

bool IsHonour(int c) { return c && VivarCardRankValue(c) > 1; }
bool IsLow(int c) { return c && c != VivarTrickEmpty && VivarCardRankValue(c) == 1; }

// The four hands as card masks (VivarHandMasks: bit c for card byte c below
// 128), taken at the start of each decision: the hands do not change while a
// robot chooses, and the rules ask them the same questions many times over.
using CardBits = VivarCardBits;
constexpr int kSuitCodes = VivarHandMasks::kSuitCodes;
constexpr int kMaskedBytes = 128;
constexpr int kHandSlots = VivarHandMasks::kSlots;
struct CardTables {
  CardBits suit[kSuitCodes];  // cards of each suit code (the trumps with 79, as the rules count them)
  CardBits low[kSuitCodes];   // of which the rank value is 1
  CardBits beats[VivarTrickEmpty + 1];  // cards of the same suit of a greater rank value (trumps: greater)
};
CardTables MakeCardTables() {
  CardTables t{};
  auto bit = [](int c) { return CardBits(1) << c; };
  for (int c = VivarCardFirst; c < kMaskedBytes; ++c) {
    int suit = VivarCardSuit(c);
    t.suit[suit] |= bit(c);
    if (VivarCardRankValue(c) == 1) t.low[suit] |= bit(c);
  }
  for (int c = VivarCardFirst; c <= VivarCardTwentyOne; ++c)
    for (int o = VivarCardFirst; o <= VivarCardTwentyOne; ++o) {
      bool beats = VivarIsSuitCard(c)
                       ? VivarCardSuit(o) == VivarCardSuit(c) && VivarCardRankValue(o) > VivarCardRankValue(c)
                       : VivarIsTrump(o) && o > c;
      if (beats) t.beats[c] |= bit(o);
    }
  return t;
}
const CardTables kCardTables = MakeCardTables();
bool IsSuitCode(int suit) { return suit >= 0 && suit < kSuitCodes; }

// Bit c of each card byte 1..127; the bytes past 127 (no card) mark bit 0.
struct ByteBits {
  CardBits bit[256];
};
constexpr CardBits kOddByte = 1;
ByteBits MakeByteBits() {
  ByteBits t{};
  for (int c = VivarCardFirst; c < 256; ++c) t.bit[c] = c < kMaskedBytes ? CardBits(1) << c : kOddByte;
  return t;
}
const ByteBits kByteBits = MakeByteBits();

// Cards in a mask of at most 64 bits (no popcnt instruction on the baseline
// processor: the library's call is slower than this).
const CardBits kTrumpBits = ((~CardBits(0)) >> (127 - VivarCardTwentyOne)) & ~((CardBits(1) << VivarCardPetit) - 1);
const CardBits kTrumpNotPetitBits = kTrumpBits & ~(CardBits(1) << VivarCardPetit);
// The card bytes 1..127 of rank value 1 (79 and the bytes past it too).
const CardBits kRankOneBits = [] {
  CardBits m = 0;
  for (int c = VivarCardFirst; c < kMaskedBytes; ++c)
    if (VivarCardRankValue(c) == 1) m |= CardBits(1) << c;
  return m;
}();
// The card bytes below 128 that IsLow takes (rank value 1, 79 not a card).
const CardBits kLowBits = [] {
  CardBits m = 0;
  for (int c = VivarCardFirst; c < kMaskedBytes; ++c)
    if (IsLow(c)) m |= CardBits(1) << c;
  return m;
}();
// The card bytes below 128 that IsHonour takes (rank value above 1).
const CardBits kHonourBits = [] {
  CardBits m = 0;
  for (int c = VivarCardFirst; c < kMaskedBytes; ++c)
    if (VivarCardRankValue(c) > 1) m |= CardBits(1) << c;
  return m;
}();

int Popcount64(uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}
int Popcount(CardBits m) { return Popcount64(static_cast<uint64_t>(m)) + Popcount64(static_cast<uint64_t>(m >> 64)); }

bool SameSlots(const uint8_t* a, const uint8_t* b) {
  static_assert(kHandSlots == 18, "two words and a half");
  uint64_t a0, a1, b0, b1;
  uint16_t a2, b2;
  std::memcpy(&a0, a, 8), std::memcpy(&a1, a + 8, 8), std::memcpy(&a2, a + 16, 2);
  std::memcpy(&b0, b, 8), std::memcpy(&b1, b + 8, 8), std::memcpy(&b2, b + 16, 2);
  return ((a0 ^ b0) | (a1 ^ b1) | static_cast<uint64_t>(a2 ^ b2)) == 0;
}

using HandBits = VivarHandMasks;

// The four hands as taken, eight bytes at a time.
bool SameHands(const HandBits& h, const uint8_t (&hands)[VivarSeatCount][kHandSlots]) {
  constexpr int kWords = sizeof h.taken / 8;
  static_assert(sizeof h.taken % 8 == 0, "whole words");
  const uint8_t* a = &h.taken[0][0];
  const uint8_t* b = &hands[0][0];
  uint64_t diff = 0;
  for (int i = 0; i < kWords; ++i) {
    uint64_t x, y;
    std::memcpy(&x, a + 8 * i, 8);
    std::memcpy(&y, b + 8 * i, 8);
    diff |= x ^ y;
  }
  return diff == 0;
}

void TakeSeat(HandBits& h, int s, const uint8_t* hand) {
  CardBits m = 0;
  int n = 0, t = 0, last = 0;
  bool rising = true;
  for (; n < kHandSlots && hand[n]; ++n) {
    int c = hand[n];
    m |= kByteBits.bit[c];
    t += VivarIsTrump(c);
    rising &= c > last;
    last = c;
  }
  for (int i = n; i < kHandSlots; ++i) rising &= hand[i] == 0;
  std::memset(h.count[s], 0, sizeof h.count[s]);
  for (int i = 0; i < kHandSlots; ++i)
    if (int c = hand[i]) ++h.count[s][VivarCardSuit(c)];
  // Rising cards are distinct; a byte past 127 marks the odd bit.
  h.plain[s] = rising && !(m & kOddByte);
  if (h.plain[s]) {
    h.seat[s] = m;
    h.cards[s] = static_cast<uint8_t>(n);
    h.trumps[s] = static_cast<uint8_t>(t);
    return;
  }
  m = 0;
  for (int i = 0; i < kHandSlots; ++i) m |= kByteBits.bit[hand[i]];
  h.seat[s] = m & ~kOddByte;
}

// Reads the four hands, only those that changed since they were taken.
inline void TakeHands(HandBits& h, const uint8_t (&hands)[VivarSeatCount][kHandSlots]) {
  static_assert(sizeof h.taken == sizeof hands, "the four hands' slots side by side");
  if (h.valid && SameHands(h, hands)) return;  // mostly: a robot's own card was taken off its masks
  for (int s = 0; s < VivarSeatCount; ++s) {
    const uint8_t* hand = hands[s];
    if (h.valid && SameSlots(h.taken[s], hand)) continue;
    std::memcpy(h.taken[s], hand, kHandSlots);
    TakeSeat(h, s, hand);
  }
  h.valid = true;
}

// After seat s played from `slot` of a plain hand: when its slots now stand
// as they were taken with that slot closed up, the masks lose that card
// rather than being read again.
void PlayedFrom(HandBits& h, int s, int slot, const uint8_t* hand) {
  if (!h.valid || !h.plain[s] || slot < 0 || slot >= kHandSlots) return;
  const int card = h.taken[s][slot];
  if (!card) return;
  const VivarSlots expect = VivarSlotsClosedUp(h.taken[s], slot);
  if (!VivarSameSlots(expect, hand)) return;
  VivarStoreSlots(expect, h.taken[s]);
  h.seat[s] &= ~(CardBits(1) << card);
  --h.count[s][VivarCardSuit(card)];
  --h.cards[s];
  h.trumps[s] = static_cast<uint8_t>(h.trumps[s] - VivarIsTrump(card));
}

using SkipSlot = VivarSkipMemo::Slot;
size_t SkipIndex(uint32_t key) { return (key * 2654435761u) >> (32 - VivarSkipMemo::kIndexBits); }

// Asks for the slots of both skips from the state `from` ahead of a decision
// that may skip from there: the table is too large for the cache, and the
// hand's view is set up meanwhile. Only a hint to the memory.
void PrefetchSkips(const VivarSkipMemo& memo, uint32_t from) {
  if (from > 0x7FFFFFFFu || !memo.slots) return;
  __builtin_prefetch(&memo.slots[SkipIndex(from | 0x80000000u)]);
  __builtin_prefetch(&memo.slots[SkipIndex(from)]);
}

// n draws of the generator whose values are not needed.
void Skip(VivarSkipMemo& memo, int n) {
  const uint32_t from = vrRandGetSeed();
  if ((n != 64 && n != 96) || from > 0x7FFFFFFFu) return vrRandSkip(n);
  if (!memo.slots) memo.slots.reset(new SkipSlot[size_t{1} << VivarSkipMemo::kIndexBits]());
  const uint32_t key = from | (n == 96 ? 0x80000000u : 0u);
  SkipSlot& slot = memo.slots[SkipIndex(key)];
  if (slot.to && slot.key == key) {
    PrefetchSkips(memo, slot.to);  // the lead's next draws may skip again from there
    return vrRandSeed(slot.to);
  }
  vrRandSkip(n);
  const uint32_t to = vrRandGetSeed();
  if (to) slot = SkipSlot{key, to};
  PrefetchSkips(memo, to);
}

// VivarCountSuit, VivarHasSuit and VivarHasCard of a seat's hand.
// (The trumps' suit code also counts an empty trick place, 79.)
int CountSuitOf(const HandBits& h, int seat, int suit) { return IsSuitCode(suit) ? h.count[seat][suit] : 0; }
bool SeatHoldsSuit(const HandBits& h, int seat, int suit) {
  return IsSuitCode(suit) && (h.seat[seat] & kCardTables.suit[suit]) != 0;
}
bool SeatHoldsCard(const HandBits& h, int seat, int card) {
  return card > 0 && card < kMaskedBytes && ((h.seat[seat] >> card) & 1);
}
// VivarCanBeat on the hands taken.
bool CanBeat(const HandBits& h, int seat, int card) {
  if (!VivarIsSeat(seat)) return false;
  const CardBits hand = h.seat[seat];
  if (VivarIsSuitCard(card)) {
    if (hand & kCardTables.beats[card]) return true;
    return !(hand & kCardTables.suit[VivarCardSuit(card)]) && (hand & kCardTables.suit[VivarSuitTrump]) != 0;
  }
  if (VivarIsTrump(card)) return (hand & kCardTables.beats[card]) != 0;
  return false;
}
// VivarSuitRiskyForDefence on the hands taken.
bool SuitRisky(const VivarRules& rules, const HandBits& h, int suit) {
  if (!IsSuitCode(suit)) return VivarSuitRiskyForDefence(rules, suit);
  int taker = rules.game.taker & 3;
  if (h.seat[taker] & kCardTables.suit[suit]) return false;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (s != taker && !(h.seat[s] & kCardTables.low[suit])) return true;
  return false;
}
// VivarSeatWithMostTrumps and VivarHasOnlyTrumps on the hands taken.
int SeatWithMostTrumps(const HandBits& h) {
  int best = 0, most = 0;
  for (int s = 0; s < VivarSeatCount; ++s) {
    int n = CountSuitOf(h, s, VivarSuitTrump);
    if (n > most) {
      most = n;
      best = s;
    }
  }
  return best;
}
bool HasOnlyTrumps(const HandBits& h, int seat) {
  if (!VivarIsSeat(seat)) return false;
  return (h.seat[seat] & ~kCardTables.suit[VivarSuitTrump]) == 0;
}

// What one robot sees when it chooses a card.
struct View {
  const VivarRules* rules;
  const VivarGameRecord* g;  // the rules' record
  const HandBits* h;         // the hands as taken for this decision
  VivarSkipMemo* skips;
  VivarTable* table;
  int r;                 // the robot's seat
  const uint8_t* hand;   // its 18 slots, sorted by card number
  CardBits bits;         // the hand as a mask, when plain
  bool plain;            // the slots rise (HandBits): the mask walked in order is the slots
  int cards;
  int asked;             // leadSuit
  int trumps;
  bool hasSuit, hasTrump, hasExcuse, hasPetit, mostTrumps, onlyTrumps;

  // The first card passing p in slot order, from the first slot up (Lowest)
  // or from the last down (Highest).
  template <class Pred>
  int Lowest(Pred p) const {
    if (plain) return LowestIn(bits, p);
    for (int i = 0; i < 18; ++i)
      if (hand[i] && p(hand[i])) return hand[i];
    return 0;
  }
  template <class Pred>
  int Highest(Pred p) const {
    if (plain) return HighestIn(bits, p);
    for (int i = 17; i >= 0; --i)
      if (hand[i] && p(hand[i])) return hand[i];
    return 0;
  }
  template <class Pred>
  static int LowestIn(CardBits m, Pred p) {
    for (int half = 0; half < 2; ++half)
      for (uint64_t w = static_cast<uint64_t>(m >> (64 * half)); w; w &= w - 1) {
        int c = 64 * half + __builtin_ctzll(w);
        if (p(c)) return c;
      }
    return 0;
  }
  template <class Pred>
  static int HighestIn(CardBits m, Pred p) {
    for (int half = 1; half >= 0; --half)
      for (uint64_t w = static_cast<uint64_t>(m >> (64 * half)); w;) {
        int bit = 63 - __builtin_clzll(w);
        if (p(64 * half + bit)) return 64 * half + bit;
        w &= ~(uint64_t{1} << bit);
      }
    return 0;
  }
  // Lowest and Highest of the cards passing p, where p passes no card outside
  // the mask `of`: a plain hand walks only the mask's cards.
  template <class Pred>
  int LowestAmong(CardBits of, Pred p) const {
    return plain ? LowestIn(bits & of, p) : Lowest(p);
  }
  // Lowest and Highest of the cards of a card mask.
  int LowestOf(CardBits of, bool (*p)(int)) const {
    return plain ? LowestIn(bits & of, [](int) { return true; }) : Lowest(p);
  }
  int HighestOf(CardBits of, bool (*p)(int)) const {
    return plain ? HighestIn(bits & of, [](int) { return true; }) : Highest(p);
  }
  int LowestTrump() const { return LowestOf(kTrumpBits, [](int c) { return VivarIsTrump(c); }); }
  int HighestTrump() const { return HighestOf(kTrumpBits, [](int c) { return VivarIsTrump(c); }); }
  int LowestTrumpNotPetit() const { return LowestOf(kTrumpNotPetitBits, IsTrumpNotPetit); }
  int HighestTrumpNotPetit() const { return HighestOf(kTrumpNotPetitBits, IsTrumpNotPetit); }
  int LowestTrumpAbove(int top) const {
    if (plain) return LowestIn(bits & kTrumpBits, [top](int c) { return c > top; });
    return Lowest([top](int c) { return VivarIsTrump(c) && c > top; });
  }
  int LowestTrumpNotPetitAbove(int top) const {
    if (plain) return LowestIn(bits & kTrumpNotPetitBits, [top](int c) { return c > top; });
    return Lowest([top](int c) { return IsTrumpNotPetit(c) && c > top; });
  }
  int LowestOfSuit(int s) const {
    if (plain) return IsSuitCode(s) ? LowestIn(bits & kCardTables.suit[s], [](int) { return true; }) : 0;
    return Lowest([s](int c) { return VivarCardSuit(c) == s; });
  }
  int HighestOfSuit(int s) const {
    if (plain) return IsSuitCode(s) ? HighestIn(bits & kCardTables.suit[s], [](int) { return true; }) : 0;
    return Highest([s](int c) { return VivarCardSuit(c) == s; });
  }
  int LowestValue() const {
    // The first card of rank value 1, when a plain hand holds one.
    if (plain && (bits & kRankOneBits)) return LowestIn(bits & kRankOneBits, [](int) { return true; });
    int best = 0;
    auto lower = [&best](int c) {
      if (!best || VivarCardRankValue(c) < VivarCardRankValue(best)) best = c;
      return false;
    };
    Lowest(lower);
    return best;
  }
  int Excuse() const { return hasExcuse ? VivarCardExcuse : VivarCardNone; }
  int Petit() const { return hasPetit ? VivarCardPetit : VivarCardNone; }
  int HighestHonour() const { return plain ? HighestIn(bits & kHonourBits, [](int) { return true; }) : Highest(IsHonour); }
  // The lowest card of the suit, the Excuse in place of an honour.
  int LowestOrExcuse(int s) const {
    int c = LowestOfSuit(s);
    if (c && IsHonour(c) && hasExcuse) return VivarCardExcuse;
    return c;
  }
  // From the highest card of the suit asked down, the first passing p.
  template <class Pred>
  int HighestOfAskedWhere(Pred p) const {
    int s = asked;
    // A plain hand walks the suit's own bits (from the top, the trumps stand
    // above the suits).
    if (plain) return IsSuitCode(s) ? HighestIn(bits & kCardTables.suit[s], p) : 0;
    return Highest([s, &p](int c) { return VivarCardSuit(c) == s && p(c); });
  }
  // The ruff-safe trump of a variant: the lowest trump that passes its test.
  int RuffSafe(char variant) const {
    bool firstCondition = (variant == 'A' || variant == 'C') ? !mostTrumps : (!mostTrumps && !onlyTrumps);
    bool allowPetit = false;
    if (firstCondition || trumps < 2) {
      bool unruffed = rules->ruffedSuits[asked <= VivarSuitExcuse ? asked : VivarSuitNone] == 0;
      if (variant == 'B')
        allowPetit = true;
      else if (variant == 'A')
        allowPetit = asked == VivarSuitTrump || unruffed || trumps == 1;
      else
        allowPetit = asked == VivarSuitTrump || (unruffed && !onlyTrumps) || trumps == 1;
    }
    if (plain) return LowestIn(bits & (allowPetit ? kTrumpBits : kTrumpNotPetitBits), [](int) { return true; });
    return Lowest([allowPetit](int c) { return VivarIsTrump(c) && (c != VivarCardPetit || allowPetit); });
  }
};

View Look(VivarRules& rules, VivarTable& t, int r) {
  const VivarGameRecord& g = rules.game;
  const HandBits& h = rules.robots.hands;
  View v;
  v.rules = &rules;
  v.g = &g;
  v.h = &h;
  v.skips = &rules.robots.skips;
  v.table = &t;
  v.r = r;
  v.hand = g.hands[r];
  v.cards = 0;
  v.trumps = 0;
  v.asked = g.leadSuit;
  v.hasSuit = v.hasTrump = v.hasExcuse = v.hasPetit = false;
  v.plain = h.plain[r];
  v.bits = h.seat[r];
  if (h.plain[r]) {
    const CardBits m = h.seat[r];
    v.cards = h.cards[r];
    v.trumps = h.trumps[r];
    v.hasSuit = IsSuitCode(v.asked) && (m & kCardTables.suit[v.asked]) != 0;
    v.hasExcuse = SeatHoldsCard(h, r, VivarCardExcuse);
    v.hasPetit = SeatHoldsCard(h, r, VivarCardPetit);
  } else {
    for (int i = 0; i < 18; ++i) {
      int c = v.hand[i];
      if (!c) continue;
      ++v.cards;
      if (VivarIsTrump(c)) ++v.trumps;
      if (VivarCardSuit(c) == v.asked) v.hasSuit = true;
      if (c == VivarCardExcuse) v.hasExcuse = true;
      if (c == VivarCardPetit) v.hasPetit = true;
    }
  }
  v.hasTrump = v.trumps > 0;
  v.mostTrumps = SeatWithMostTrumps(h) == r;
  v.onlyTrumps = HasOnlyTrumps(h, r);
  return v;
}

int TrickValue(const VivarGameRecord& g, int r) {
  int sum = 0;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (s != r && g.trick[s] != VivarTrickEmpty && g.trick[s]) sum += VivarCardRankValue(g.trick[s]);
  return sum;
}

int TopTrumpPlayed(const VivarGameRecord& g) {
  int top = 1;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (VivarIsTrump(g.trick[s]) && g.trick[s] > top) top = g.trick[s];
  return top;
}

bool TrickHasTrump(const VivarGameRecord& g) {
  for (int s = 0; s < VivarSeatCount; ++s)
    if (VivarIsTrump(g.trick[s])) return true;
  return false;
}

bool TrickHas(const VivarGameRecord& g, int card) {
  for (int s = 0; s < VivarSeatCount; ++s)
    if (g.trick[s] == card) return true;
  return false;
}

// Greatest card number in the trick, the Excuse and empty places ignored.
int HighestInTrick(const VivarGameRecord& g) {
  int top = 0;
  for (int s = 0; s < VivarSeatCount; ++s) {
    int c = g.trick[s];
    if (c != VivarTrickEmpty && c != VivarCardExcuse && c > top) top = c;
  }
  return top;
}

// Seats that have played in this trick, other than `except`.
int PlayedSeats(const VivarGameRecord& g, int* seats, int except) {
  int n = 0;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (s != except && g.trick[s] != VivarTrickEmpty) seats[n++] = s;
  return n;
}

// Seats after r that are still to play in this trick.
int SeatsToPlay(const VivarGameRecord& g, int r, int* seats) {
  int n = 0;
  for (uint32_t s = VivarNextSeat(r); s != g.leader && n < VivarSeatCount - 1; s = VivarNextSeat(s))
    seats[n++] = static_cast<int>(s);
  return n;
}


// A card that beats `other` when the suit asked is followed: a greater
// strength, or `other` is not of the suit asked (trumps count as of it).
bool Beats(int c, int other, int asked) {
  return !VivarCardIsOfSuit(other, asked) || VivarCardStrengthKey(c) > VivarCardStrengthKey(other);
}

int LikelyOverPlayed(const VivarRules& rules, int r) {
  int seats[VivarSeatCount];
  int n = PlayedSeats(rules.game, seats, r);
  return VivarLikelyTrickWinner(rules, seats, n);
}

#define TRY(expr)        \
  do {                   \
    int c_ = (expr);     \
    if (c_) return c_;   \
  } while (0)

int TakerLead(const View& v) {
  const VivarGameRecord& g = *v.g;
  const HandBits& h = *v.h;
  const VivarTable& t = *v.table;
  // A master card: every other seat follows the suit and nobody beats it.
  auto master = [&v, &h](int c) {
    for (int s = 0; s < VivarSeatCount; ++s) {
      if (s == v.r) continue;
      if (!SeatHoldsSuit(h, s, VivarCardSuit(c)) || CanBeat(h, s, c)) return false;
    }
    return true;
  };
  if (v.plain) {
    TRY(View::HighestIn(v.bits & ~kTrumpBits, master));  // the slots from the last down
  } else {
    for (int i = 17; i >= 0; --i) {
      int c = v.hand[i];
      if (c && !VivarIsTrump(c) && master(c)) return c;
    }
  }
  bool toLongSuit = !t.robotStrongTrumps && (!v.mostTrumps || SeatHoldsSuit(h, v.r, t.robotLongSuit)) && !v.onlyTrumps;
  if (!toLongSuit) {
    if (v.cards > 6) {
      TRY(v.HighestTrumpNotPetit());
    } else {
      TRY(v.Excuse());
      TRY(v.HighestTrumpNotPetit());
    }
  }
  int longSuit = t.robotLongSuit;
  if (v.trumps < 2)
    TRY(v.HighestOfSuit(longSuit));
  else
    TRY(v.LowestAmong(kLowBits, [longSuit](int c) { return VivarCardSuit(c) == longSuit && IsLow(c); }));
  if (g.excuseHolder[v.r] && v.cards < 3) TRY(v.Excuse());
  TRY(v.LowestTrumpNotPetit());
  if (v.cards < 7) TRY(v.Excuse());
  return v.LowestValue();
}

int TakerLast(const View& v) {
  const VivarGameRecord& g = *v.g;
  int asked = v.asked;
  int value = TrickValue(g, v.r);
  if (asked != VivarSuitTrump && v.hasSuit) {
    TRY(v.HighestOfAskedWhere([asked, &g](int c) {
      for (int s = 0; s < VivarSeatCount; ++s) {
        int o = g.trick[s];
        if (o != VivarTrickEmpty && VivarCardIsOfSuit(o, asked) && VivarCardStrengthKey(c) <= VivarCardStrengthKey(o))
          return false;
      }
      return true;
    }));
    return v.LowestOrExcuse(asked);
  }
  if (!v.hasTrump) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  if (!TrickHasTrump(g)) {
    if (value < 4) TRY(v.Excuse());
    TRY(v.RuffSafe('A'));
  } else {
    if (value < 4) TRY(v.Excuse());
    TRY(v.LowestTrumpAbove(HighestInTrick(g)));
    TRY(v.Excuse());
    TRY(v.LowestTrumpNotPetit());
  }
  if (value < 4) TRY(v.Excuse());
  return v.LowestTrump();
}

int TakerSecond(const View& v) {
  const VivarGameRecord& g = *v.g;
  const HandBits& h = *v.h;
  int asked = v.asked;
  int lead = g.trick[g.leader];
  int later[VivarSeatCount - 1];
  int nLater = SeatsToPlay(g, v.r, later);
  auto nobodyLaterBeats = [&](int c) {
    for (int k = 0; k < nLater; ++k)
      if (CanBeat(h, later[k], c)) return false;
    return true;
  };
  if (asked != VivarSuitTrump && v.hasSuit) {
    TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, lead, asked) && nobodyLaterBeats(c); }));
    return v.LowestOrExcuse(asked);
  }
  bool laterHoldSuit = false;
  for (int k = 0; k < nLater; ++k)
    if (SeatHoldsSuit(h, later[k], asked)) laterHoldSuit = true;
  if (v.hasTrump && (!laterHoldSuit || asked == VivarSuitTrump)) {
    bool leadIsTrump = VivarIsTrump(lead);
    TRY(v.LowestAmong(kTrumpBits,
                      [&](int c) { return VivarIsTrump(c) && nobodyLaterBeats(c) && (!leadIsTrump || c > lead); }));
    TRY(v.LowestAmong(kTrumpBits, [&](int c) { return VivarIsTrump(c) && (!leadIsTrump || c > lead); }));
    TRY(v.Excuse());
    TRY(v.LowestTrumpNotPetit());
    return v.RuffSafe('A');
  }
  if (v.hasTrump) {
    TRY(v.RuffSafe('B'));
    TRY(v.LowestTrumpNotPetit());
    return v.RuffSafe('C');
  }
  TRY(v.Excuse());
  return v.LowestValue();
}

int TakerThird(const View& v) {
  const VivarGameRecord& g = *v.g;
  const HandBits& h = *v.h;
  int asked = v.asked;
  if (asked != VivarSuitTrump && v.hasSuit) return v.LowestOrExcuse(asked);
  if (!v.hasTrump) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  if (TrickHas(g, VivarCardPetit)) return v.HighestTrump();
  int top = TopTrumpPlayed(g);
  if (TrickValue(g, v.r) < 3) TRY(v.Excuse());
  TRY(v.LowestTrumpNotPetitAbove(top));
  if (SeatHoldsSuit(h, VivarNextSeat(v.r), asked) || TrickHasTrump(g)) {
    TRY(v.LowestTrumpAbove(top));
    TRY(v.Excuse());
    TRY(v.LowestTrumpNotPetit());
    return v.RuffSafe('A');
  }
  TRY(v.RuffSafe('D'));
  TRY(v.Excuse());
  TRY(v.LowestTrumpNotPetit());
  return v.RuffSafe('A');
}

int TakerChoice(const View& v) {
  const VivarGameRecord& g = *v.g;
  bool leads = g.leader == v.r || v.asked == VivarSuitExcuse || v.asked == VivarSuitNone;
  if (leads) return TakerLead(v);
  if (!v.hasSuit && v.hasExcuse && v.cards < 3 && g.excuseHolder[v.r]) return VivarCardExcuse;
  int pos = (v.r - g.leader) & 3;
  if (pos == kLastPlace) return TakerLast(v);
  if (pos == kSecondPlace) return TakerSecond(v);
  return TakerThird(v);
}

// Facts about the taker that a defender weighs.
struct TakerFacts {
  int taker;
  bool petitAlive, takerMostTrumps, takerHasPetit, takerVoid, allSuitsPlayed;
  bool holds[VivarSuitExcuse + 1];  // by suit code
  int longest;
};

TakerFacts LookAtTaker(const View& v) {
  const VivarGameRecord& g = *v.g;
  const HandBits& h = *v.h;
  TakerFacts f;
  f.taker = g.taker & 3;
  f.petitAlive = false;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (s != f.taker && SeatHoldsCard(h, s, VivarCardPetit)) f.petitAlive = true;
  int takerTrumps = CountSuitOf(h, f.taker, VivarSuitTrump);
  f.takerMostTrumps = true;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (s != f.taker && CountSuitOf(h, s, VivarSuitTrump) > takerTrumps) f.takerMostTrumps = false;
  f.takerHasPetit = SeatHoldsCard(h, f.taker, VivarCardPetit);
  f.takerVoid = takerTrumps == 0;
  f.longest = VivarSuitFirst;
  int most = -1;
  for (int s = 0; s <= VivarSuitExcuse; ++s) f.holds[s] = s >= VivarSuitFirst && SeatHoldsSuit(h, f.taker, s);
  for (int s = VivarSuitFirst; s <= VivarSuitLast; ++s) {
    int n = CountSuitOf(h, f.taker, s);
    if (n > most) {
      most = n;
      f.longest = s;
    }
  }
  const uint8_t* played = v.table->playedSuits;
  // Without branches: which suits were played is anyone's guess.
  f.allSuitsPlayed = (played[1] != 0) & (played[2] != 0) & (played[3] != 0) & (played[4] != 0);
  return f;
}

// The first low card of suit s for which the suit is not risky.
int GoodLowCard(const View& v, int s) {
  const HandBits& h = *v.h;
  if (SuitRisky(*v.rules, h, s)) return 0;
  // A plain hand: the suit's low cards among its bits (79 is never a low card).
  if (v.plain)
    return IsSuitCode(s) ? View::LowestIn(v.bits & kCardTables.low[s] & ~(CardBits(1) << VivarTrickEmpty),
                                          [](int) { return true; })
                         : 0;
  return v.Lowest([s](int c) { return VivarCardSuit(c) == s && IsLow(c); });
}

// GoodLowCard by suit, each worked out once: the hands do not change while a
// defender draws suits, so the draws only look the answers up.
class GoodLowCards {
 public:
  explicit GoodLowCards(const View& v) : v_(v) {
    for (int& c : card_) c = -1;
  }
  int operator()(int s) {
    int& c = card_[s];
    if (c < 0) c = GoodLowCard(v_, s);
    return c;
  }

 private:
  const View& v_;
  int card_[7];
};

// int(5 * min(vrRandFloat(), 1)): the state is below 2^31, so the float is
// below 1 and the product exact.
int DrawSuit() { return static_cast<int>((uint64_t{vrRand()} * 5) >> 31); }


// Up to `draws` suit draws: the good low card of the first suit drawn that
// `accept` takes and that has one. Every draw counts, as the generator's
// sequence goes on from there; when no suit can answer, the draws are only
// stepped through.
template <class Accept>
int DrawGoodLowCard(VivarSkipMemo& skips, int draws, GoodLowCards& good, Accept accept) {
  constexpr int kSuitsDrawn = 5;  // DrawSuit gives 0..4
  unsigned answers = 0;
  for (int s = 0; s < kSuitsDrawn; ++s)
    if (accept(s) && good(s)) answers |= 1u << s;
  if (!answers) {
    Skip(skips, draws);
    return 0;
  }
  for (int k = 0; k < draws; ++k) {
    int s = DrawSuit();
    if ((answers >> s) & 1) return good(s);
  }
  return 0;
}

int DefenderLead(const View& v, const TakerFacts& f) {
  const HandBits& h = *v.h;
  const uint8_t* played = v.table->playedSuits;
  if (VivarOldTrickHadTrump(*v.table) && f.takerHasPetit) TRY(v.HighestTrumpNotPetit());
  if (v.asked == VivarSuitExcuse) TRY(v.Highest([](int c) { return !VivarIsTrump(c) && !IsLow(c); }));
  auto safeHigh = [&](int c) {
    int s = VivarCardSuit(c);
    return !VivarIsTrump(c) && played[s] && f.holds[s] && !CanBeat(h, f.taker, c);
  };
  CardBits playedHeld = 0;  // the cards of the suits played that the taker holds
  for (int s = 0; s < kSuitCodes; ++s)
    if (played[s] && f.holds[s]) playedHeld |= kCardTables.suit[s];
  TRY(v.plain ? View::HighestIn(v.bits & playedHeld & ~kTrumpBits, safeHigh) : v.Highest(safeHigh));
  if (v.onlyTrumps) TRY(v.HighestTrumpNotPetit());
  auto voidTest = [&](int s) { return !f.takerVoid || !f.holds[s]; };
  GoodLowCards good(v);
  if (VivarNextSeat(v.r) == static_cast<uint32_t>(f.taker)) {
    if (!f.allSuitsPlayed) {
      TRY(DrawGoodLowCard(*v.skips, 96, good, [&](int s) { return !played[s] && s != f.longest; }));
      TRY(DrawGoodLowCard(*v.skips, 96, good, [&](int s) { return !played[s]; }));
    }
    TRY(DrawGoodLowCard(*v.skips, 64, good, [&](int s) { return voidTest(s) && s != f.longest; }));
    TRY(DrawGoodLowCard(*v.skips, 64, good, voidTest));
    for (int s = VivarSuitNone; s <= VivarSuitTrump; ++s)
      if (voidTest(s)) TRY(good(s));
  } else {
    TRY(DrawGoodLowCard(*v.skips, 96, good, [&](int s) { return played[s] && voidTest(s) && s != f.longest; }));
    TRY(DrawGoodLowCard(*v.skips, 96, good, [&](int s) { return played[s] && voidTest(s); }));
    if (!f.petitAlive && !f.takerMostTrumps)
      TRY(v.LowestAmong(kTrumpNotPetitBits, [](int c) { return c >= VivarTrump(2) && c <= VivarTrump(7); }));
  }
  if (f.takerVoid) {
    static const int kOrder[4] = {3, 4, 1, 2};
    for (int s : kOrder)
      if (!f.holds[s]) {
        TRY(v.LowestOfSuit(s));
        break;
      }
  }
  TRY(v.LowestAmong(kLowBits, [&](int c) {
    int s = VivarCardSuit(c);
    return IsLow(c) && s != f.longest && !SuitRisky(*v.rules, h, s);
  }));
  TRY(v.LowestAmong(kLowBits, [&](int c) { return IsLow(c) && !SuitRisky(*v.rules, h, VivarCardSuit(c)); }));
  TRY(v.LowestAmong(kLowBits, [&](int c) { return IsLow(c) && VivarCardSuit(c) != f.longest; }));
  return v.LowestValue();
}

int DefenderLast(const View& v, const TakerFacts& f) {
  const VivarGameRecord& g = *v.g;
  int asked = v.asked;
  int takerCard = g.trick[f.taker];
  int likely = LikelyOverPlayed(*v.rules, v.r);
  if (asked != VivarSuitTrump && v.hasSuit) {
    TRY(v.HighestOfAskedWhere([&](int c) { return IsHonour(c) && Beats(c, takerCard, asked); }));
    bool allLow = true;
    for (int s = 0; s < VivarSeatCount; ++s)
      if (g.trick[s] != VivarTrickEmpty && !IsLow(g.trick[s])) allLow = false;
    if (likely == f.taker && allLow) return v.LowestOfSuit(asked);
    if (VivarNextSeat(f.taker) != static_cast<uint32_t>(v.r))
      TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, takerCard, asked); }));
    return likely == f.taker ? v.LowestOfSuit(asked) : v.HighestOfSuit(asked);
  }
  if (asked == VivarSuitTrump && v.hasTrump) {
    TRY(v.Excuse());
    TRY(v.LowestTrumpAbove(TopTrumpPlayed(g)));
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  if (!v.hasTrump) {
    if (likely == f.taker) {
      TRY(v.Excuse());
      return v.LowestValue();
    }
    TRY(v.HighestHonour());
    if (v.cards <= 6) TRY(v.Excuse());
    return v.LowestValue();
  }
  if (TrickValue(g, v.r) < 4) TRY(v.Excuse());
  TRY(v.LowestTrumpAbove(TopTrumpPlayed(g)));
  TRY(v.Petit());
  return v.LowestTrump();
}

int DefenderSecondAfterTaker(const View& v, const TakerFacts& f) {
  const VivarGameRecord& g = *v.g;
  const HandBits& h = *v.h;
  int asked = v.asked;
  int takerCard = g.trick[f.taker];
  if (v.hasSuit && asked != VivarSuitTrump) {
    TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, takerCard, asked); }));
    return v.LowestOrExcuse(asked);
  }
  if (asked == VivarSuitTrump && v.hasTrump) {
    TRY(v.Excuse());
    TRY(v.LowestTrumpAbove(takerCard == VivarCardExcuse ? VivarCardNone : takerCard));
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  if (!v.hasTrump) {
    int later[VivarSeatCount - 1];
    int n = SeatsToPlay(g, v.r, later);
    bool someoneBeats = false;
    for (int k = 0; k < n; ++k)
      if (CanBeat(h, later[k], takerCard)) someoneBeats = true;
    if (!someoneBeats) {
      TRY(v.Excuse());
      return v.LowestValue();
    }
    TRY(v.HighestHonour());
    TRY(v.Excuse());
    return v.LowestValue();
  }
  TRY(v.Petit());
  return v.LowestTrump();
}

int DefenderSecondBeforeTaker(const View& v, const TakerFacts& f) {
  const VivarGameRecord& g = *v.g;
  const HandBits& h = *v.h;
  int asked = v.asked;
  int lead = g.trick[g.leader];
  const uint8_t* played = v.table->playedSuits;
  if (asked == VivarSuitTrump && v.hasTrump) {
    TRY(v.LowestTrumpAbove(VivarIsTrump(lead) ? lead : 1));
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  if (v.hasSuit) {
    TRY(v.HighestOfAskedWhere([&](int c) { return played[asked] && !CanBeat(h, f.taker, c); }));
    if (CanBeat(h, f.taker, lead)) return v.LowestOrExcuse(asked);
    return v.HighestOfSuit(asked);
  }
  if (!v.hasTrump) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  if (!f.holds[asked <= VivarSuitExcuse ? asked : VivarSuitNone]) return v.LowestTrump();
  TRY(v.Petit());
  return v.LowestTrump();
}

// A defender who must trump: over the highest trump played when it can;
// else, while the taker is void in the asked suit, any trump but the Petit.
int TrumpOverTheTop(const View& v, const TakerFacts& f, int asked) {
  const VivarGameRecord& g = *v.g;
  TRY(v.LowestTrumpAbove(TopTrumpPlayed(g)));
  if (!f.holds[asked <= VivarSuitExcuse ? asked : VivarSuitNone]) {
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  TRY(v.Petit());
  return v.LowestTrump();
}

int DefenderThirdBeforeTaker(const View& v, const TakerFacts& f) {
  const VivarGameRecord& g = *v.g;
  const HandBits& h = *v.h;
  int asked = v.asked;
  const uint8_t* played = v.table->playedSuits;
  if (!v.hasTrump && (!v.hasSuit || asked == VivarSuitTrump)) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  if (v.hasTrump && (asked == VivarSuitTrump || !v.hasSuit)) return TrumpOverTheTop(v, f, asked);
  TRY(v.HighestOfAskedWhere([&](int c) { return played[asked] && !CanBeat(h, f.taker, c); }));
  bool takerBeatsSome = false;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (s != v.r && g.trick[s] != VivarTrickEmpty && CanBeat(h, f.taker, g.trick[s])) takerBeatsSome = true;
  if (!takerBeatsSome) return v.HighestOfSuit(asked);
  return v.LowestOrExcuse(asked);
}

int DefenderThirdAfterTaker(const View& v, const TakerFacts& f) {
  const VivarGameRecord& g = *v.g;
  int asked = v.asked;
  int takerCard = g.trick[f.taker];
  int likely = LikelyOverPlayed(*v.rules, v.r);
  if (v.hasSuit && asked != VivarSuitTrump) {
    TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, takerCard, asked); }));
    return v.LowestOrExcuse(asked);
  }
  if (asked == VivarSuitTrump && v.hasTrump) {
    if (TrickHas(g, VivarCardPetit)) return v.HighestTrump();
    TRY(v.LowestTrumpAbove(HighestInTrick(g)));
    if (likely != f.taker) TRY(v.Petit());
    TRY(v.Excuse());
    return v.LowestTrump();
  }
  if (!v.hasTrump) {
    TRY(v.Excuse());
    if (likely == f.taker) return v.LowestValue();
    TRY(v.HighestHonour());
    return v.LowestValue();
  }
  return TrumpOverTheTop(v, f, asked);
}

int DefenderChoice(const View& v) {
  const VivarGameRecord& g = *v.g;
  TakerFacts f = LookAtTaker(v);
  bool leads = g.leader == v.r || v.asked == VivarSuitExcuse || v.asked == VivarSuitNone;
  if (leads) return DefenderLead(v, f);
  int pos = (v.r - g.leader) & 3;
  int c;
  if (pos == kLastPlace)
    c = DefenderLast(v, f);
  else if (pos == kSecondPlace)
    c = g.leader == f.taker ? DefenderSecondAfterTaker(v, f) : DefenderSecondBeforeTaker(v, f);
  else
    c = VivarNextSeat(v.r) == static_cast<uint32_t>(f.taker) ? DefenderThirdBeforeTaker(v, f)
                                                             : DefenderThirdAfterTaker(v, f);
  // Never hand the Petit to a taker who is winning the trick with a trump.
  int takerCard = g.trick[f.taker];
  if (c == VivarCardPetit && (VivarIsTrump(takerCard) || takerCard == VivarTrickEmpty) &&
      LikelyOverPlayed(*v.rules, v.r) == f.taker) {
    int other = v.LowestTrumpNotPetit();
    if (other) c = other;
  }
  return c;
}
#undef TRY
}  // namespace

int VivarLikelyTrickWinner(const VivarRules& rules, const int* seats, int count) {
  const VivarGameRecord& g = rules.game;
  int taker = g.taker & 3;
  const uint8_t* trick = g.trick;
  int winner = VivarSeatNone;
  if (g.cardsLeft == 0 && VivarTakerWonNoTrick(rules))
    for (int k = 0; k < count && winner < 0; ++k)
      if (trick[seats[k]] == VivarCardExcuse) winner = seats[k];
  if (winner < 0 && g.cardsLeft == 0 && trick[taker] == VivarCardExcuse &&
      (g.chelemDeclared || g.pileCounts[taker] == 74))
    winner = taker;
  int best = -1;
  if (winner < 0) {
    for (int k = 0; k < count; ++k) {
      int c = trick[seats[k]];
      int suit = VivarCardSuit(c);
      if (c == VivarTrickEmpty || c == VivarCardNone || (suit != g.leadSuit && suit != VivarSuitTrump)) continue;
      if (VivarCardIndexInSuit(c) >= best) {
        best = VivarCardIndexInSuit(c);
        winner = seats[k];
      }
    }
  } else {
    best = VivarCardIndexInSuit(trick[winner]);
  }
  if (winner < 0 || winner == taker) return taker;
  // A taker still to play is expected to take the trick.
  int takerIndex = trick[taker] == VivarTrickEmpty ? VivarTrickEmpty : VivarCardIndexInSuit(trick[taker]);
  if (takerIndex >= best) return taker;
  return winner;
}

bool VivarSuitRiskyForDefence(const VivarRules& rules, int suit) {
  const VivarGameRecord& g = rules.game;
  int taker = g.taker & 3;
  if (VivarHasSuit(g.hands[taker], 18, suit)) return false;
  for (int s = 0; s < VivarSeatCount; ++s) {
    if (s == taker) continue;
    bool low = false;
    for (int i = 0; i < 18; ++i) {
      int c = g.hands[s][i];
      if (c && VivarCardSuit(c) == suit && VivarCardRankValue(c) == 1) low = true;
    }
    if (!low) return true;
  }
  return false;
}

bool VivarOldTrickHadTrump(const VivarTable& t) {
  for (int i = 0; i < 4; ++i)
    if (VivarIsTrump(t.pastTricks[i])) return true;
  return false;
}

namespace {
// A plain hand for the rule of a legal card, read off its masks: its suits
// held are its counts by suit code (empty slots hold none), and a trump over
// the highest trump of the trick is a trump bit above it.
struct MasksView {
  const HandBits& h;
  int s;
  bool HoldsSuit(int code) const { return h.count[s][code] != 0; }
  bool HoldsTrumpAbove(int high) const { return (h.seat[s] & kCardTables.beats[high]) != 0; }
};

// VivarRobotPlayCard on the hands as just taken.
int PlayTaken(VivarRules& rules, VivarTable& t, int card) {
  VivarGameRecord& g = rules.game;
  HandBits& h = rules.robots.hands;
  int seat = g.currentPlayer & 3;
  uint8_t* hand = g.hands[seat];
  bool opening = true;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (g.trick[s] != VivarTrickEmpty) opening = false;
  auto playable = [&](int c) {
    if (c < VivarCardFirst || c > VivarCardExcuse || !SeatHoldsCard(h, seat, c)) return false;
    return opening || (h.plain[seat] ? VivarLegalPlayOn(g, c, seat, MasksView{h, seat}) : VivarIsLegalPlay(rules, c, seat));
  };
  if (!playable(card)) {
    card = 0;
    for (int i = 0; i < 18 && !card; ++i)
      if (playable(hand[i])) card = hand[i];
    if (!card) return 0;
  }
  // In a plain hand the card's slot is the number of cards below it.
  int slot = h.plain[seat] ? Popcount(h.seat[seat] & ((CardBits(1) << card) - 1)) : 0;
  if (slot >= kHandSlots || hand[slot] != card) slot = 0;
  while (hand[slot] != card) ++slot;
  int suit = VivarPlayCard(rules, card, seat);
  VivarLockRecord(t);
  if (opening) {
    if (g.leadSuit == VivarSuitNone || g.leadSuit == VivarSuitExcuse) g.leadSuit = static_cast<uint8_t>(suit);
  } else if (g.leadSuit >= VivarSuitExcuse || (g.leadSuit == VivarSuitNone && card != VivarCardExcuse)) {
    g.leadSuit = static_cast<uint8_t>(suit);
  }
  uint8_t left = VivarRemoveCardFromHand(rules, slot, seat);
  PlayedFrom(h, seat, slot, hand);
  if (!opening) g.cardsLeft = left;
  g.currentPlayer = VivarNextSeat(g.currentPlayer);
  if (!opening && g.currentPlayer == g.leader) {
    int winner = VivarTrickWinner(rules);
    g.leader = static_cast<uint8_t>(winner);
    g.currentPlayer = static_cast<uint32_t>(winner);
    ++g.phase;
  }
  MenuGameMarkRecordChanged(rules);
  VivarUnlockRecord(t);
  return card;
}
}  // namespace

int VivarRobotPlayCard(VivarRules& rules, VivarTable& t, int card) {
  TakeHands(rules.robots.hands, rules.game.hands);
  return PlayTaken(rules, t, card);
}

void VivarRobotChooseCardTaker(VivarRules& rules, VivarTable& t) {
  TakeHands(rules.robots.hands, rules.game.hands);
  View v = Look(rules, t, rules.game.currentPlayer & 3);
  PlayTaken(rules, t, TakerChoice(v));  // the robot's choice leaves the hands as taken
}

void VivarRobotChooseCardDefender(VivarRules& rules, VivarTable& t) {
  PrefetchSkips(rules.robots.skips, vrRandGetSeed());  // a lead may skip draws from here
  TakeHands(rules.robots.hands, rules.game.hands);
  View v = Look(rules, t, rules.game.currentPlayer & 3);
  PlayTaken(rules, t, DefenderChoice(v));
  for (int s = 0; s < VivarSeatCount; ++s) t.playedSuits[VivarCardSuit(rules.game.trick[s])] = 1;
}

void VivarRobotPlayTurn(VivarRules& rules, VivarTable& t) {
  const VivarGameRecord& g = rules.game;
  int a = t.actingSeat;
  if (!VivarIsSeat(a) || static_cast<uint32_t>(a) != g.currentPlayer || g.phase != VivarPhasePlay) return;
  if (rules.seatHasPlayed[a] && g.trick[a] == VivarCardNone && !rules.robotsInGame && !rules.soloGame) return;
  int empty = 0;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (g.trick[s] == VivarTrickEmpty) ++empty;
  if ((empty == VivarSeatCount && static_cast<uint32_t>(a) != g.leader) || empty == 0) return;
  auto threeRobots = [&rules] {
    int robots = 0;
    for (int s = 0; s < VivarSeatCount; ++s) robots += VivarSeatIsRobot(rules, s);
    return robots == VivarSeatCount - 1;
  };
  if (rules.soloGame || !rules.sendPending || threeRobots()) {
    if (t.now - t.stepTime < t.robotDelay + kRobotPauseBeyondSetting) return;
    t.stepTime = t.now;
  }
  if (g.trick[a] != VivarTrickEmpty) return;
  if (static_cast<uint32_t>(a) == g.taker)
    VivarRobotChooseCardTaker(rules, t);
  else
    VivarRobotChooseCardDefender(rules, t);
}
