// Cards and the rules of the game as functions of card bytes and of the one
// game record. The card and suit codes are those of game/card_codes.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/card_codes.h"
#include "game/contracts.h"

// Per card byte 0..79, the values the calls below give (inline: the robots
// and the checks ask them millions of times a second).
namespace vivar_cards {
struct Tables {
  int8_t suit[80], indexInSuit[80], rankValue[80];
  uint8_t sortKey[80];
};
constexpr Tables MakeTables() {
  Tables t{};
  for (int c = 0; c < 80; ++c) {
    int i = (c - 1) % 14;
    bool suited = c >= 1 && c <= 56, trump = c >= 57 && c <= 77;
    // An empty trick place (79) counts with the trumps.
    t.suit[c] = static_cast<int8_t>(suited ? (c - 1) / 14 + 1 : (trump || c == 79) ? 5 : c == 78 ? 6 : 0);
    t.indexInSuit[c] = static_cast<int8_t>(suited ? i : trump ? c : c == 78 ? 0 : -1);
    bool oudler = c == 57 || c == 77 || c == 78;
    t.rankValue[c] = static_cast<int8_t>(suited ? (i < 10 ? 1 : i + 1) : oudler ? 14 : 1);
    t.sortKey[c] = static_cast<uint8_t>(suited ? (i < 10 ? i : 50 + i) : (c >= 58 && c <= 76) ? c - 48 : oudler ? 100 : 255);
  }
  return t;
}
inline constexpr Tables kTables = MakeTables();
inline bool InRange(int c) { return static_cast<unsigned>(c) < 80u; }
}  // namespace vivar_cards

inline int VivarCardSuit(int card) { return vivar_cards::InRange(card) ? vivar_cards::kTables.suit[card] : 0; }
inline int VivarCardIndexInSuit(int card) {
  return vivar_cards::InRange(card) ? vivar_cards::kTables.indexInSuit[card] : -1;
}
inline int VivarCardRankValue(int card) {
  return vivar_cards::InRange(card) ? vivar_cards::kTables.rankValue[card] : 1;
}
inline int VivarCardSortKey(int card) { return vivar_cards::InRange(card) ? vivar_cards::kTables.sortKey[card] : 255; }
inline int VivarCardStrengthKey(int card) { return card >= 57 && card <= 77 ? card + 12 : VivarCardSortKey(card); }
int vivar_CompareCardKeys(const void* a, const void* b);
int vivar_CompareCardBytes(const void* a, const void* b);
void VivarSortCards(uint8_t* cards, size_t count, size_t elementSize);
// Sorts by sort key (low cards, low trumps, honours, oudlers, empty slots).
void VivarSortCardsByKey(uint8_t* cards, size_t count);
int VivarCountOudlers(const uint8_t* cards, size_t count);
// Whole points counted by pairs; sorts its input in place.
int VivarCountPoints(uint8_t* cards, size_t count);
inline bool VivarCardIsNotKing(int card) { return card != 14 && card != 28 && card != 42 && card != 56; }
inline bool VivarCardIsOfSuit(int card, int suit) {
  if (card >= 57 && card <= 77) return true;
  return card >= 1 && card <= 56 && VivarCardSuit(card) == suit;
}
// A low card: an ace to 10 of a suit (what may be given for the Excuse).
inline bool VivarCardIsLow(int card) { return card >= 1 && card <= 56 && (card - 1) % 14 <= 9; }

// Rules over g_VivarGame.
int VivarPlayCard(int card, int seat);
bool VivarIsLegalPlay(int card, int seat);
int VivarTrickWinner();
void VivarAddToWonPile(const uint8_t* cards, int count, int winner);
int VivarPoigneeLevel(int seat);
int VivarFindPetitSec();
bool VivarIsGameOver();
// The taker's pile holds only what it held before the first trick.
bool VivarTakerWonNoTrick();

// Points the taker needs by its oudlers (0..3); poignée bonus by level; the
// contract's multiplier.
int VivarPointsNeeded(int oudlers);
int VivarPoigneeBonus(int level);
int VivarContractMultiplier(int contract);
