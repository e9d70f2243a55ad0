// Cards and the rules of the game as functions of card bytes and of a game's
// record. The card and suit codes are those of game/rules/card_codes.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/rules/card_codes.h"
#include "game/rules/contracts.h"

// Per card byte 0..79, the values the calls below give (inline: the robots
// and the checks ask them millions of times a second).
namespace vivar_cards {
enum { kBytes = VivarTrickEmpty + 1 };  // the card bytes 0..79
struct Tables {
  int8_t suit[kBytes], indexInSuit[kBytes], rankValue[kBytes];
  uint8_t sortKey[kBytes];
};
constexpr Tables MakeTables() {
  Tables t{};
  for (int c = 0; c < kBytes; ++c) {
    int i = (c - 1) % VivarCardsPerSuit;  // ace 0 .. king 13
    bool suited = VivarIsSuitCard(c), trump = VivarIsTrump(c);
    // An empty trick place counts with the trumps.
    t.suit[c] = static_cast<int8_t>(suited                            ? (c - 1) / VivarCardsPerSuit + VivarSuitFirst
                                    : (trump || c == VivarTrickEmpty) ? VivarSuitTrump
                                    : c == VivarCardExcuse            ? VivarSuitExcuse
                                                                      : VivarSuitNone);
    t.indexInSuit[c] = static_cast<int8_t>(suited ? i : trump ? c : c == VivarCardExcuse ? 0 : -1);
    bool oudler = VivarIsOudler(c);
    t.rankValue[c] = static_cast<int8_t>(suited ? (i < VivarRankTen ? 1 : i + 1) : oudler ? VivarRankKing : 1);
    // Low cards 0..9, the trumps 2..20 10..28, the honours 60..63, the oudlers
    // 100, empty slots 255.
    bool middleTrump = c >= VivarTrump(2) && c <= VivarTrump(20);
    t.sortKey[c] = static_cast<uint8_t>(suited        ? (i < VivarRankTen ? i : 50 + i)
                                        : middleTrump ? c - 48
                                        : oudler      ? 100
                                                      : 255);
  }
  return t;
}
inline constexpr Tables kTables = MakeTables();
inline bool InRange(int c) { return static_cast<unsigned>(c) < static_cast<unsigned>(kBytes); }
}  // namespace vivar_cards

inline int VivarCardSuit(int card) { return vivar_cards::InRange(card) ? vivar_cards::kTables.suit[card] : 0; }
inline int VivarCardIndexInSuit(int card) {
  return vivar_cards::InRange(card) ? vivar_cards::kTables.indexInSuit[card] : -1;
}
inline int VivarCardRankValue(int card) {
  return vivar_cards::InRange(card) ? vivar_cards::kTables.rankValue[card] : 1;
}
inline int VivarCardSortKey(int card) { return vivar_cards::InRange(card) ? vivar_cards::kTables.sortKey[card] : 255; }
inline int VivarCardStrengthKey(int card) { return VivarIsTrump(card) ? card + 12 : VivarCardSortKey(card); }
int vivar_CompareCardKeys(const void* a, const void* b);
int vivar_CompareCardBytes(const void* a, const void* b);
void VivarSortCards(uint8_t* cards, size_t count, size_t elementSize);
// Sorts by sort key (low cards, low trumps, honours, oudlers, empty slots).
void VivarSortCardsByKey(uint8_t* cards, size_t count);
int VivarCountOudlers(const uint8_t* cards, size_t count);
// Whole points counted by pairs; sorts its input in place.
int VivarCountPoints(uint8_t* cards, size_t count);
inline bool VivarCardIsNotKing(int card) {
  return card != VivarSuitCard(1, VivarRankKing) && card != VivarSuitCard(2, VivarRankKing) &&
         card != VivarSuitCard(3, VivarRankKing) && card != VivarSuitCard(4, VivarRankKing);
}
inline bool VivarCardIsOfSuit(int card, int suit) {
  if (VivarIsTrump(card)) return true;
  return VivarIsSuitCard(card) && VivarCardSuit(card) == suit;
}
// A low card: an ace to 10 of a suit (what may be given for the Excuse).
inline bool VivarCardIsLow(int card) { return VivarIsSuitCard(card) && (card - 1) % VivarCardsPerSuit < VivarRankTen; }

// Rules over the record of a game's rules (VivarRules, game/rules/rules_state.h).
struct VivarRules;
int VivarPlayCard(VivarRules& rules, int card, int seat);
bool VivarIsLegalPlay(const VivarRules& rules, int card, int seat);
int VivarTrickWinner(VivarRules& rules);
void VivarAddToWonPile(VivarRules& rules, const uint8_t* cards, int count, int winner);
int VivarPoigneeLevel(const VivarRules& rules, int seat);
int VivarFindPetitSec(const VivarRules& rules);
bool VivarIsGameOver(const VivarRules& rules);
// The taker's pile holds only what it held before the first trick.
bool VivarTakerWonNoTrick(const VivarRules& rules);

// Points the taker needs by its oudlers (0..3); poignée bonus by level; the
// contract's multiplier.
int VivarPointsNeeded(int oudlers);
int VivarPoigneeBonus(int level);
int VivarContractMultiplier(int contract);
