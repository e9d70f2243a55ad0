/*
 * Moves a four-seat card deal along from bidding through declarations and the discard to the start
 * of play, including robot decisions and redeals. The turn steps start with a check that the
 * table's acting seat is the record's current player, then change the shared game record, hand the
 * turn on through currentPlayer and phase, and mark the record changed. Contract, taker and chelem
 * settle who leads and where the chien goes. Card selection, shown hand and discard list are
 * shared scratch state, so a step must fill them before calling the helper that reads them.
 */
#include "game/rules/deal_steps.h"

#include <cstdlib>
#include <cstring>

#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/rules/game_setup.h"
#include "game/rules/seats.h"

namespace {
// The sign test comes first because a negative acting seat would turn into a huge unsigned number
// in the comparison.
bool OnTurn(const VivarGameRecord& g, const VivarTable& t) {
  return t.actingSeat >= 0 && static_cast<uint32_t>(t.actingSeat) == g.currentPlayer;
}

// The throttle of the robots' bid (1.0 s) and of the next-seat and next-deal
// steps (2.0 s), measured from the last step.
bool Throttled(VivarTable& t, double seconds) {
  // A false result also restarts the clock, so callers test OnTurn first: a call made out of turn
  // then leaves stepTime alone.
  if (t.now - t.stepTime < seconds) return true;
  t.stepTime = t.now;
  return false;
}

// Fields of one deal, reset before the next deal is dealt.
void ResetDealFields(VivarGameRecord& g, VivarTable& t) {
  // The hands, contract, phase and dealer are left alone here. Callers set those themselves, and a
  // replayed deal relies on the hands staying in place.
  std::memset(t.poigneeButtons, 0, sizeof t.poigneeButtons);
  std::memset(g.pileCounts, 0, 4);
  std::memset(g.poigneeDeclared, 0, 4);
  std::memset(g.declarationDone, 0, 4);
  g.declarationCount = 0;
  g.declarationIndex = 0;
  g.chelemDeclared = 0;
}

// Called after the new cards are dealt in each of the redeal paths.
void ClearDealFlags(VivarRules& rules) {
  rules.cardsRedealt = 0;
  std::memset(rules.ruffedSuits, 0, sizeof rules.ruffedSuits);
}

}  // namespace

// Everybody passed: the next dealer deals again.
void VivarDealAgain(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  std::memset(g.redealNotice, 1, 4);
  t.newDealShown = 1;
  t.allPassedNotice = 1;
  g.dealer = VivarNextSeat(g.dealer);
  g.leader = static_cast<uint8_t>(g.dealer);
  g.currentPlayer = g.dealer;
  ResetDealFields(g, t);
  vivar_ShuffleAndDeal(rules);
  ClearDealFlags(rules);
}

// Below garde sans the turn goes to the seat after the taker for the next phase. From garde sans
// up the chien is not picked up, so it goes straight to a pile and play starts from here.
void VivarEndOfBidding(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  g.currentPlayer = g.taker;
  // A petit sec takes this way under any contract, because VivarDeclarationTurn is where it voids
  // the deal.
  if (g.contract < VivarGardeSans || VivarFindPetitSec(rules) >= 0) {
    g.currentPlayer = VivarNextSeat(g.taker);
    ++g.phase;
    return;
  }
  // The next dealer leads, unless a chelem was declared: then the taker leads and the dealer does
  // not move on.
  if (!g.chelemDeclared) {
    g.dealer = VivarNextSeat(g.dealer);
    g.leader = static_cast<uint8_t>(g.dealer);
    g.currentPlayer = g.dealer;
  } else {
    g.leader = g.taker;
    g.currentPlayer = g.taker;
  }
  // The chien goes to the taker's pile for garde sans or a chelem. In the remaining case, a higher
  // contract without chelem, it goes to the seat after the taker.
  int pile = (g.contract == VivarGardeSans || g.chelemDeclared) ? g.taker
                                                                     : static_cast<int>(VivarNextSeat(g.taker));
  VivarAddToWonPile(rules, g.chien, 6, pile);
  VivarFindExcuseHolder(rules);
  for (int s = 0; s < VivarSeatCount; ++s) VivarSortCards(g.hands[s], 18, 1);
  VivarStartOfPlay(rules, t);
}

namespace {
// declarationDone is indexed by the place in the order of declarations, not by seat. The range
// test must stand before that lookup.
bool DeclarationToShow(const VivarGameRecord& g) {
  return g.declarationCount != 0 && g.declarationIndex < VivarSeatCount &&
         !g.declarationDone[g.declarationIndex];
}

// Needs DeclarationToShow to be true first. The mask keeps the stored seat within 0..3 before it
// indexes the hands.
void ShowDeclaration(VivarGameRecord& g, VivarTable& t) {
  g.currentPlayer = g.declarationSeats[g.declarationIndex] & 3;
  std::memcpy(t.shownHand, g.hands[g.currentPlayer], 18);
  g.phase = VivarPhaseShowPoignee;
}
}  // namespace

// A tie goes to the lower seat: counts of 5, 7, 7, 2 give seat 1. With no trumps anywhere the
// result is seat 0.
int VivarSeatWithMostTrumps(const VivarRules& rules) {
  const VivarGameRecord& g = rules.game;
  int best = 0, most = 0;
  for (int s = 0; s < VivarSeatCount; ++s) {
    int n = VivarCountSuit(g.hands[s], 18, VivarSuitTrump);
    if (n > most) {
      most = n;
      best = s;
    }
  }
  return best;
}

// Empty slots are skipped, so a hand already played out also counts as only trumps.
bool VivarHasOnlyTrumps(const VivarRules& rules, int seat) {
  const VivarGameRecord& g = rules.game;
  if (!VivarIsSeat(seat)) return false;
  for (int i = 0; i < 18; ++i)
    if (g.hands[seat][i] && VivarCardSuit(g.hands[seat][i]) != VivarSuitTrump) return false;
  return true;
}

// In a plain suit, a hand that holds the suit can win only with a higher card of it. Trumps count
// only when the suit is missing. Against a trump a higher trump is needed, and any other kind of
// card gives false.
bool VivarCanBeat(const VivarRules& rules, int seat, int card) {
  const VivarGameRecord& g = rules.game;
  if (!VivarIsSeat(seat)) return false;
  const uint8_t* hand = g.hands[seat];
  int suit = VivarCardSuit(card);
  if (VivarIsSuitCard(card)) {
    bool holdsSuit = false;
    for (int i = 0; i < 18; ++i) {
      if (!hand[i] || VivarCardSuit(hand[i]) != suit) continue;
      holdsSuit = true;
      if (VivarCardRankValue(hand[i]) > VivarCardRankValue(card)) return true;
    }
    return !holdsSuit && VivarHasSuit(hand, 18, VivarSuitTrump);
  }
  if (VivarIsTrump(card)) {
    for (int i = 0; i < 18; ++i)
      if (VivarIsTrump(hand[i]) && hand[i] > card) return true;
  }
  return false;
}

void VivarDeclarePoignee(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  // Where robots are played on this machine, the buttons count only while the local seat is on
  // turn, so a robot does not pick up the local player's declaration.
  if ((rules.soloGame || (rules.robotsInGame && rules.localSeat == VivarHostSeat)) &&
      static_cast<int32_t>(g.currentPlayer) != rules.localSeat)
    return;
  int seat = g.currentPlayer & 3;
  bool pushed = t.poigneeButtons[0] || t.poigneeButtons[1] || t.poigneeButtons[2];
  if (pushed) {
    // Only a seat's first declaration raises the count. Changing the level later reuses the entry.
    if (g.poigneeDeclared[seat] == 0) {
      if (g.declarationCount >= VivarSeatCount) return;
      ++g.declarationCount;
    }
    // With several buttons pushed the first one wins. An unchanged level does nothing, so repeated
    // calls do not wipe the cards selected since.
    int level = t.poigneeButtons[0] ? 1 : t.poigneeButtons[1] ? 2 : 3;
    if (level != g.poigneeDeclared[seat]) {
      g.poigneeDeclared[seat] = static_cast<uint8_t>(level);
      g.declarationSeats[g.declarationCount - 1] = static_cast<uint8_t>(seat);
      t.selectionCount = 0;
      std::memset(rules.cardSelection, 0, sizeof rules.cardSelection);
      std::memcpy(t.shownHand, g.hands[seat], 18);
    }
  } else if (g.poigneeDeclared[seat] != 0) {
    g.poigneeDeclared[seat] = 0;
    if (g.declarationCount > 0) --g.declarationCount;
  }
}

// The robot bids only if nobody has bid yet, and needs at least one oudler in its hand and the
// chien together. Either way the turn moves on, and bidding closes when it comes back to the
// leader.
void VivarRobotChooseBid(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  if (!rules.gameSynced || !OnTurn(g, t) || Throttled(t, 1.0)) return;
  int seat = t.actingSeat;
  uint8_t* hand = g.hands[seat];
  int oudlers = VivarCountOudlers(hand, 18) + VivarCountOudlers(g.chien, 6);
  bool pass = oudlers < 1 || g.contract != VivarContractNone;
  if (!pass) {
    g.contract = VivarPetite;
    int handPoints = VivarCountPoints(hand, 18);
    int chienPoints = VivarCountPoints(g.chien, 6);
    // With one oudler, a hand of 52 bids garde, while a hand of 45 with 4 in the chien makes 49,
    // below 51, and passes.
    if (oudlers == 1) {
      if (handPoints > 51) g.contract = VivarGarde;
      if (handPoints + chienPoints < 51) {
        g.contract = VivarContractNone;
        pass = true;
      }
    } else if (oudlers == 2) {
      // With two oudlers, a hand of 40 bids petite if the chien holds 6, but garde if it holds 5.
      if (!(handPoints < 42 && chienPoints > 5)) g.contract = VivarGarde;
    } else if (handPoints >= 37 && chienPoints <= 3) {
      g.contract = VivarGarde;
    } else if (!(handPoints < 37 && chienPoints > 3)) {
      // Mixed cases are drawn by lot. The scaled value runs from 0 to 4, and 0 or 1 gives petite,
      // so about two in five: r = 13107 gives 1, r = 13108 gives 2.
      int r = std::rand() % 32768;
      g.contract = (5 * r / 32768) <= 1 ? VivarPetite : VivarGarde;
    }
  }
  if (!pass) {
    g.taker = static_cast<uint8_t>(seat);
    g.chelemDeclared = t.chelemRequest;
    t.chelemRequest = 0;
    g.currentPlayer = VivarNextSeat(g.currentPlayer);
    if (g.currentPlayer == g.leader) VivarEndOfBidding(rules, t);
    MenuGameMarkRecordChanged(rules);
    return;
  }
  t.chelemRequest = 0;
  VivarDeclarePoignee(rules, t);
  g.currentPlayer = VivarNextSeat(g.currentPlayer);
  if (g.currentPlayer == g.leader) {
    if (g.contract == VivarContractNone)
      VivarDealAgain(rules, t);
    else
      VivarEndOfBidding(rules, t);
  }
  if (g.phase == VivarPhasePlay && g.contract == VivarContractNone) g.contract = VivarPetite;
  MenuGameMarkRecordChanged(rules);
}

void VivarNextBidder(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  if (!OnTurn(g, t) || Throttled(t, 2.0)) return;
  if (rules.robotsInGame && g.phase >= VivarPhaseResult && g.phase < VivarPhaseResultLast) {
    // Are the seats still to confirm the result all robots?
    bool allRobots = true;
    uint32_t seat = g.currentPlayer;
    // Looks at one following seat for each phase left before the last result phase. The host seat
    // counts as a person here even if it is marked as a robot.
    for (uint32_t k = 0; k < VivarPhaseResultLast - g.phase; ++k) {
      seat = VivarNextSeat(seat);
      if (!VivarSeatIsRobot(rules, static_cast<int>(seat)) || seat == VivarHostSeat) allRobots = false;
    }
    if (allRobots && VivarIsGameOver(rules)) rules.netGameOver = 1;
  }
  // Seat, phase and change mark are updated under one lock. The early returns lie above it, so
  // none leaves the record locked.
  VivarLockRecord(t);
  g.currentPlayer = VivarNextSeat(g.currentPlayer);
  ++g.phase;
  MenuGameMarkRecordChanged(rules);
  VivarUnlockRecord(t);
}

void VivarRedeal(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  if (!OnTurn(g, t) || Throttled(t, 2.0)) return;
  // The deal is counted before the game-over test, which therefore includes the deal just
  // finished. A finished net game stops here with the old deal still in the record.
  ++g.dealsPlayed;
  if (VivarIsGameOver(rules) && !rules.soloGame) rules.netGameOver = 1;
  if (rules.netGameOver) return;
  ResetDealFields(g, t);
  g.phase = VivarPhaseBidding;
  g.contract = VivarContractNone;
  t.chelemRequest = 0;
  // A replay keeps the dealer and the same cards, and only sorts the hands again.
  if (!rules.replayRequested) {
    g.dealer = VivarNextSeat(g.dealer);
    vivar_ShuffleAndDeal(rules);
  } else {
    VivarSortHands(rules);
  }
  ClearDealFlags(rules);
  g.leader = static_cast<uint8_t>(g.dealer);
  g.currentPlayer = g.dealer;
  MenuGameMarkRecordChanged(rules);
}

// The other seats just pass the turn on. The taker keeps it into the next phase, with 18 hand
// cards and 6 chien cards merged into one sorted list of 24 to discard from.
void VivarDeclarationTurn(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  if (!OnTurn(g, t)) return;
  VivarDeclarePoignee(rules, t);
  if (static_cast<uint32_t>(t.actingSeat) == g.taker) {
    if (VivarFindPetitSec(rules) < 0) {
      std::memcpy(t.discardList, g.hands[g.taker], 18);
      std::memcpy(t.discardList + 18, g.chien, 6);
      VivarSortCards(t.discardList, 24, 1);
      ++g.phase;
    } else {
      // A petit sec: the deal is void and the next dealer deals again.
      g.dealer = VivarNextSeat(g.dealer);
      g.leader = static_cast<uint8_t>(g.dealer);
      g.currentPlayer = g.dealer;
      ResetDealFields(g, t);
      g.contract = VivarContractNone;
      g.phase = VivarPhaseBidding;
      t.chelemRequest = 0;
      vivar_ShuffleAndDeal(rules);
      ClearDealFlags(rules);
    }
  } else {
    g.currentPlayer = VivarNextSeat(g.currentPlayer);
    ++g.phase;
  }
  MenuGameMarkRecordChanged(rules);
}

void VivarEndDeclarations(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  if (!OnTurn(g, t)) return;
  if (g.phase == VivarPhasePoigneeSeenLast) {
    ++g.declarationIndex;
    // The count must be tested here as well, since DeclarationToShow only checks that there is
    // some declaration, not that this index is one of them.
    if (g.declarationIndex < g.declarationCount && DeclarationToShow(g)) {
      g.currentPlayer = g.declarationSeats[g.declarationIndex] & 3;
      g.phase = VivarPhaseShowPoignee;
    } else {
      std::memset(rules.cardSelection, 0, sizeof rules.cardSelection);
      g.phase = VivarPhasePlay;
      g.currentPlayer = g.leader;
    }
  } else {
    g.currentPlayer = VivarNextSeat(g.currentPlayer);
    ++g.phase;
  }
  MenuGameMarkRecordChanged(rules);
}

// Gathers the selected cards of shownHand, at most 15, at the front of shownCards and leaves zeros
// behind them. Selection and shownHand must use the same slots.
void VivarApplyDiscardSelection(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  std::memset(g.shownCards, 0, sizeof g.shownCards);
  int n = 0;
  for (int i = 0; i < 18 && n < 15; ++i)
    if (rules.cardSelection[i] && t.shownHand[i]) g.shownCards[n++] = t.shownHand[i];
  VivarSortCards(g.shownCards, n, 1);
}

void VivarCheckPoignee(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  int seat = t.actingSeat;
  if (!VivarIsSeat(seat)) return;
  const uint8_t* hand = g.hands[seat];
  int n = 0;
  for (int i = 0; i < 18; ++i)
    if (VivarIsTrumpOrExcuse(hand[i])) ++n;
  // Ten trumps are needed, the excuse included. The level declared is 1 however many there are.
  if (n < 10 || g.declarationCount >= VivarSeatCount) return;
  g.declarationIndex = 0;
  ++g.declarationCount;
  g.poigneeDeclared[seat] = 1;
  g.declarationSeats[g.declarationCount - 1] = static_cast<uint8_t>(seat);
  std::memset(rules.cardSelection, 0, sizeof rules.cardSelection);
  // VivarApplyDiscardSelection reads this copy, so it must be made before that call. With 12
  // trumps, the first ten in hand order are shown.
  std::memcpy(t.shownHand, hand, 18);
  int selected = 0;
  for (int i = 0; i < 18 && selected < 10; ++i) {
    int suit = VivarCardSuit(hand[i]);
    if (hand[i] && (suit == VivarSuitTrump || suit == VivarSuitExcuse)) {
      rules.cardSelection[i] = 1;
      ++selected;
    }
  }
  VivarApplyDiscardSelection(rules, t);
}

// Returns 0 and changes nothing unless exactly six cards are selected. That count also protects
// the hand: 24 less 6 fills its 18 slots exactly.
int VivarApplyDiscard(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  int selected = 0;
  for (int i = 0; i < 24; ++i)
    if (rules.cardSelection[i]) ++selected;
  if (selected != 6 || !VivarIsSeat(g.taker)) return 0;
  // The piles start from zero, so the taker's pile begins with the six discards.
  std::memset(g.pileCounts, 0, 4);
  int slot = 0;
  for (int i = 0; i < 24; ++i) {
    if (rules.cardSelection[i])
      VivarAddToWonPile(rules, &t.discardList[i], 1, g.taker);
    else
      g.hands[g.taker][slot++] = t.discardList[i];
  }
  for (int s = 0; s < VivarSeatCount; ++s) VivarSortCards(g.hands[s], 18, 1);
  return 1;
}

void VivarStartOfPlay(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  std::memset(rules.cardSelection, 0, sizeof rules.cardSelection);
  if (!DeclarationToShow(g))
    g.phase = VivarPhasePlay;
  else
    ShowDeclaration(g, t);
}

void VivarRobotChooseDiscard(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  if (!OnTurn(g, t)) return;
  if (static_cast<uint32_t>(t.actingSeat) != g.taker) {
    g.currentPlayer = VivarNextSeat(g.currentPlayer);
    ++g.phase;
    MenuGameMarkRecordChanged(rules);
    return;
  }
  const uint8_t* list = t.discardList;
  int count[VivarSuitTrump + 1] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 24; ++i) {
    int suit = VivarCardSuit(list[i]);
    // The range test keeps empty slots and cards outside the suits and trumps from indexing past
    // the array.
    if (suit >= VivarSuitFirst && suit <= VivarSuitTrump) ++count[suit];
  }
  t.robotStrongTrumps = count[VivarSuitTrump] > 5 && VivarHasCard(list, 24, VivarTrump(21)) &&
                        VivarHasCard(list, 24, VivarTrump(20)) && VivarHasCard(list, 24, VivarTrump(19)) &&
                        VivarHasCard(list, 24, VivarTrump(18)) && VivarHasCard(list, 24, VivarTrump(17));
  for (int suit = VivarSuitFirst; suit <= VivarSuitLast; ++suit) {
    int king = VivarSuitCard(suit, VivarRankKing);
    if (!VivarHasCard(list, 24, king)) continue;
    bool queen = VivarHasCard(list, 24, VivarSuitCard(suit, VivarRankQueen));
    bool knight = VivarHasCard(list, 24, VivarSuitCard(suit, VivarRankKnight));
    // Cards headed by the king do not count towards a suit's length: king and queen with five
    // others make 7 - 2 = 5, under the limit of 6, so the suit may be discarded from. A knight
    // counts only along with the queen. The selection below still spares just the king.
    count[suit] -= queen ? (knight ? 3 : 2) : 1;
  }
  std::memset(rules.cardSelection, 0, sizeof rules.cardSelection);
  int selected = 0;
  static const int kSuitOrder[4] = {2, 3, 4, 1};
  for (int k = 0; k < 4 && selected < 6; ++k) {
    int suit = kSuitOrder[k];
    if (count[suit] >= 6) continue;
    for (int i = 0; i < 24 && selected < 6; ++i)
      if (VivarCardSuit(list[i]) == suit && VivarCardIsNotKing(list[i])) {
        rules.cardSelection[i] = 1;
        ++selected;
      }
  }
  // If the short suits gave fewer than six cards, the rest come from the whole list in order, long
  // suits included.
  for (int i = 0; i < 24 && selected < 6; ++i)
    if (!rules.cardSelection[i] && VivarCardIsNotKing(list[i])) {
      rules.cardSelection[i] = 1;
      ++selected;
    }
  if (!VivarApplyDiscard(rules, t)) return;
  int longest = 0;
  for (int suit = VivarSuitFirst; suit <= VivarSuitLast; ++suit) {
    int n = VivarCountSuit(g.hands[g.taker], 18, suit);
    // On a tie the later suit wins, so lengths 3, 5, 5, 1 pick the third.
    if (n >= longest) {
      longest = n;
      t.robotLongSuit = static_cast<uint8_t>(suit);
    }
  }
  // The excuse may have come from the chien or gone into the discard, so its holder is looked up
  // only after the hands are final.
  VivarFindExcuseHolder(rules);
  // VivarCheckPoignee may return without touching the selection, so the discard marks are cleared
  // first.
  std::memset(rules.cardSelection, 0, sizeof rules.cardSelection);
  VivarCheckPoignee(rules, t);
  if (!g.chelemDeclared) {
    g.dealer = VivarNextSeat(g.dealer);
    g.leader = static_cast<uint8_t>(g.dealer);
    g.currentPlayer = g.dealer;
  } else {
    // currentPlayer is already the taker here, as the turn test and the taker test above ensure.
    g.leader = g.taker;
  }
  if (!DeclarationToShow(g))
    ++g.phase;
  else
    ShowDeclaration(g, t);
  MenuGameMarkRecordChanged(rules);
}
