/*
 * Sorts and scores piles of card bytes and turns game results into numbers through small bounded
 * tables. The order and value of a card come from the tables in the header; counting points first
 * sorts the pile by key, so that low cards at the front can be paired with high ones at the back.
 * Nothing here keeps state between calls.
 */
#include "game/card_rules.h"

#include <algorithm>
#include <cstring>

#include "game/game_record.h"

int vivar_CompareCardKeys(const void* a, const void* b) {
  uint8_t ka = static_cast<uint8_t>(VivarCardSortKey(*static_cast<const uint8_t*>(a)));
  uint8_t kb = static_cast<uint8_t>(VivarCardSortKey(*static_cast<const uint8_t*>(b)));
  return ka < kb ? -1 : 1;
}

int vivar_CompareCardBytes(const void* a, const void* b) {
  return *static_cast<const uint8_t*>(a) < *static_cast<const uint8_t*>(b) ? -1 : 1;
}

// Orders by the raw card byte, not by sort key; the last argument is ignored.
void VivarSortCards(uint8_t* cards, size_t count, size_t) {
  // A hand is sorted again after every card played, and is mostly in order.
  if (!std::is_sorted(cards, cards + count)) std::sort(cards, cards + count);
}

void VivarSortCardsByKey(uint8_t* cards, size_t count) {
  auto byKey = [](uint8_t a, uint8_t b) { return VivarCardSortKey(a) < VivarCardSortKey(b); };
  // The counting sort's copy holds 320 cards, so a longer pile goes to the library sort.
  if (count > 320) {
    std::stable_sort(cards, cards + count, byKey);
    return;
  }
  // Stable and without a heap buffer: an insertion sort for a hand, a
  // counting sort by key for the piles.
  if (count > 24) {
    uint8_t copy[320];
    // Counts are stored one slot up, so after the running sum start[k] is the number of cards with
    // a key below k. Keys 3, 3, 60 give start[3] = 0 and start[60] = 2. Key 255 counts in slot
    // 256, hence 257 entries.
    uint16_t start[257] = {};
    for (size_t i = 0; i < count; ++i) ++start[VivarCardSortKey(cards[i]) + 1];
    for (int k = 1; k <= 256; ++k) start[k] = static_cast<uint16_t>(start[k] + start[k - 1]);
    std::memcpy(copy, cards, count);
    for (size_t i = 0; i < count; ++i) cards[start[VivarCardSortKey(copy[i])]++] = copy[i];
    return;
  }
  for (size_t i = 1; i < count; ++i) {
    uint8_t c = cards[i];
    int key = VivarCardSortKey(c);
    size_t j = i;
    // The strict comparison leaves equal keys in their order, which keeps the sort stable.
    for (; j > 0 && VivarCardSortKey(cards[j - 1]) > key; --j) cards[j] = cards[j - 1];
    cards[j] = c;
  }
}

int VivarCountOudlers(const uint8_t* cards, size_t count) {
  int n = 0;
  for (size_t i = 0; i < count; ++i)
    if (VivarIsOudler(cards[i])) ++n;
  return n;
}

int VivarCountPoints(uint8_t* cards, size_t count) {
  // Without this, count - 1 would wrap around to a huge index.
  if (count == 0) return 0;
  VivarSortCardsByKey(cards, count);
  int points = 0;
  // Cards 1, 2, 14, 57 pair as 1 with 57 and 2 with 14, each worth 14 - 9 = 5, so 10 points; two
  // low cards make 1.
  for (size_t front = 0, back = count - 1; front < back; ++front, --back) {
    int a = VivarCardRankValue(cards[front]);
    int b = VivarCardRankValue(cards[back]);
    if (a > 10)
      points += a - 9;
    else if (b < 11)
      points += 1;
    else
      points += b - 9;
  }
  return points;
}

int VivarPointsNeeded(int oudlers) {
  static const int kNeeded[4] = {56, 51, 41, 36};
  // A count outside 0 to 3 takes the nearest entry.
  return kNeeded[std::clamp(oudlers, 0, 3)];
}

int VivarPoigneeBonus(int level) {
  static const int kBonus[4] = {0, 20, 30, 40};
  return level >= 0 && level <= 3 ? kBonus[level] : 0;
}

int VivarContractMultiplier(int contract) {
  static const int kMultiplier[VivarGardeContre + 1] = {1, 1, 2, 4, 6};
  return contract >= VivarContractNone && contract <= VivarGardeContre ? kMultiplier[contract] : 1;
}
