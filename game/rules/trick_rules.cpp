// The rules that read and change the game record: legality, the trick's
// winner, the won piles with the Excuse and the Petit, poignée, petit sec and
// the end of the game.
#include <cstring>

#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/rules/hand_slots.h"
#include "game/rules/legal_play.h"
#include "game/rules/rules_state.h"
#include "game/rules/seats.h"

namespace {
// Before the first trick the taker's pile holds its discard, or nothing when
// the chien stays apart (Garde contre).
int TakerPileAtStart(const VivarGameRecord& g) { return g.contract > VivarGardeSans ? 0 : 6; }

// Writes one entry into a won pile; a pile never grows past its 78 entries.
void AppendToPile(VivarGameRecord& g, int seat, uint8_t card) {
  uint8_t& n = g.pileCounts[seat];
  if (n < VivarCardCount) g.wonPiles[seat][n++] = card;
}

// The Excuse goes back to its holder's side: it takes the place of a low card
// in the holder's pile (that low card is the one given for it), or the holder
// owes one until it wins a trick with a low card in it.
void ReturnExcuseToHolder(VivarGameRecord& g) {
  for (int h = 0; h < VivarSeatCount; ++h) {
    if (!g.excuseHolder[h]) continue;
    uint8_t* pile = g.wonPiles[h];
    for (int i = 0; i < g.pileCounts[h]; ++i) {
      // Only a low card (or an earlier substitute or empty entry) may be
      // given: a jack is worth more than the low card handed over for it.
      if (pile[i] == VivarCardNone || VivarCardIsLow(pile[i])) {
        pile[i] = VivarCardExcuse;
        return;
      }
    }
    g.excuseDebtor = static_cast<uint8_t>(h);
    return;
  }
}

// The last trick, for the Petit au bout: cardsLeft 0, or 1 while the Excuse's
// holder still keeps the Excuse for the very end of a chelem.
bool IsLastTrickForPetit(const VivarRules& rules, int w) {
  const VivarGameRecord& g = rules.game;
  if (g.cardsLeft == 0) return true;
  if (g.cardsLeft > 1) return false;
  for (int h = 0; h < VivarSeatCount; ++h) {
    if (!g.excuseHolder[h]) continue;
    bool keeps = false;
    for (uint32_t i = 0; i < g.cardsLeft && i < 18; ++i)
      if (g.hands[h][i] == VivarCardExcuse) keeps = true;
    return keeps && (g.chelemDeclared || (VivarTakerWonNoTrick(rules) && w != g.taker));
  }
  return false;
}
}  // namespace

bool VivarTakerWonNoTrick(const VivarRules& rules) {
  const VivarGameRecord& g = rules.game;
  if (!VivarIsSeat(g.taker)) return false;
  return g.pileCounts[g.taker] == TakerPileAtStart(g);
}

int VivarPlayCard(VivarRules& rules, int card, int seat) {
  if (!VivarIsSeat(seat)) return 0;
  rules.game.trick[seat] = static_cast<uint8_t>(card);
  rules.cardPlayed = 1;
  rules.seatHasPlayed[seat] = 1;
  return VivarCardSuit(card);
}

namespace {
// Whether a slot holds a byte in lo..lo + span (lo + span at most 255).
bool AnyInRange(const VivarSlots& h, uint8_t lo, uint8_t span) {
  const VivarBytes16 in = reinterpret_cast<VivarBytes16>(static_cast<VivarBytes16>(h.head - lo) <= span);
  return VivarAnyByte(in) || static_cast<uint8_t>(h.slot16 - lo) <= span ||
         static_cast<uint8_t>(h.slot17 - lo) <= span;
}
// Whether a slot holds a byte of suit code k (VivarCardSuit: the trumps with
// 79, code 0 for the bytes past 79; an empty slot is of no suit).
bool HoldsSuitCode(const VivarSlots& h, int k) {
  switch (k) {
    case VivarSuitNone: return AnyInRange(h, VivarTrickEmpty + 1, 255 - (VivarTrickEmpty + 1));
    case VivarSuitTrump:
      return AnyInRange(h, VivarCardPetit, VivarCardTwentyOne - VivarCardPetit) || AnyInRange(h, VivarTrickEmpty, 0);
    case VivarSuitExcuse: return AnyInRange(h, VivarCardExcuse, 0);
    default:
      return k >= VivarSuitFirst && k <= VivarSuitLast &&
             AnyInRange(h, static_cast<uint8_t>(VivarSuitBase(k) + 1), VivarCardsPerSuit - 1);
  }
}

// The hand's slots, tested side by side for the suit asked and the trumps
// only (the rule asks at every card).
struct SlotsView {
  VivarSlots h;
  explicit SlotsView(const uint8_t* hand) : h(VivarLoadSlots(hand)) {}
  bool HoldsSuit(int code) const { return HoldsSuitCode(h, code); }
  // Only a higher trump's index in its suit (its own number) passes `high`.
  bool HoldsTrumpAbove(int high) const {
    return high < VivarCardTwentyOne &&
           AnyInRange(h, static_cast<uint8_t>(high + 1), static_cast<uint8_t>(VivarCardTwentyOne - high - 1));
  }
};
}  // namespace

bool VivarIsLegalPlay(const VivarRules& rules, int c, int s) {
  if (c < VivarCardFirst || c > VivarCardExcuse || !VivarIsSeat(s)) return false;
  return VivarLegalPlayOn(rules.game, c, s, SlotsView(rules.game.hands[s]));
}

int VivarTrickWinner(VivarRules& rules) {
  VivarGameRecord& g = rules.game;
  const uint8_t* trick = g.trick;
  int taker = g.taker;
  int winner = VivarSeatNone;
  if (g.cardsLeft == 0 && VivarTakerWonNoTrick(rules)) {
    for (int s = 0; s < VivarSeatCount && winner < 0; ++s)
      if (trick[s] == VivarCardExcuse) winner = s;
  }
  if (winner < 0 && VivarIsSeat(taker) && g.cardsLeft == 0 && trick[taker] == VivarCardExcuse) {
    if (g.chelemDeclared || g.pileCounts[taker] == 74) winner = taker;
  }
  if (winner < 0) {
    int best = -1;
    for (int s = 0; s < VivarSeatCount; ++s) {
      int suit = VivarCardSuit(trick[s]);
      if (trick[s] == VivarTrickEmpty || (suit != g.leadSuit && suit != VivarSuitTrump)) continue;
      if (VivarCardIndexInSuit(trick[s]) >= best) {
        best = VivarCardIndexInSuit(trick[s]);
        winner = s;
      }
    }
  }
  if (winner < 0) winner = g.leader & 3;  // cannot happen in a legal trick
  VivarAddToWonPile(rules, trick, VivarSeatCount, winner);
  return winner;
}

void VivarAddToWonPile(VivarRules& rules, const uint8_t* cards, int count, int w) {
  VivarGameRecord& g = rules.game;
  if (!VivarIsSeat(w)) return;
  // Cards put aside before the first trick (the chien, the discard) are no
  // trick: they are stored as they are and are not a trick of the defence.
  bool beforePlay = g.phase < VivarPhasePlay;
  if (w != g.taker && !beforePlay) ++g.defenceTricks;
  for (int k = 0; k < count; ++k) {
    uint8_t c = cards[k];
    if (beforePlay) {
      AppendToPile(g, w, c);
    } else if (c == VivarCardExcuse && (g.cardsLeft != 0 || g.chelemDeclared)) {
      if (g.excuseHolder[w]) {
        AppendToPile(g, w, VivarCardExcuse);
      } else {
        AppendToPile(g, w, VivarCardExcuseSubstitute);
        ReturnExcuseToHolder(g);
      }
    } else if (c == VivarCardExcuse) {
      // The last trick without a chelem.
      if (VivarIsSeat(g.taker) && g.excuseHolder[g.taker] && w != g.taker) {
        // The taker's Excuse is lost to the defence that won the trick.
        AppendToPile(g, w, VivarCardExcuse);
        g.excuseHolder[g.taker] = 0;
      } else if (VivarTakerWonNoTrick(rules)) {
        AppendToPile(g, w, VivarCardExcuse);
      } else {
        // A low card and an empty entry for the winner; the Excuse itself
        // stays on its holder's side, as in any other trick.
        AppendToPile(g, w, VivarCardExcuseSubstitute);
        AppendToPile(g, w, VivarCardNone);
        ReturnExcuseToHolder(g);
      }
    } else if (c == VivarCardPetit) {
      AppendToPile(g, w, VivarCardPetit);
      if (IsLastTrickForPetit(rules, w)) {
        if (w == g.taker)
          g.petitAuBoutTaker = 1;
        else
          g.petitAuBoutDefence = 1;
      }
    } else if (g.excuseDebtor == w && VivarCardIsLow(c)) {
      AppendToPile(g, w, VivarCardExcuse);
      g.excuseDebtor = VivarSeatByteNone;
    } else {
      AppendToPile(g, w, c);
    }
  }
}

int VivarPoigneeLevel(const VivarRules& rules, int seat) {
  const VivarGameRecord& g = rules.game;
  if (!VivarIsSeat(seat)) return -1;
  int n = 0;
  for (int i = 0; i < 18; ++i)
    if (VivarIsTrumpOrExcuse(g.hands[seat][i])) ++n;
  if (seat == g.taker && g.contract != VivarContractNone)
    for (int i = 0; i < 6; ++i)
      if (VivarIsTrumpOrExcuse(g.chien[i])) ++n;
  if (n >= 15) return 3;
  if (n >= 13) return 2;
  if (n >= 10) return 1;
  return -1;
}

int VivarFindPetitSec(const VivarRules& rules) {
  const VivarGameRecord& g = rules.game;
  if (VivarIsGameOver(rules)) return VivarSeatNone;
  int count[VivarSeatCount] = {0, 0, 0, 0};
  int holder = VivarSeatNone;
  int taker = g.taker;
  if (VivarIsSeat(taker) && g.contract < VivarGardeSans)
    for (int i = 0; i < 6; ++i)
      if (VivarIsTrumpOrExcuse(g.chien[i])) ++count[taker];
  for (int s = 0; s < VivarSeatCount; ++s)
    for (int i = 0; i < 18; ++i) {
      int c = g.hands[s][i];
      if (VivarIsTrumpOrExcuse(c)) ++count[s];
      if (c == VivarCardPetit) holder = s;
    }
  for (int i = 0; i < 6; ++i)
    if (g.chien[i] == VivarCardPetit) holder = taker;
  if (!VivarIsSeat(holder) || count[holder] != 1 || holder == taker) return VivarSeatNone;
  return holder;
}

bool VivarIsGameOver(const VivarRules& rules) {
  const VivarGameRecord& g = rules.game;
  if (g.endByScore) {
    if (g.phase < VivarPhaseResult) return false;
    for (int s = 0; s < VivarSeatCount; ++s)
      if (g.scores[s] >= static_cast<int32_t>(g.targetScore)) return true;
    return false;
  }
  return g.dealsPlayed >= g.dealsToPlay;
}
