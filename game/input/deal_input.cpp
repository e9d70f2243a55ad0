/*
 * Turns button presses and card clicks into changes of the one game record and of the deal screen
 * passed in. VivarOnButton hands bids to Bid and confirmations to Ok, while VivarOnCardPlace hands
 * a click to the discard, poignée or play handler; Ok and the clicks are both steered by the
 * record's phase. Discard and poignée clicks gather cards in cardSelection until Ok applies them,
 * whereas a card is played by its second click. A turn ends by moving currentPlayer, often with
 * the phase, and then marking the record changed.
 */
#include "game/input/deal_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/rules/card_codes.h"
#include "game/rules/card_rules.h"
#include "game/rules/contracts.h"
#include "game/rules/deal_phases.h"
#include "game/rules/deal_steps.h"
#include "game/rules/game_setup.h"
#include "game/rules/hand_rating.h"
#include "game/layout/table_layout.h"
#include "game/netsync/net_game_sync.h"
#include "game/rules/seats.h"

namespace {
VivarGameRecord& G() { return g_VivarGame; }

bool LocalTurn() { return static_cast<int32_t>(G().currentPlayer) == g_LocalSeat; }

void Refusal(VivarDealScreen& s) {
  if (s.hooks.refusal) s.hooks.refusal(s.hooks.user);
}

void Hide(VivarDealScreen& s, VivarDealButton b) { s.shown[b] = 0; }

void ReleasePoigneeButtons(VivarDealScreen& s) { std::memset(s.table.poigneeButtons, 0, 3); }

void StripBack(VivarDealScreen& s) {
  s.strip.stripStart = s.strip.stripBase;
  s.strip.stripSpacing = VivarStripResetSpacing(s.orientation);
}

// Clears what belongs to one deal and returns to the bidding. Scores, dealsPlayed, dealer, leader,
// currentPlayer and the cards are left alone, so the caller has to set the seats and deal.
void ClearDealFields(VivarDealScreen& s) {
  std::memset(G().pileCounts, 0, 4);
  std::memset(G().poigneeDeclared, 0, 4);
  std::memset(G().declarationDone, 0, 4);
  G().declarationCount = 0;
  G().declarationIndex = 0;
  G().contract = VivarContractNone;
  G().chelemDeclared = 0;
  G().phase = VivarPhaseBidding;
  s.table.chelemRequest = 0;
}

// Passes the turn and the phase on together, so a run of phases such as the result phases takes
// one seat's confirmation after another.
void MoveOn() {
  G().currentPlayer = VivarNextSeat(G().currentPlayer);
  ++G().phase;
  MenuGameMarkRecordChanged(g_VivarRules);
}

// The end of the game: the statistics, then one switch to the promotion
// screen (a new level) or the main menu.
void EndOfGame(VivarDealScreen& s, bool sendStatistics, bool mainMenuAlways) {
  // Stands before the switch test, so the statistics go out even when a screen switch was
  // requested already.
  if (sendStatistics && s.hooks.sendStatistics) s.hooks.sendStatistics(s.hooks.user);
  if (s.screenSwitchRequested) return;
  // Set before the hooks are called, so a further press cannot ask for a second switch.
  s.screenSwitchRequested = 1;
  // Without a newLevel hook the level is -1, which leads to the menu branch below.
  int level = s.hooks.newLevel ? s.hooks.newLevel(s.hooks.user) : -1;
  if (!s.hooks.switchScreen) return;
  if (level < 0 || mainMenuAlways) {
    bool blocked = s.hooks.adBlocked && s.hooks.adBlocked(s.hooks.user);
    s.hooks.switchScreen(s.hooks.user, blocked ? "MenuAdblocker" : "MenuPrincipal", -1);
  } else {
    s.hooks.switchScreen(s.hooks.user, "MenuPromo", level);
  }
}

// Phase 15 moved on: the next deal, or the same cards again after "Rejouer".
void NextDeal(VivarDealScreen& s, bool replay) {
  StripBack(s);
  s.strip.relayoutRequested = 1;
  ReleasePoigneeButtons(s);
  std::memset(cardSelection, 0, sizeof cardSelection);
  ClearDealFields(s);
  if (replay) {
    // Puts back the cards kept from the last deal; the dealer stays, so the same seat opens again.
    VivarSortHands(g_VivarRules);
  } else {
    G().dealer = VivarNextSeat(G().dealer);
    vivar_ShuffleAndDeal(g_VivarRules);
  }
  g_CardsRedealt = 0;
  std::memset(s.lastSix, 0, sizeof s.lastSix);
  // The dealer's seat opens the bidding. leader has to be that same seat, because Bid knows the
  // round is over when the turn comes back to leader.
  G().leader = static_cast<uint8_t>(G().dealer);
  G().currentPlayer = G().dealer;
}

void Bid(VivarDealScreen& s, int contract) {
  if (!LocalTurn()) return;
  VivarTable& t = s.table;
  if (contract == VivarContractNone) {
    s.strip.motion.speed = -s.strip.motion.maximum;
    t.chelemRequest = 0;
    VivarDeclarePoignee(g_VivarRules, t);
  } else {
    // From VivarGardeSans up the poignée buttons are read with the bid itself; for a lower
    // contract they are left for a later step.
    if (contract >= VivarGardeSans) VivarDeclarePoignee(g_VivarRules, t);
    G().contract = static_cast<uint8_t>(contract);
    G().taker = static_cast<uint8_t>(G().currentPlayer);
    G().chelemDeclared = t.chelemRequest;
    t.chelemRequest = 0;
  }
  // The move of the turn, the possible end of the bidding and the change mark share one lock, so
  // another holder of the lock never finds the turn moved but the bidding not yet closed.
  VivarLockRecord(t);
  G().currentPlayer = VivarNextSeat(G().currentPlayer);
  // The turn is back at the first bidder, so all four seats have spoken: either nobody took and
  // the cards are dealt again, or the standing contract holds.
  if (G().currentPlayer == G().leader) {
    if (G().contract == VivarContractNone) {
      VivarDealAgain(g_VivarRules, t);
      s.redealShown = 1;
      t.newDealShown = 1;
      StripBack(s);
      g_CardsRedealt = 0;
      std::memset(s.lastSix, 0, sizeof s.lastSix);
    } else {
      VivarEndOfBidding(g_VivarRules, t);
      // The parameter is this player's own call, not the record's contract. A pass set the strip
      // moving above; when the bidding leads straight into play, the strip has to be put back.
      if (contract == VivarContractNone && G().phase == VivarPhasePlay) VivarStripPutBack(s.strip);
    }
  }
  MenuGameMarkRecordChanged(g_VivarRules);
  VivarUnlockRecord(t);
}

// Tells the host whether a robot sits in one of the seats still counted for this result phase. If
// so, Ok leaves out its game-over check for this press.
bool RobotConfirmsLater() {
  if (!(g_RobotsInGame && g_LocalSeat == VivarHostSeat)) return false;
  int from = 1 + static_cast<int>(G().phase) - VivarPhaseResult;  // 12: seats 1..3; 13: 1..2; 14: 1
  for (int seat = 1; seat <= 3 - (from - 1); ++seat)
    if (VivarSeatIsRobot(g_VivarRules, seat)) return true;
  return false;
}

// "Ok" (and "Delete", and "Rejouer" with replay set) by phase.
void Ok(VivarDealScreen& s, bool replay) {
  VivarTable& t = s.table;
  uint32_t phase = G().phase;
  if (phase == VivarPhaseDiscard) {
    if (static_cast<int32_t>(G().taker) == g_LocalSeat) {
      // Must run before the selection is cleared, since it reads it. On a refusal nothing has
      // changed and the player can go on selecting.
      if (!VivarApplyDiscard(g_VivarRules, t)) return;  // six cards first
      std::memset(cardSelection, 0, sizeof cardSelection);
      t.selectionCount = 0;
      VivarFindExcuseHolder(g_VivarRules);
      // A chelem asked for now or declared with the bid gives the taker the first lead. Otherwise
      // the dealer moves on one seat and that seat leads.
      if (!t.chelemRequest && !G().chelemDeclared) {
        G().dealer = VivarNextSeat(G().dealer);
        G().leader = static_cast<uint8_t>(G().dealer);
        G().currentPlayer = G().dealer;
      } else {
        G().chelemDeclared = 1;
        G().leader = G().taker;
        G().currentPlayer = G().taker;
      }
      VivarStartOfPlay(g_VivarRules, t);
      MenuGameMarkRecordChanged(g_VivarRules);
      Hide(s, VivarButtonOk);
    } else if (LocalTurn()) {
      MoveOn();
    }
    return;
  }
  if (phase >= VivarPhaseResult && phase < VivarPhaseResultLast) {
    VivarEvaluateDealEnd(g_VivarRules, t);
    // Raised only so that the game-over test counts the deal on screen, and lowered again below.
    // In a second deal it goes from 1 to 2 and back to 1; the last result phase then raises it for
    // good.
    ++G().dealsPlayed;
    bool skip = !replay && RobotConfirmsLater();
    if (!skip && VivarIsGameOver(g_VivarRules)) {
      // A solo game or a replay switches screens from here. A network game only raises
      // g_NetGameOver and stays on this screen.
      if (g_SoloGame || replay)
        EndOfGame(s, s.netEnabled != 0, replay && (g_RestoredGame || g_ReplayRequested));
      else
        g_NetGameOver = 1;
    }
    --G().dealsPlayed;
    if (LocalTurn()) {
      if (replay) VivarLockRecord(t);
      MoveOn();
      if (replay) VivarUnlockRecord(t);
    }
    Hide(s, VivarButtonOk);
    return;
  }
  if (phase == VivarPhaseResultLast) {
    VivarEvaluateDealEnd(g_VivarRules, t);
    ++G().dealsPlayed;
    if (VivarIsGameOver(g_VivarRules)) {
      if (g_SoloGame || replay)
        EndOfGame(s, true, false);
      else
        g_NetGameOver = 1;
    }
    // Once a network game is marked as over, no new deal may replace the result still in the
    // record.
    if (!g_NetGameOver) NextDeal(s, replay);
    MenuGameMarkRecordChanged(g_VivarRules);
    Hide(s, VivarButtonOk);
    return;
  }
  if (phase == VivarPhaseShowPoignee) {
    Hide(s, VivarButtonSimple);
    Hide(s, VivarButtonDouble);
    Hide(s, VivarButtonTriple);
    // The mask keeps the index inside the four seats. A press by any seat other than the one
    // showing its poignée only hides the buttons.
    if (static_cast<int32_t>(G().declarationSeats[G().declarationIndex & 3]) == g_LocalSeat) {
      t.selectionCount = 0;
      // Copies the selected cards for the table to show, so the selection may be cleared only
      // afterwards.
      VivarApplyDiscardSelection(g_VivarRules, t);
      std::memset(cardSelection, 0, sizeof cardSelection);
      MoveOn();
    }
    return;
  }
  if (phase >= VivarPhasePoigneeSeen && phase < VivarPhasePoigneeSeenLast) {
    if (LocalTurn()) MoveOn();
    Hide(s, VivarButtonOk);
    return;
  }
  // Goes to the next declaration or starts the play. With two declarations the index goes from 0
  // to 1 and the second seat shows its cards; at 2 none is left and the leader begins.
  if (phase == VivarPhasePoigneeSeenLast) {
    ++G().declarationIndex;
    uint32_t k = G().declarationIndex;
    if (k < G().declarationCount && k < VivarSeatCount && !G().declarationDone[k]) {
      G().phase = VivarPhaseShowPoignee;
      G().currentPlayer = G().declarationSeats[k] & 3;
    } else {
      std::memset(cardSelection, 0, sizeof cardSelection);
      G().phase = VivarPhasePlay;
      G().currentPlayer = G().leader;
    }
    MenuGameMarkRecordChanged(g_VivarRules);
    Hide(s, VivarButtonOk);
    return;
  }
  if (phase >= VivarPhaseCount) return;
  // Bidding, declaration turns, play and trick phases.
  std::memset(cardSelection, 0, sizeof cardSelection);
  VivarDeclarePoignee(g_VivarRules, t);
  if (G().taker == G().currentPlayer) {
    // A negative result means that no seat holds a petit sec, so the deal stands.
    if (VivarFindPetitSec(g_VivarRules) < 0) {
      // The discard is chosen from 24 cards: the taker's 18 go to places 0 to 17, the chien to 18
      // to 23, and then all are sorted together. The phase rises without a change of seat, because
      // the taker is the one to discard.
      std::memcpy(t.discardList, G().hands[G().taker & 3], 18);
      std::memcpy(t.discardList + 18, G().chien, 6);
      std::qsort(t.discardList, 24, 1, vivar_CompareCardBytes);
      ++G().phase;
    } else {
      // A petit sec: the deal is void and the next dealer deals again.
      G().dealer = VivarNextSeat(G().dealer);
      G().leader = static_cast<uint8_t>(G().dealer);
      G().currentPlayer = G().dealer;
      StripBack(s);
      s.strip.relayoutRequested = 1;
      ReleasePoigneeButtons(s);
      ClearDealFields(s);
      vivar_ShuffleAndDeal(g_VivarRules);
      g_CardsRedealt = 0;
      std::memset(s.lastSix, 0, sizeof s.lastSix);
    }
    MenuGameMarkRecordChanged(g_VivarRules);
  } else if (LocalTurn()) {
    MoveOn();
  }
  Hide(s, VivarButtonOk);
}

void Replay(VivarDealScreen& s) {
  if (G().phase < VivarPhaseResult || G().phase > VivarPhaseResultLast) return;
  // Takes this deal's points back out of the totals: a total of 120 with 30 from this deal becomes
  // 90. It has to precede Ok, which may already clear the way for the next deal.
  for (int seat = 0; seat < VivarSeatCount; ++seat) G().scores[seat] -= G().dealPoints[seat];
  // Set before Ok, which reads it: if the game is over before the last result phase, a replay goes
  // to the menu even when a new level was reached.
  g_ReplayRequested = 1;
  Ok(s, true);
  Hide(s, VivarButtonReplay);
}

// "Jouer": a robot takes the seat of the player who left (the idle seat,
// else the silent one), named as the robots are; the record goes out.
void TakeOver(VivarDealScreen& s) {
  g_RobotsInGame = 1;
  int seat = VivarNoSeat;
  for (const VivarDepartedSeat& d : g_DepartedSeat)
    if (d.seat != VivarNoSeat) {
      seat = d.seat;
      break;
    }
  // With no departed seat noted nobody is renamed, but the rest of the step still runs.
  if (VivarIsSeat(seat)) {
    // Seat 1 becomes "0xffffffff", seat 2 "0xfffffffe" and seat 3 "0xfffffffd". The same text goes
    // into the seat's id, cleared first so that nothing of the old id remains behind it.
    std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "0x%x", 0xFFFFFFFFu - static_cast<uint32_t>(seat - 1));
    std::memset(G().seatIds[seat], 0, VivarIdSize);
    std::memcpy(G().seatIds[seat], g_SeatNames[seat], std::strlen(g_SeatNames[seat]));
  }
  for (VivarDepartedSeat& d : g_DepartedSeat) d = {VivarNoSeat, 0};
  Hide(s, VivarButtonPlay);
  s.takeoverTime = s.table.now;
  MenuGameMarkRecordChanged(g_VivarRules);
}

// At most one of the three buttons is on: a press turns the others off, and a second press on the
// same one leaves none.
void PoigneeButton(VivarDealScreen& s, int which) {
  s.table.poigneeButtons[which] ^= 1;
  for (int i = 0; i < 3; ++i)
    if (i != which) s.table.poigneeButtons[i] = 0;
}

int DiscardClick(VivarDealScreen& s, int place) {
  VivarTable& t = s.table;
  if (cardSelection[place]) {
    cardSelection[place] = 0;
    if (t.selectionCount > 0) --t.selectionCount;
    if (t.selectionCount < 6) Hide(s, VivarButtonOk);
    return 1;
  }
  // A seventh card, or one with a sort key of 63 or more, stays unselected; the click still counts
  // as taken.
  if (t.selectionCount >= 6 || VivarCardSortKey(t.discardList[place]) >= 63) return 1;
  cardSelection[place] = 1;
  // Ok appears at exactly six cards, the number VivarApplyDiscard insists on.
  if (++t.selectionCount == 6) s.shown[VivarButtonOk] = 1;
  return 1;
}

int PoigneeClick(VivarDealScreen& s, int place) {
  VivarTable& t = s.table;
  // The shown hand has 18 cards; places 18 to 23 exist only for the discard.
  if (place >= 18) return 0;
  int need = VivarPoigneeTrumpCounts[G().poigneeDeclared[g_LocalSeat & 3] & 3];
  if (cardSelection[place]) {
    cardSelection[place] = 0;
    if (t.selectionCount > 0) --t.selectionCount;
    if (t.selectionCount < need) Hide(s, VivarButtonOk);
    return 1;
  }
  if (t.selectionCount >= need) return 1;
  int card = t.shownHand[place];
  // The excuse may fill a poignée only when no unselected trump is left in the shown hand. With
  // three left, the refusal hook is called three times and the card stays unselected.
  if (card == VivarCardExcuse) {
    int trumpsLeft = 0;
    for (int i = 0; i < 18; ++i)
      if (!cardSelection[i] && VivarIsTrump(t.shownHand[i])) ++trumpsLeft;
    for (int k = 0; k < trumpsLeft; ++k) Refusal(s);
    if (trumpsLeft) return 1;
  } else if (!VivarIsTrump(card)) {
    return 1;
  }
  cardSelection[place] = 1;
  if (++t.selectionCount == need) s.shown[VivarButtonOk] = 1;
  return 1;
}

// First click selects the place alone; a second one on it plays.
bool SecondClick(int place) {
  if (cardSelection[place]) return true;
  std::memset(cardSelection, 0, sizeof cardSelection);
  cardSelection[place] = 1;
  return false;
}

int PlayClick(VivarDealScreen& s, int place) {
  VivarTable& t = s.table;
  if (place >= 18) return 0;
  int seat = g_LocalSeat & 3;
  int card = G().hands[seat][place];
  if (!card) return 0;
  if (G().leader == G().currentPlayer) {
    // A taker who declared a chelem may not lead the excuse while the defence has no trick, unless
    // it is the last card.
    if (G().chelemDeclared && G().defenceTricks == 0 && static_cast<int32_t>(G().taker) == g_LocalSeat &&
        card == VivarCardExcuse && G().cardsLeft != 1) {
      Refusal(s);
      return 1;
    }
    if (SecondClick(place)) {
      G().leadSuit = static_cast<uint8_t>(VivarPlayCard(g_VivarRules, card, seat));
      s.handCount = VivarRemoveCardFromHand(g_VivarRules, place, seat);
      s.lastPlayedIndex = place;
      s.lastPlayedSeat = g_LocalSeat;
      std::memset(cardSelection, 0, sizeof cardSelection);
      VivarLockRecord(t);
      // No end-of-trick test is needed here, as the leader has only just opened the trick.
      G().currentPlayer = VivarNextSeat(G().currentPlayer);
      MenuGameMarkRecordChanged(g_VivarRules);
      VivarUnlockRecord(t);
      return 1;
    }
  } else if (!VivarIsLegalPlay(g_VivarRules, card, seat)) {
    Refusal(s);
  } else if (SecondClick(place)) {
    int suit = VivarPlayCard(g_VivarRules, card, seat);
    std::memset(cardSelection, 0, sizeof cardSelection);
    VivarLockRecord(t);
    // The lead suit is still open when the leader played the excuse; the next card that is not the
    // excuse then fixes it.
    if (G().leadSuit > VivarSuitExcuse - 1 || (G().leadSuit == VivarSuitNone && suit != VivarSuitExcuse))
      G().leadSuit = static_cast<uint8_t>(suit);
    G().cardsLeft = VivarRemoveCardFromHand(g_VivarRules, place, seat);
    G().currentPlayer = VivarNextSeat(G().currentPlayer);
    // The turn has come round, so the trick is full: its winner gets both the lead and the turn,
    // and the phase moves on.
    if (G().currentPlayer == G().leader) {
      G().leader = static_cast<uint8_t>(VivarTrickWinner(g_VivarRules));
      G().currentPlayer = G().leader;
      ++G().phase;
    }
    MenuGameMarkRecordChanged(g_VivarRules);
    VivarUnlockRecord(t);
    return 1;
  }
  // Reached by a first click and by an illegal card: no turn has passed, yet the record is marked
  // changed and the click counts as taken.
  VivarLockRecord(t);
  MenuGameMarkRecordChanged(g_VivarRules);
  VivarUnlockRecord(t);
  return 1;
}
}  // namespace

void VivarOnButton(VivarDealScreen& s, VivarDealButton button) {
  VivarTable& t = s.table;
  switch (button) {
    case VivarButtonPass: Bid(s, VivarContractNone); break;
    case VivarButtonPetite: Bid(s, VivarPetite); break;
    case VivarButtonGarde: Bid(s, VivarGarde); break;
    case VivarButtonGardeSans: Bid(s, VivarGardeSans); break;
    case VivarButtonGardeContre: Bid(s, VivarGardeContre); break;
    case VivarButtonHome:
    case VivarButtonQuit:
      // While a save holds the leave back, neither flag is set and the player stays on the screen.
      if (VivarHoldLeaveForSave(s)) break;
      s.leaveRequested = 1;
      s.netThreadRun = 0;
      break;
    case VivarButtonSave: VivarSaveGame(s); break;
    case VivarButtonIni:
      if (s.hooks.writeTutorial) s.hooks.writeTutorial(s.hooks.user);
      break;
    case VivarButtonReorg:
      s.strip.stripSpacing = VivarStripResetSpacing(s.orientation);
      s.strip.relayoutRequested = 1;
      break;
    case VivarButtonPlay: TakeOver(s); break;
    case VivarButtonRedeal:
      g_CardsRedealt = 1;
      vivar_ShuffleAndDeal(g_VivarRules);
      std::memset(s.lastSix, 0, sizeof s.lastSix);
      t.newDealShown = 1;
      break;
    case VivarButtonTrick0:
    case VivarButtonTrick1:
    case VivarButtonTrick2:
      s.pastTrickShown ^= 1;
      // The buttons count the other way round from the tricks: VivarButtonTrick0 gives index 2 and
      // VivarButtonTrick2 gives 0, provided the three values follow one another.
      s.pastTrickIndex = 2 - (button - VivarButtonTrick0);
      s.pastTrickTimer = 200;
      break;
    case VivarButtonSort:
      t.newDealShown = 0;
      VivarSortCards(G().hands[g_LocalSeat & 3], 18, 1);
      break;
    case VivarButtonChelem: t.chelemRequest ^= 1; break;
    case VivarButtonSimple: PoigneeButton(s, 0); break;
    case VivarButtonDouble: PoigneeButton(s, 1); break;
    case VivarButtonTriple: PoigneeButton(s, 2); break;
    case VivarButtonDelete:
      // A deletion the store refused keeps the result, which says so.
      s.deleteFailed = s.hooks.deleteSavedGame && !s.hooks.deleteSavedGame(s.hooks.user) ? 1 : 0;
      if (!s.deleteFailed) Ok(s, false);
      break;
    case VivarButtonReplay:
      s.deleteFailed = 0;
      Replay(s);
      break;
    case VivarButtonOk:
      s.deleteFailed = 0;
      Ok(s, false);
      break;
    case VivarButtonCount: break;
  }
}

int VivarOnCardPlace(VivarDealScreen& s, int place) {
  if (place < 0 || place >= VivarHandPlaces) return 0;
  int taken = 0;
  switch (G().phase) {
    case VivarPhaseDiscard:
      if (static_cast<int32_t>(G().taker) == g_LocalSeat) taken = DiscardClick(s, place);
      break;
    case VivarPhaseShowPoignee:
      if (static_cast<int32_t>(G().declarationSeats[G().declarationIndex & 3]) == g_LocalSeat)
        taken = PoigneeClick(s, place);
      break;
    case VivarPhasePlay:
      if (LocalTurn()) taken = PlayClick(s, place);
      break;
    default: break;
  }
  // Set only when a handler took the click, which includes clicks it refused; an empty place or
  // another seat's turn leaves it as it was.
  if (taken) s.cardClickTaken = 1;
  return taken;
}
