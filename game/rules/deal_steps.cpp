#include "game/rules/deal_steps.h"

#include <cstdlib>
#include <cstring>

#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/rules/game_setup.h"
#include "game/rules/seats.h"

namespace {
VivarGameRecord& G() { return g_VivarGame; }

bool OnTurn(const VivarTable& t) { return t.actingSeat >= 0 && static_cast<uint32_t>(t.actingSeat) == G().currentPlayer; }

// The throttle of the robots' bid (1.0 s) and of the next-seat and next-deal
// steps (2.0 s), measured from the last step.
bool Throttled(VivarTable& t, double seconds) {
  if (t.now - t.stepTime < seconds) return true;
  t.stepTime = t.now;
  return false;
}

// Fields of one deal, reset before the next deal is dealt.
void ResetDealFields(VivarTable& t) {
  std::memset(t.poigneeButtons, 0, sizeof t.poigneeButtons);
  std::memset(G().pileCounts, 0, 4);
  std::memset(G().poigneeDeclared, 0, 4);
  std::memset(G().declarationDone, 0, 4);
  G().declarationCount = 0;
  G().declarationIndex = 0;
  G().chelemDeclared = 0;
}

void ClearDealFlags() {
  g_CardsRedealt = 0;
  std::memset(g_RuffedSuits, 0, sizeof g_RuffedSuits);
}

}  // namespace

// Everybody passed: the next dealer deals again.
void VivarDealAgain(VivarTable& t) {
  std::memset(G().redealNotice, 1, 4);
  t.newDealShown = 1;
  t.allPassedNotice = 1;
  G().dealer = VivarNextSeat(G().dealer);
  G().leader = static_cast<uint8_t>(G().dealer);
  G().currentPlayer = G().dealer;
  ResetDealFields(t);
  vivar_ShuffleAndDeal();
  ClearDealFlags();
}

void VivarEndOfBidding(VivarTable& t) {
  G().currentPlayer = G().taker;
  if (G().contract < VivarGardeSans || VivarFindPetitSec() >= 0) {
    G().currentPlayer = VivarNextSeat(G().taker);
    ++G().phase;
    return;
  }
  if (!G().chelemDeclared) {
    G().dealer = VivarNextSeat(G().dealer);
    G().leader = static_cast<uint8_t>(G().dealer);
    G().currentPlayer = G().dealer;
  } else {
    G().leader = G().taker;
    G().currentPlayer = G().taker;
  }
  int pile = (G().contract == VivarGardeSans || G().chelemDeclared) ? G().taker
                                                                     : static_cast<int>(VivarNextSeat(G().taker));
  VivarAddToWonPile(G().chien, 6, pile);
  VivarFindExcuseHolder();
  for (int s = 0; s < VivarSeatCount; ++s) VivarSortCards(G().hands[s], 18, 1);
  VivarStartOfPlay(t);
}

namespace {
bool DeclarationToShow() {
  return G().declarationCount != 0 && G().declarationIndex < VivarSeatCount &&
         !G().declarationDone[G().declarationIndex];
}

void ShowDeclaration(VivarTable& t) {
  G().currentPlayer = G().declarationSeats[G().declarationIndex] & 3;
  std::memcpy(t.shownHand, G().hands[G().currentPlayer], 18);
  G().phase = VivarPhaseShowPoignee;
}
}  // namespace

int VivarSeatWithMostTrumps() {
  int best = 0, most = 0;
  for (int s = 0; s < VivarSeatCount; ++s) {
    int n = VivarCountSuit(G().hands[s], 18, VivarSuitTrump);
    if (n > most) {
      most = n;
      best = s;
    }
  }
  return best;
}

bool VivarHasOnlyTrumps(int seat) {
  if (!VivarIsSeat(seat)) return false;
  for (int i = 0; i < 18; ++i)
    if (G().hands[seat][i] && VivarCardSuit(G().hands[seat][i]) != VivarSuitTrump) return false;
  return true;
}

bool VivarCanBeat(int seat, int card) {
  if (!VivarIsSeat(seat)) return false;
  const uint8_t* hand = G().hands[seat];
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

void VivarDeclarePoignee(VivarTable& t) {
  if ((g_SoloGame || (g_RobotsInGame && g_LocalSeat == VivarHostSeat)) &&
      static_cast<int32_t>(G().currentPlayer) != g_LocalSeat)
    return;
  int seat = G().currentPlayer & 3;
  bool pushed = t.poigneeButtons[0] || t.poigneeButtons[1] || t.poigneeButtons[2];
  if (pushed) {
    if (G().poigneeDeclared[seat] == 0) {
      if (G().declarationCount >= VivarSeatCount) return;
      ++G().declarationCount;
    }
    int level = t.poigneeButtons[0] ? 1 : t.poigneeButtons[1] ? 2 : 3;
    if (level != G().poigneeDeclared[seat]) {
      G().poigneeDeclared[seat] = static_cast<uint8_t>(level);
      G().declarationSeats[G().declarationCount - 1] = static_cast<uint8_t>(seat);
      t.selectionCount = 0;
      std::memset(cardSelection, 0, sizeof cardSelection);
      std::memcpy(t.shownHand, G().hands[seat], 18);
    }
  } else if (G().poigneeDeclared[seat] != 0) {
    G().poigneeDeclared[seat] = 0;
    if (G().declarationCount > 0) --G().declarationCount;
  }
}

void VivarRobotChooseBid(VivarTable& t) {
  if (!g_GameSynced || !OnTurn(t) || Throttled(t, 1.0)) return;
  int seat = t.actingSeat;
  uint8_t* hand = G().hands[seat];
  int oudlers = VivarCountOudlers(hand, 18) + VivarCountOudlers(G().chien, 6);
  bool pass = oudlers < 1 || G().contract != VivarContractNone;
  if (!pass) {
    G().contract = VivarPetite;
    int handPoints = VivarCountPoints(hand, 18);
    int chienPoints = VivarCountPoints(G().chien, 6);
    if (oudlers == 1) {
      if (handPoints > 51) G().contract = VivarGarde;
      if (handPoints + chienPoints < 51) {
        G().contract = VivarContractNone;
        pass = true;
      }
    } else if (oudlers == 2) {
      if (!(handPoints < 42 && chienPoints > 5)) G().contract = VivarGarde;
    } else if (handPoints >= 37 && chienPoints <= 3) {
      G().contract = VivarGarde;
    } else if (!(handPoints < 37 && chienPoints > 3)) {
      int r = std::rand() % 32768;
      G().contract = (5 * r / 32768) <= 1 ? VivarPetite : VivarGarde;
    }
  }
  if (!pass) {
    G().taker = static_cast<uint8_t>(seat);
    G().chelemDeclared = t.chelemRequest;
    t.chelemRequest = 0;
    G().currentPlayer = VivarNextSeat(G().currentPlayer);
    if (G().currentPlayer == G().leader) VivarEndOfBidding(t);
    MenuGameMarkRecordChanged();
    return;
  }
  t.chelemRequest = 0;
  VivarDeclarePoignee(t);
  G().currentPlayer = VivarNextSeat(G().currentPlayer);
  if (G().currentPlayer == G().leader) {
    if (G().contract == VivarContractNone)
      VivarDealAgain(t);
    else
      VivarEndOfBidding(t);
  }
  if (G().phase == VivarPhasePlay && G().contract == VivarContractNone) G().contract = VivarPetite;
  MenuGameMarkRecordChanged();
}

void VivarNextBidder(VivarTable& t) {
  if (!OnTurn(t) || Throttled(t, 2.0)) return;
  if (g_RobotsInGame && G().phase >= VivarPhaseResult && G().phase < VivarPhaseResultLast) {
    // Are the seats still to confirm the result all robots?
    bool allRobots = true;
    uint32_t seat = G().currentPlayer;
    for (uint32_t k = 0; k < VivarPhaseResultLast - G().phase; ++k) {
      seat = VivarNextSeat(seat);
      if (!VivarSeatIsRobot(static_cast<int>(seat)) || seat == VivarHostSeat) allRobots = false;
    }
    if (allRobots && VivarIsGameOver()) g_NetGameOver = 1;
  }
  VivarLockRecord(t);
  G().currentPlayer = VivarNextSeat(G().currentPlayer);
  ++G().phase;
  MenuGameMarkRecordChanged();
  VivarUnlockRecord(t);
}

void VivarRedeal(VivarTable& t) {
  if (!OnTurn(t) || Throttled(t, 2.0)) return;
  ++G().dealsPlayed;
  if (VivarIsGameOver() && !g_SoloGame) g_NetGameOver = 1;
  if (g_NetGameOver) return;
  ResetDealFields(t);
  G().phase = VivarPhaseBidding;
  G().contract = VivarContractNone;
  t.chelemRequest = 0;
  if (!g_ReplayRequested) {
    G().dealer = VivarNextSeat(G().dealer);
    vivar_ShuffleAndDeal();
  } else {
    VivarSortHands();
  }
  ClearDealFlags();
  G().leader = static_cast<uint8_t>(G().dealer);
  G().currentPlayer = G().dealer;
  MenuGameMarkRecordChanged();
}

void VivarDeclarationTurn(VivarTable& t) {
  if (!OnTurn(t)) return;
  VivarDeclarePoignee(t);
  if (static_cast<uint32_t>(t.actingSeat) == G().taker) {
    if (VivarFindPetitSec() < 0) {
      std::memcpy(t.discardList, G().hands[G().taker], 18);
      std::memcpy(t.discardList + 18, G().chien, 6);
      VivarSortCards(t.discardList, 24, 1);
      ++G().phase;
    } else {
      // A petit sec: the deal is void and the next dealer deals again.
      G().dealer = VivarNextSeat(G().dealer);
      G().leader = static_cast<uint8_t>(G().dealer);
      G().currentPlayer = G().dealer;
      ResetDealFields(t);
      G().contract = VivarContractNone;
      G().phase = VivarPhaseBidding;
      t.chelemRequest = 0;
      vivar_ShuffleAndDeal();
      ClearDealFlags();
    }
  } else {
    G().currentPlayer = VivarNextSeat(G().currentPlayer);
    ++G().phase;
  }
  MenuGameMarkRecordChanged();
}

void VivarEndDeclarations(VivarTable& t) {
  if (!OnTurn(t)) return;
  if (G().phase == VivarPhasePoigneeSeenLast) {
    ++G().declarationIndex;
    if (G().declarationIndex < G().declarationCount && DeclarationToShow()) {
      G().currentPlayer = G().declarationSeats[G().declarationIndex] & 3;
      G().phase = VivarPhaseShowPoignee;
    } else {
      std::memset(cardSelection, 0, sizeof cardSelection);
      G().phase = VivarPhasePlay;
      G().currentPlayer = G().leader;
    }
  } else {
    G().currentPlayer = VivarNextSeat(G().currentPlayer);
    ++G().phase;
  }
  MenuGameMarkRecordChanged();
}

void VivarApplyDiscardSelection(VivarTable& t) {
  std::memset(G().shownCards, 0, sizeof G().shownCards);
  int n = 0;
  for (int i = 0; i < 18 && n < 15; ++i)
    if (cardSelection[i] && t.shownHand[i]) G().shownCards[n++] = t.shownHand[i];
  VivarSortCards(G().shownCards, n, 1);
}

void VivarCheckPoignee(VivarTable& t) {
  int seat = t.actingSeat;
  if (!VivarIsSeat(seat)) return;
  const uint8_t* hand = G().hands[seat];
  int n = 0;
  for (int i = 0; i < 18; ++i)
    if (VivarIsTrumpOrExcuse(hand[i])) ++n;
  if (n < 10 || G().declarationCount >= VivarSeatCount) return;
  G().declarationIndex = 0;
  ++G().declarationCount;
  G().poigneeDeclared[seat] = 1;
  G().declarationSeats[G().declarationCount - 1] = static_cast<uint8_t>(seat);
  std::memset(cardSelection, 0, sizeof cardSelection);
  std::memcpy(t.shownHand, hand, 18);
  int selected = 0;
  for (int i = 0; i < 18 && selected < 10; ++i) {
    int suit = VivarCardSuit(hand[i]);
    if (hand[i] && (suit == VivarSuitTrump || suit == VivarSuitExcuse)) {
      cardSelection[i] = 1;
      ++selected;
    }
  }
  VivarApplyDiscardSelection(t);
}

int VivarApplyDiscard(VivarTable& t) {
  int selected = 0;
  for (int i = 0; i < 24; ++i)
    if (cardSelection[i]) ++selected;
  if (selected != 6 || !VivarIsSeat(G().taker)) return 0;
  std::memset(G().pileCounts, 0, 4);
  int slot = 0;
  for (int i = 0; i < 24; ++i) {
    if (cardSelection[i])
      VivarAddToWonPile(&t.discardList[i], 1, G().taker);
    else
      G().hands[G().taker][slot++] = t.discardList[i];
  }
  for (int s = 0; s < VivarSeatCount; ++s) VivarSortCards(G().hands[s], 18, 1);
  return 1;
}

void VivarStartOfPlay(VivarTable& t) {
  std::memset(cardSelection, 0, sizeof cardSelection);
  if (!DeclarationToShow())
    G().phase = VivarPhasePlay;
  else
    ShowDeclaration(t);
}

void VivarRobotChooseDiscard(VivarTable& t) {
  if (!OnTurn(t)) return;
  if (static_cast<uint32_t>(t.actingSeat) != G().taker) {
    G().currentPlayer = VivarNextSeat(G().currentPlayer);
    ++G().phase;
    MenuGameMarkRecordChanged();
    return;
  }
  const uint8_t* list = t.discardList;
  int count[VivarSuitTrump + 1] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 24; ++i) {
    int suit = VivarCardSuit(list[i]);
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
    count[suit] -= queen ? (knight ? 3 : 2) : 1;
  }
  std::memset(cardSelection, 0, sizeof cardSelection);
  int selected = 0;
  static const int kSuitOrder[4] = {2, 3, 4, 1};
  for (int k = 0; k < 4 && selected < 6; ++k) {
    int suit = kSuitOrder[k];
    if (count[suit] >= 6) continue;
    for (int i = 0; i < 24 && selected < 6; ++i)
      if (VivarCardSuit(list[i]) == suit && VivarCardIsNotKing(list[i])) {
        cardSelection[i] = 1;
        ++selected;
      }
  }
  for (int i = 0; i < 24 && selected < 6; ++i)
    if (!cardSelection[i] && VivarCardIsNotKing(list[i])) {
      cardSelection[i] = 1;
      ++selected;
    }
  if (!VivarApplyDiscard(t)) return;
  int longest = 0;
  for (int suit = VivarSuitFirst; suit <= VivarSuitLast; ++suit) {
    int n = VivarCountSuit(G().hands[G().taker], 18, suit);
    if (n >= longest) {
      longest = n;
      t.robotLongSuit = static_cast<uint8_t>(suit);
    }
  }
  VivarFindExcuseHolder();
  std::memset(cardSelection, 0, sizeof cardSelection);
  VivarCheckPoignee(t);
  if (!G().chelemDeclared) {
    G().dealer = VivarNextSeat(G().dealer);
    G().leader = static_cast<uint8_t>(G().dealer);
    G().currentPlayer = G().dealer;
  } else {
    G().leader = G().taker;
  }
  if (!DeclarationToShow())
    ++G().phase;
  else
    ShowDeclaration(t);
  MenuGameMarkRecordChanged();
}
