// The steps of a deal before the first card and between deals: the robots'
// bid, the moves to the next seat and the next deal, the declaration turns,
// the poignée and the robots' discard; and the card-counting predicates the
// robots use. Each step acts only for the seat on turn (table.actingSeat ==
// currentPlayer) and marks the record changed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/rules/rules_state.h"

// Cards of `suit` among count card bytes (0 is an empty slot). Inline and
// branch-free: a suit is a range of card bytes (the trumps also count an empty
// trick place, 79; suit 0 the bytes past 79).
inline int VivarCountSuit(const uint8_t* cards, size_t count, int suit) {
  int lo, span, also = -1;
  if (suit >= 1 && suit <= 4) {
    lo = 14 * suit - 13;
    span = 13;
  } else if (suit == 5) {
    lo = 57;
    span = 20;
    also = 79;
  } else if (suit == 6) {
    lo = 78;
    span = 0;
  } else if (suit == 0) {
    lo = 80;
    span = 175;
  } else {
    return 0;
  }
  int n = 0;
  for (size_t i = 0; i < count; ++i) {
    int c = cards[i];
    n += static_cast<uint8_t>(c - lo) <= span;
    n += c == also;
  }
  return n;
}
inline bool VivarHasSuit(const uint8_t* cards, size_t count, int suit) { return VivarCountSuit(cards, count, suit) > 0; }
inline bool VivarHasCard(const uint8_t* cards, size_t count, int card) {
  bool found = false;
  for (size_t i = 0; i < count; ++i) found |= cards[i] == card;
  return found;
}
int VivarSeatWithMostTrumps(const VivarRules& rules);
bool VivarHasOnlyTrumps(const VivarRules& rules, int seat);
bool VivarCanBeat(const VivarRules& rules, int seat, int card);

void VivarRobotChooseBid(VivarRules& rules, VivarTable& table);
void VivarNextBidder(VivarRules& rules, VivarTable& table);
void VivarRedeal(VivarRules& rules, VivarTable& table);
void VivarDeclarationTurn(VivarRules& rules, VivarTable& table);
void VivarEndDeclarations(VivarRules& rules, VivarTable& table);
void VivarCheckPoignee(VivarRules& rules, VivarTable& table);
void VivarRobotChooseDiscard(VivarRules& rules, VivarTable& table);

// Reads the three poignée buttons into the record for the seat on turn.
void VivarDeclarePoignee(VivarRules& rules, VivarTable& table);
// Copies the selected cards of shownHand into shownCards, by card number.
void VivarApplyDiscardSelection(VivarRules& rules, VivarTable& table);
// Moves the selected cards of discardList into the taker's pile and the
// others into its hand. Returns 0 (nothing changed) unless exactly 6 cards
// are selected.
int VivarApplyDiscard(VivarRules& rules, VivarTable& table);
// Everybody passed: the next dealer deals again (the all-passed notice and
// the redeal notices raised).
void VivarDealAgain(VivarRules& rules, VivarTable& table);
// The bidding is over on a contract: the declaration turns, or the chien set
// aside and the play (or the first poignée shown) at once.
void VivarEndOfBidding(VivarRules& rules, VivarTable& table);
// The common start of the play once the chien and discard are settled.
void VivarStartOfPlay(VivarRules& rules, VivarTable& table);
