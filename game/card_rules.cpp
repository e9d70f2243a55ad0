#include "game/card_rules.h"

#include <algorithm>

#include "game/game_record.h"

int VivarCardSuit(int c) {
  if (c >= 1 && c <= 56) return (c - 1) / 14 + 1;
  if (c >= 57 && c <= 77) return VivarSuitTrump;
  if (c == 78) return VivarSuitExcuse;
  if (c == 79) return VivarSuitTrump;  // an empty trick place counts with the trumps
  return 0;
}

int VivarCardIndexInSuit(int c) {
  if (c >= 1 && c <= 56) return (c - 1) % 14;
  if (c >= 57 && c <= 77) return c;
  if (c == 78) return 0;
  return -1;
}

int VivarCardRankValue(int c) {
  if (c >= 1 && c <= 56) {
    int i = (c - 1) % 14;
    return i < 10 ? 1 : i + 1;
  }
  if (c == 57 || c == 77 || c == 78) return 14;
  return 1;
}

int VivarCardSortKey(int c) {
  if (c >= 1 && c <= 56) {
    int i = (c - 1) % 14;
    return i < 10 ? i : 50 + i;
  }
  if (c >= 58 && c <= 76) return c - 48;
  if (c == 57 || c == 77 || c == 78) return 100;
  return 255;
}

int VivarCardStrengthKey(int c) {
  if (c >= 57 && c <= 77) return c + 12;
  return VivarCardSortKey(c);
}

int vivar_CompareCardKeys(const void* a, const void* b) {
  uint8_t ka = static_cast<uint8_t>(VivarCardSortKey(*static_cast<const uint8_t*>(a)));
  uint8_t kb = static_cast<uint8_t>(VivarCardSortKey(*static_cast<const uint8_t*>(b)));
  return ka < kb ? -1 : 1;
}

int vivar_CompareCardBytes(const void* a, const void* b) {
  return *static_cast<const uint8_t*>(a) < *static_cast<const uint8_t*>(b) ? -1 : 1;
}

void VivarSortCards(uint8_t* cards, size_t count, size_t) { std::sort(cards, cards + count); }

void VivarSortCardsByKey(uint8_t* cards, size_t count) {
  std::stable_sort(cards, cards + count, [](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(VivarCardSortKey(a)) < static_cast<uint8_t>(VivarCardSortKey(b));
  });
}

int VivarCountOudlers(const uint8_t* cards, size_t count) {
  int n = 0;
  for (size_t i = 0; i < count; ++i)
    if (cards[i] == 57 || cards[i] == 77 || cards[i] == 78) ++n;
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

bool VivarCardIsNotKing(int c) { return c != 14 && c != 28 && c != 42 && c != 56; }

bool VivarCardIsOfSuit(int c, int suit) {
  if (c >= 57 && c <= 77) return true;
  if (c >= 1 && c <= 56) return VivarCardSuit(c) == suit;
  return false;
}

bool VivarCardIsLow(int c) { return c >= 1 && c <= 56 && (c - 1) % 14 <= 9; }

int VivarPointsNeeded(int oudlers) {
  static const int kNeeded[4] = {56, 51, 41, 36};
  return kNeeded[std::clamp(oudlers, 0, 3)];
}

int VivarPoigneeBonus(int level) {
  static const int kBonus[4] = {0, 20, 30, 40};
  return level >= 0 && level <= 3 ? kBonus[level] : 0;
}

int VivarContractMultiplier(int contract) {
  static const int kMultiplier[5] = {1, 1, 2, 4, 6};
  return contract >= 0 && contract <= 4 ? kMultiplier[contract] : 1;
}
