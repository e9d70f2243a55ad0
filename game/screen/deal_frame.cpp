/*
 * Advances the deal by one frame: the record's phase picks one handler, which sets the buttons for
 * that phase and, when its acts argument is true, runs the rules' step for a seat this program
 * plays. VivarDealFrame handles a pending leave first, then the blink, Escape, network failure and
 * the common buttons, and only then the handler, whose button flags therefore override the common
 * ones. The handlers share the global record, the local seat number and the screen's strip and
 * table. They run again at each frame of their phase, so their resets must bear repeating. A phase
 * set by a handler is dispatched on the next frame.
 */
#include "game/screen/deal_frame.h"

#include <cstring>

#include "game/rules/card_codes.h"
#include "game/rules/card_rules.h"
#include "game/rules/contracts.h"
#include "game/rules/deal_count.h"
#include "game/rules/deal_phases.h"
#include "game/rules/deal_steps.h"
#include "game/rules/hand_rating.h"
#include "game/netsync/net_game_sync.h"
#include "game/rules/robot_play.h"
#include "game/rules/seats.h"

namespace {
VivarGameRecord& G() { return g_VivarGame; }

// "Error" values of the error screen after a network failure.
enum { VivarErrorNoService = 3, VivarErrorRecordUnreadable = 8, VivarErrorLocalIdle = 9, VivarErrorSeatSilent = 10 };
constexpr double VivarTakeoverWait = 10.0;  // seconds after the screen opened

bool LocalTurn() { return static_cast<int32_t>(G().currentPlayer) == g_LocalSeat; }

void Show(VivarDealScreen& s, VivarDealButton b, bool on) { s.shown[b] = on ? 1 : 0; }

// Both ends are included, so the buttons from first to last must stay consecutive in the enum.
void ShowRange(VivarDealScreen& s, VivarDealButton first, VivarDealButton last, bool on) {
  for (int b = first; b <= last; ++b) s.shown[b] = on ? 1 : 0;
}

void ShowBids(VivarDealScreen& s, bool on) {
  ShowRange(s, VivarButtonPass, VivarButtonGardeContre, on);
  // The chelem button lies outside the range above and is switched on its own; Discard relies on
  // this to hide the bids yet still offer the chelem.
  Show(s, VivarButtonChelem, on);
}

void ShowPoignee(VivarDealScreen& s, bool on) { ShowRange(s, VivarButtonSimple, VivarButtonTriple, on); }

// The poignée buttons the local hand may declare: level 3 offers all three,
// 2 "Double" and "Simple", 1 "Simple"; a petit sec leaves them as they are.
void OfferPoignee(VivarDealScreen& s) {
  if (VivarFindPetitSec(g_VivarRules) >= 0) return;
  // The mask keeps the seat index within 0 to 3.
  int level = VivarPoigneeLevel(g_VivarRules, g_LocalSeat & 3);
  Show(s, VivarButtonSimple, level >= 1);
  Show(s, VivarButtonDouble, level >= 2);
  Show(s, VivarButtonTriple, level >= 3);
}

void SendStatistics(VivarDealScreen& s) {
  if (s.hooks.sendStatistics) s.hooks.sendStatistics(s.hooks.user);
}

void Switch(VivarDealScreen& s, const char* name, int value) {
  if (s.hooks.switchScreen) s.hooks.switchScreen(s.hooks.user, name, value);
}

// The leave path: the network thread stops, the statistics go once, and one
// switch to the promotion screen or the main menu.
void Leave(VivarDealScreen& s) {
  s.leaveRequested = 0;
  s.netThreadRun = 0;
  // A repeated leave request ends here, so the statistics and the screen switch happen once.
  if (s.screenSwitchRequested) return;
  if (s.netEnabled) SendStatistics(s);
  s.screenSwitchRequested = 1;
  // Level 0 counts as a new level; a missing hook gives -1 and leads to the main menu.
  int level = s.hooks.newLevel ? s.hooks.newLevel(s.hooks.user) : -1;
  if (level >= 0) {
    Switch(s, "MenuPromo", level);
  } else {
    bool blocked = s.hooks.adBlocked && s.hooks.adBlocked(s.hooks.user);
    Switch(s, blocked ? "MenuAdblocker" : "MenuPrincipal", -1);
  }
}

void SeatsReady(VivarTable& t, VivarDealScreen& s) {
  if (g_LocalSeat == VivarHostSeat) {
    for (int seat = 0; seat < VivarSeatCount; ++seat) {
      // The bounded length copes with a name that fills its array without a terminator.
      size_t n = strnlen(g_SeatNames[seat], sizeof g_SeatNames[seat]);
      if (n > VivarIdSize - 1) n = VivarIdSize - 1;
      // Clearing the whole field first removes the tail of a longer earlier name. With n capped at
      // VivarIdSize - 1, the last byte also stays zero.
      std::memset(G().seatIds[seat], 0, VivarIdSize);
      std::memcpy(G().seatIds[seat], g_SeatNames[seat], n);
    }
  } else if (VivarIsSeat(g_LocalSeat) && s.playerId && *s.playerId) {
    // The seat was given to another player or to a robot.
    char own[VivarIdSize + 1];
    // The record's field may be full and unterminated, so it is copied into a buffer one byte
    // longer and closed there before strstr reads it.
    std::memcpy(own, G().seatIds[g_LocalSeat], VivarIdSize);
    own[VivarIdSize] = 0;
    if (!std::strstr(own, s.playerId)) g_PingFailed = 1;
  }
  VivarLockRecord(t);
  NetGameApplyRecord();
  VivarUnlockRecord(t);
}

// Besides offering the bids, this clears what the previous deal left behind: selection, tricks,
// petit au bout and excuse marks. The poignée buttons are hidden first and offered again only on
// the local turn of a synced game.
void Bidding(VivarDealScreen& s, bool acts) {
  VivarTable& t = s.table;
  g_ReplayRequested = 0;
  Show(s, VivarButtonReplay, false);
  Show(s, VivarButtonDelete, false);
  Show(s, VivarButtonReorg, false);
  s.lastPlayedIndex = -1;
  std::memset(t.playedSuits + VivarSuitFirst, 0, VivarSuitLast);
  std::memset(cardSelection, 0, sizeof cardSelection);
  VivarBiddingStripStep(s.strip, LocalTurn());
  G().petitAuBoutDefence = 0;
  G().petitAuBoutTaker = 0;
  G().defenceTricks = 0;
  G().excuseDebtor = VivarSeatByteNone;
  // The notice is used up here, so the poignée choices are cleared once per redeal and not at each
  // bidding frame, which would wipe what the player has just chosen.
  if (G().redealNotice[g_LocalSeat & 3]) {
    G().redealNotice[g_LocalSeat & 3] = 0;
    std::memset(t.poigneeButtons, 0, 3);
  }
  s.strip.stripSpacing = VivarStripResetSpacing(s.orientation);
  s.strip.relayoutRequested = 1;
  ShowPoignee(s, false);
  Show(s, VivarButtonOk, false);
  std::memset(G().excuseHolder, 0, 4);
  if (!g_GameSynced) {
    ShowBids(s, false);
  } else if (LocalTurn()) {
    OfferPoignee(s);
    ShowBids(s, true);
  } else {
    ShowBids(s, false);
    t.chelemRequest = 0;
  }
  std::memset(G().trick, VivarTrickEmpty, 4);
  // Bids at or below the contract in place are no longer offered.
  for (int b = VivarButtonPetite; b <= VivarButtonGardeContre; ++b)
    if (b <= static_cast<int>(G().contract)) Show(s, static_cast<VivarDealButton>(b), false);
  // The loop above compares button numbers with contract values directly, so the two enums must
  // stay aligned. With a contract equal to VivarButtonPetite + 1, the first two bids disappear and
  // the higher ones stay; Pass is not touched.
  if (G().contract >= VivarGardeContre) Show(s, VivarButtonChelem, false);
  // Runs last, so the buttons above reflect the record as this frame found it.
  if (acts) VivarRobotChooseBid(g_VivarRules, t);
}

void DeclarationTurns(VivarDealScreen& s, bool acts) {
  VivarTable& t = s.table;
  Show(s, VivarButtonReorg, false);
  t.newDealShown = 0;
  VivarStripPutBack(s.strip);
  t.chelemRequest = 0;
  if (LocalTurn()) {
    Show(s, VivarButtonOk, true);
    // Where a petit sec exists this changes nothing, and the poignée buttons keep their state from
    // earlier frames.
    OfferPoignee(s);
  } else {
    Show(s, VivarButtonOk, false);
    ShowPoignee(s, false);
  }
  ShowBids(s, false);
  if (acts) VivarDeclarationTurn(g_VivarRules, t);
}

void Discard(VivarDealScreen& s, bool acts) {
  VivarTable& t = s.table;
  Show(s, VivarButtonReorg, false);
  t.newDealShown = 0;
  VivarStripPutBack(s.strip);
  ShowPoignee(s, false);
  ShowRange(s, VivarButtonPass, VivarButtonGardeContre, false);
  if (LocalTurn()) {
    // On the local turn the chelem can still be announced during the discard, until the record
    // says it has been declared.
    Show(s, VivarButtonChelem, !G().chelemDeclared);
  } else {
    Show(s, VivarButtonChelem, false);
    t.chelemRequest = 0;
  }
  if (acts) VivarRobotChooseDiscard(g_VivarRules, t);
}

void Play(VivarDealScreen& s, bool acts) {
  VivarTable& t = s.table;
  t.trickShiftDone = 0;
  // The last-card mark is dropped once the turn is back at the seat that played it.
  if (static_cast<int32_t>(G().currentPlayer) == s.lastPlayedSeat) s.lastPlayedIndex = -1;
  Show(s, VivarButtonOk, false);
  t.newDealShown = 1;
  // The hand is evaluated before the first trick is counted, on the local turn, and not again once
  // evalDone is set.
  if (t.trickCount == 0 && LocalTurn() && !t.evalDone) VivarRobotEvaluateHand(g_VivarRules, t);
  t.allPassedNotice = 0;
  ShowPoignee(s, false);
  ShowBids(s, false);
  // The robots' pace runs from the last step (stepTime); the trick's delay
  // from the last confirmation: neither restarts at each frame of the play.
  t.trickDelay = (g_SoloGame || VivarOthersAllRobots()) ? VivarTrickDelayVsRobots
                 : G().cardsLeft == 0 ? VivarTrickDelayLastTrick : VivarTrickDelayBetweenTricks;
  // Puts the pulse at rest during play, so that TrickSeen starts its breathing from 1.0 and
  // upwards.
  s.pulseFalling = 0;
  s.pulseScale = 1.0f;
  // The notice counts down only on frames of the local turn, so it does not run out while others
  // play.
  if (s.saveNoticeFrames > 0 && LocalTurn()) --s.saveNoticeFrames;
  if (acts) VivarRobotPlayTurn(g_VivarRules, t);
  // Checked after the robot's step, so the answer fits the hand as that step leaves it.
  Show(s, VivarButtonReorg, VivarStripNeedsReorg(s.strip, G().hands[g_LocalSeat & 3], s.orientation));
}

// While a full trick is on view, a robot taker on turn notes which plain suits the others ruff,
// then the trick's timed step and the pulse advance.
void TrickSeen(VivarDealScreen& s, int acting) {
  VivarTable& t = s.table;
  if (static_cast<uint32_t>(acting) == G().currentPlayer && VivarSeatIsRobot(g_VivarRules, acting) &&
      static_cast<uint32_t>(acting) == G().taker && G().leadSuit < VivarSuitTrump) {
    for (int seat = 0; seat < VivarSeatCount; ++seat) {
      if (seat == acting || G().trick[seat] == VivarTrickEmpty) continue;
      int suit = VivarCardSuit(G().trick[seat]);
      // A trump or the excuse on a plain lead marks the led suit. If robot taker 2 is acting and
      // seat 0 put a trump on suit x, g_RuffedSuits[x] becomes 1.
      if (suit == VivarSuitTrump || suit == VivarSuitExcuse) g_RuffedSuits[G().leadSuit] = 1;
    }
  }
  VivarCountTrickStep(g_VivarRules, t, VivarConfirmingSeat(acting));
  VivarPulseStep(s.pulseScale, s.pulseFalling);
}

void Result(VivarDealScreen& s, bool acts) {
  VivarTable& t = s.table;
  Show(s, VivarButtonReorg, false);
  std::memset(t.pastTricks, VivarTrickEmpty, sizeof t.pastTricks);
  t.trickCount = 0;
  std::memset(t.poigneeButtons, 0, 3);
  // Taken before the step below, which may move the turn. Replay and delete also need a solo game;
  // Ok does not.
  bool offer = LocalTurn() && !g_NetGameOver;
  Show(s, VivarButtonReplay, offer && g_SoloGame);
  Show(s, VivarButtonDelete, offer && g_SoloGame);
  Show(s, VivarButtonOk, offer);
  if (acts) {
    // The last result phase starts a redeal, while the earlier ones go on to the next bidder.
    if (G().phase == VivarPhaseResultLast)
      VivarRedeal(g_VivarRules, t);
    else
      VivarNextBidder(g_VivarRules, t);
  }
  ShowBids(s, false);
}

void ShowDeclaredPoignee(VivarDealScreen& s, bool acts) {
  s.table.newDealShown = 0;
  ShowPoignee(s, false);
  ShowBids(s, false);
  G().declarationDone[G().declarationIndex & 3] = 1;
  // For a seat this program plays, the shown trumps are passed at once to the next phase. On the
  // local turn the phase is left alone here.
  if (!LocalTurn() && acts) {
    std::memset(cardSelection, 0, sizeof cardSelection);
    G().phase = VivarPhasePoigneeSeen;
    MenuGameMarkRecordChanged(g_VivarRules);
  }
}

// The play's first frame after the bidding or the declarations. A pass
// pushes the hand strip away, and only the bidding's frames slow it down:
// when another seat's bid ends the bidding (a robot's on the next frame, or
// a record from another program) or declarations come first, the push left
// would carry the hand off the window once the play lays it out again.
bool PlayStarts(uint32_t lastPhase, uint32_t phase) {
  if (phase != VivarPhasePlay) return false;
  // Phases from Play up to the results give false, so the strip is not put back between two
  // tricks. This relies on the numeric order of the phases.
  return lastPhase < VivarPhasePlay || (lastPhase >= VivarPhaseShowPoignee && lastPhase <= VivarPhasePoigneeSeenLast);
}

void PoigneeSeen(VivarDealScreen& s, bool acts) {
  s.table.newDealShown = 0;
  Show(s, VivarButtonOk, LocalTurn());
  ShowBids(s, false);
  if (acts) VivarEndDeclarations(g_VivarRules, s.table);
}
}  // namespace

void (*g_VivarDealTrace)(const VivarDealScreen& screen) = nullptr;

int VivarOthersAllRobots() {
  int robots = 0;
  // The sum counts seats only as long as VivarSeatIsRobot returns 0 or 1.
  for (int seat = 0; seat < VivarSeatCount; ++seat) robots += VivarSeatIsRobot(g_VivarRules, seat);
  return robots == VivarSeatCount - 1;
}

int VivarActingSeat() {
  if (g_SoloGame) return LocalTurn() ? g_LocalSeat : static_cast<int>(G().currentPlayer & 3);
  // On a human's turn the host gets its own seat, which makes VivarActsForTurn false. With a robot
  // at seat 2 and a human at seat 1, turn 2 gives acting 2 and acts 1; turn 1 gives acting 0 and
  // acts 0.
  if (g_RobotsInGame && g_LocalSeat == VivarHostSeat)
    return VivarSeatIsRobot(g_VivarRules, G().currentPlayer & 3) ? static_cast<int>(G().currentPlayer & 3) : VivarHostSeat;
  return g_LocalSeat;
}

int VivarActsForTurn(int acting) {
  return (g_SoloGame || (g_RobotsInGame && g_LocalSeat == VivarHostSeat)) && acting != g_LocalSeat;
}

int VivarConfirmingSeat(int acting) {
  if (g_SoloGame || (g_RobotsInGame && g_LocalSeat == VivarHostSeat)) return LocalTurn() ? g_LocalSeat : acting;
  return g_LocalSeat;
}

int VivarFailureErrorCode(int netEnabled) {
  // The flags are tested in this order and before netEnabled, so an unreadable record gives 8 even
  // if a seat is silent too or the service is off.
  if (g_RecordUnreadable) return VivarErrorRecordUnreadable;
  if (g_LocalPlayerIdle) return VivarErrorLocalIdle;
  if (g_SeatSilent) return VivarErrorSeatSilent;
  return netEnabled ? -1 : VivarErrorNoService;
}

int VivarTakeoverOffered(const VivarDealScreen& s, double now) {
  bool replace = g_DepartedSeat[VivarDepartedIdle].replace || g_DepartedSeat[VivarDepartedSilent].replace;
  // The comparison is strict: a screen opened at 100.0 s offers the takeover only after 110.0 s.
  return replace && now - s.createTime > VivarTakeoverWait && !VivarOthersAllRobots();
}

// The direction turns only after a limit is passed, so the scale may overshoot by about one step.
// At 0.01 per call, a rise or fall takes about twenty frames.
void VivarPulseStep(float& scale, uint8_t& falling) {
  if (!falling) {
    scale += 0.01f;
    if (scale > 1.2f) falling = 1;
  } else {
    scale -= 0.01f;
    if (scale < 1.0f) falling = 0;
  }
}

int VivarDealFrame(VivarDealScreen& s, double now, bool escapeReleased) {
  VivarTable& t = s.table;
  t.now = now;
  s.strip.stripBase = VivarStripBase(s.orientation);
  // A leave asked for during one frame is carried out at the start of the next. The result 1 makes
  // VivarDealUpdate skip the texts and items.
  if (s.leaveRequested) {
    Leave(s);
    return 1;
  }
  // Toggles every 16 frames; blinkOption then overrides the toggle and keeps the items lit.
  if (--s.blinkCounter < 1) {
    s.blinkCounter = 16;
    s.blinkOn = !s.blinkOn;
  }
  if (s.blinkOption) s.blinkOn = 1;
  // Escape leaves through the home or quit button, once a game.
  if (escapeReleased && !s.leaveRequested && !s.screenSwitchRequested &&
      (s.shown[VivarButtonHome] || s.shown[VivarButtonQuit]) && !VivarHoldLeaveForSave(s)) {
    // The shown flags tested above are still those of the previous frame. The rest of this frame
    // runs with leaving set, which hides the home and save buttons.
    s.leaveRequested = 1;
    s.netThreadRun = 0;
  }
  // failureHandled makes this a single switch to the error screen, although the frames go on.
  if (s.pingFailed && !s.failureHandled) {
    s.netThreadRun = 0;
    SendStatistics(s);
    s.failureHandled = 1;
    Switch(s, "MenuError", VivarFailureErrorCode(s.netEnabled));
  }
  // Seats. The seats' texts stay as the game's set-up gave them until all
  // four seats are present; then seat 0 writes them into the record, any
  // other seat checks that its own seat is still its player's, and a
  // record received from another program replaces the live one.
  if (g_GameSynced) SeatsReady(t, s);
  bool leaving = s.leaveRequested != 0;
  Show(s, VivarButtonQuit, !g_GameSynced);
  // Read after SeatsReady, which may have replaced the live record, and kept for the whole frame
  // even if a handler changes the phase.
  uint32_t phase = G().phase;
  Show(s, VivarButtonSort, phase == VivarPhaseBidding && t.newDealShown && LocalTurn() && g_GameSynced);
  Show(s, VivarButtonRedeal, phase == VivarPhaseBidding && g_SoloGame && g_GameSynced && !leaving &&
                                 static_cast<int32_t>(G().dealer) == g_LocalSeat && LocalTurn());
  if (g_GameSynced && !leaving) {
    Show(s, VivarButtonHome, true);
    Show(s, VivarButtonIni, false);
    Show(s, VivarButtonSave, phase == VivarPhasePlay && LocalTurn() && VivarOthersAllRobots());
  } else {
    Show(s, VivarButtonHome, false);
    Show(s, VivarButtonReorg, false);
    Show(s, VivarButtonSave, false);
  }
  ShowRange(s, VivarButtonTrick0, VivarButtonTrick2, phase == VivarPhasePlay && g_GameSynced && !leaving);
  // Set after the common buttons, so a solo game's first frame may still show them as unsynced;
  // the next frame corrects them.
  if (g_SoloGame) g_GameSynced = 1;
  int acting = VivarActingSeat();
  t.actingSeat = acting;
  bool acts = VivarActsForTurn(acting) != 0;
  // Must come before lastPhase is overwritten and before the strip is laid out below, or the hand
  // would be placed with the old push.
  if (PlayStarts(s.lastPhase, phase)) VivarStripPutBack(s.strip);
  s.lastPhase = phase;
  if (phase == VivarPhasePlay && g_GameSynced) VivarUpdateHandStrip(s.strip, G().hands[g_LocalSeat & 3], s.orientation);
  // The chain tests upper bounds in rising order, so each branch depends on the ones before it and
  // on the phases' numbering.
  if (phase == VivarPhaseBidding)
    Bidding(s, acts);
  else if (phase <= VivarPhaseDeclarationTurnLast)
    DeclarationTurns(s, acts);
  else if (phase == VivarPhaseDiscard)
    Discard(s, acts);
  else if (phase == VivarPhasePlay)
    Play(s, acts);
  else if (phase <= VivarPhaseTrickCollected)
    TrickSeen(s, acting);
  else if (phase <= VivarPhaseResultLast)
    Result(s, acts);
  else if (phase == VivarPhaseShowPoignee)
    ShowDeclaredPoignee(s, acts);
  else if (phase <= VivarPhasePoigneeSeenLast)
    PoigneeSeen(s, acts);
  Show(s, VivarButtonPlay, VivarTakeoverOffered(s, now) != 0);
  // Lets VivarDealClick accept a card again; until this point, further cards reached by the same
  // release are ignored.
  s.cardClickTaken = 0;
  if (g_VivarDealTrace) g_VivarDealTrace(s);
  return 0;
}
