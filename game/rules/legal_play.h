// The rule of a legal card, over any view of the playing seat's hand: the
// rules read the hand's slots (VivarIsLegalPlay), the robots the card masks
// they keep of it. One rule, so the two can never disagree.
#pragma once
#include <cstdint>

#include "game/rules/card_codes.h"
#include "game/rules/card_rules.h"
#include "game/rules/game_record.h"
#include "game/rules/seats.h"

// Whether seat s may play card c (1..78, held) as the trick stands in the
// record g. `hand` answers two questions of the seat's hand:
//   bool HoldsSuit(int code) const;        a card of that suit code
//                                          (VivarCardSuit's codes 0..5)
//   bool HoldsTrumpAbove(int high) const;  a trump above trump `high`
template <class Hand>
bool VivarLegalPlayOn(const VivarGameRecord& g, int c, int s, const Hand& hand) {
  if (g.chelemDeclared && g.defenceTricks == 0 && static_cast<uint32_t>(s) == g.taker && c == VivarCardExcuse &&
      g.cardsLeft != 1)
    return false;
  const int asked = g.leadSuit;
  if (asked == VivarSuitExcuse || c == VivarCardExcuse) return true;
  const bool hasTrump = hand.HoldsSuit(VivarSuitTrump);
  const bool hasSuit = asked < VivarSuitExcuse && hand.HoldsSuit(asked);
  int high = 0;
  bool canOver = false;
  if ((asked == VivarSuitTrump && hasSuit) || (hasTrump && !hasSuit)) {
    for (int t = 0; t < VivarSeatCount; ++t)
      if (VivarIsTrump(g.trick[t]) && g.trick[t] > high) high = g.trick[t];
    canOver = high != 0 && hand.HoldsTrumpAbove(high);
  }
  if (VivarCardSuit(c) != asked) {
    if (VivarIsTrump(c) && !hasSuit) return high == 0 || !canOver || c >= high;
    return !(hasTrump || hasSuit);
  }
  return !(asked == VivarSuitTrump && canOver && c < high);
}
