#include "game/rules/card_rules.h"

#include <algorithm>
#include <cstring>

#include "game/rules/game_record.h"

int vivar_CompareCardKeys(const void* a, const void* b) {
  uint8_t ka = static_cast<uint8_t>(VivarCardSortKey(*static_cast<const uint8_t*>(a)));
  uint8_t kb = static_cast<uint8_t>(VivarCardSortKey(*static_cast<const uint8_t*>(b)));
  return ka < kb ? -1 : 1;
}

int vivar_CompareCardBytes(const void* a, const void* b) {
  return *static_cast<const uint8_t*>(a) < *static_cast<const uint8_t*>(b) ? -1 : 1;
}

namespace {
// Sorts a hand of distinct card bytes below 128 and empty slots through a
// card mask: the empty slots first, then the cards read back in order. False
// (nothing done) for other bytes or a card twice.
bool SortHandByMask(uint8_t* cards, size_t count) {
  uint64_t half[2] = {0, 0};
  size_t empty = 0;
  for (size_t i = 0; i < count; ++i) {
    int c = cards[i];
    if (c >= 128) return false;
    uint64_t bit = uint64_t{1} << (c & 63);
    if (c == 0) {
      ++empty;
    } else {
      if (half[c >> 6] & bit) return false;
      half[c >> 6] |= bit;
    }
  }
  uint8_t* out = cards;
  for (size_t i = 0; i < empty; ++i) *out++ = 0;
  for (int h = 0; h < 2; ++h)
    for (uint64_t w = half[h]; w; w &= w - 1) *out++ = static_cast<uint8_t>(64 * h + __builtin_ctzll(w));
  return true;
}
}  // namespace

void VivarSortCards(uint8_t* cards, size_t count, size_t) {
  // A hand is sorted again after every card played, and is mostly in order.
  if (std::is_sorted(cards, cards + count)) return;
  if (count <= 24 && SortHandByMask(cards, count)) return;
  std::sort(cards, cards + count);
}

namespace {
// The sort keys in use, numbered in their order: per card byte, its key's
// number (VivarCardSortKey: the table's key below byte 80, 255 past it).
constexpr int kKeyRanks = 64;
struct KeyRank {
  uint8_t rank[256];
  int count;
};
constexpr int SortKeyOf(int c) { return c < vivar_cards::kBytes ? vivar_cards::kTables.sortKey[c] : 255; }
constexpr KeyRank MakeKeyRank() {
  bool used[256] = {};
  for (int c = 0; c < 256; ++c) used[SortKeyOf(c)] = true;
  uint8_t number[256] = {};
  int n = 0;
  for (int k = 0; k < 256; ++k)
    if (used[k]) number[k] = static_cast<uint8_t>(n++);
  KeyRank t{};
  for (int c = 0; c < 256; ++c) t.rank[c] = number[SortKeyOf(c)];
  t.count = n;
  return t;
}
constexpr KeyRank kKeyRank = MakeKeyRank();
static_assert(kKeyRank.count <= kKeyRanks, "the hands' counting sort holds every key");
}  // namespace

void VivarSortCardsByKey(uint8_t* cards, size_t count) {
  auto byKey = [](uint8_t a, uint8_t b) { return VivarCardSortKey(a) < VivarCardSortKey(b); };
  if (count > 320) {
    std::stable_sort(cards, cards + count, byKey);
    return;
  }
  // Stable and without a heap buffer: counting sorts by key.
  // (over the key numbers: a pile is counted at every deal)
  if (count > 24) {
    uint8_t copy[320];
    uint16_t start[kKeyRanks + 1] = {};
    for (size_t i = 0; i < count; ++i) ++start[kKeyRank.rank[cards[i]] + 1];
    for (int k = 1; k <= kKeyRank.count; ++k) start[k] = static_cast<uint16_t>(start[k] + start[k - 1]);
    std::memcpy(copy, cards, count);
    for (size_t i = 0; i < count; ++i) cards[start[kKeyRank.rank[copy[i]]]++] = copy[i];
    return;
  }
  // A hand, often already in key order (the key numbers rise with the keys):
  // else a counting sort over the key numbers, eight counts to a word (a
  // hand's counts stay below 256), their running sums taken a word at a time.
  bool ordered = true;
  for (size_t i = 1; i < count; ++i) ordered &= kKeyRank.rank[cards[i - 1]] <= kKeyRank.rank[cards[i]];
  if (ordered) return;
  constexpr int kWords = (kKeyRank.count + 7) / 8;
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  uint64_t counts[kWords] = {};
  uint8_t rankOf[24], copy[24];
  for (size_t i = 0; i < count; ++i) {
    const int rank = kKeyRank.rank[cards[i]];
    rankOf[i] = static_cast<uint8_t>(rank);
    copy[i] = cards[i];
    counts[rank >> 3] += uint64_t{1} << (8 * (rank & 7));
  }
  // Where each key number starts: the sum of the counts before it (a byte's
  // product with kOnes sums the bytes up to it).
  uint8_t start[kWords * 8];
  uint64_t before = 0;
  for (int w = 0; w < kWords; ++w) {
    const uint64_t upTo = counts[w] * kOnes;
    const uint64_t starts = (upTo << 8) + before * kOnes;
    std::memcpy(start + 8 * w, &starts, 8);
    before += upTo >> 56;
  }
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte k of a word is key number 8w + k");
  for (size_t i = 0; i < count; ++i) cards[start[rankOf[i]]++] = copy[i];
}

int VivarCountOudlers(const uint8_t* cards, size_t count) {
  int n = 0;
  for (size_t i = 0; i < count; ++i)
    if (VivarIsOudler(cards[i])) ++n;
  return n;
}

int VivarCountPoints(uint8_t* cards, size_t count) {
  if (count == 0) return 0;
  VivarSortCardsByKey(cards, count);
  int points = 0;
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
