// The deal's state machine over scripted games on a fake clock: every phase
// reached, the trick delays, Escape and the statistics once, the strip
// counted over the local seat's hand, seat texts kept until the seats are
// ready.
#include <gtest/gtest.h>

#include <cmath>

#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/input/deal_input.h"
#include "game/layout/table_layout.h"
#include "game/project/screen_places.h"
#include "game/rules/contracts.h"
#include "game/rules/deal_steps.h"
#include "game/rules/deal_shuffle.h"
#include "game/netsync/net_game_sync.h"
#include "game/screen/deal_frame.h"
#include "game/screen/deal_texts.h"
#include "tests/game/screen/deal_screen_fixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The dictionary stand-in: a text is its key in angle brackets.
const char* KeyDico(const char* id) {
  static char b[4][16];
  static int n = 0;
  char* out = b[n++ & 3];
  std::snprintf(out, 16, "<%s>", id);
  return out;
}

class DealFrame : public ::testing::Test {
 protected:
  void TearDown() override { vivar_SetDealSeedSource(g_VivarRules, nullptr); }

  void Frame(bool escape = false) {
    now += kFrame;
    VivarDealFrame(s, now, escape);
  }

  // Gives seat 0 ten trumps or more by swapping its suit cards with the
  // other seats' trumps: the deck stays whole.
  static void GiveTrumpsToSeat0() {
    int have = 0;
    for (uint8_t c : g_VivarGame.hands[0]) have += VivarIsTrump(c);
    for (int i = 0; i < 18 && have < 11; ++i) {
      uint8_t& mine = g_VivarGame.hands[0][i];
      if (VivarIsTrump(mine) || mine == kExcuse || mine == Trump(1)) continue;
      for (int seat = 1; seat < 4 && !VivarIsTrump(mine); ++seat)
        for (uint8_t& theirs : g_VivarGame.hands[seat])
          if (VivarIsTrump(theirs) && theirs != Trump(1)) {
            std::swap(mine, theirs);
            ++have;
            break;
          }
    }
    for (auto& hand : g_VivarGame.hands) VivarSortCards(hand, 18, 1);
  }

  // What the local player does on its turn, by clicks.
  void LocalMove() {
    if (static_cast<int32_t>(g_VivarGame.currentPlayer) != g_LocalSeat) return;
    uint32_t phase = g_VivarGame.phase;
    if (phase == VivarPhaseBidding) {
      if (takeFirstDeal && g_VivarGame.dealsPlayed == 0 && g_VivarGame.contract == 0) {
        if (s.shown[VivarButtonSimple] && !s.table.poigneeButtons[0]) VivarOnButton(s, VivarButtonSimple);
        if (s.shown[VivarButtonGarde]) VivarOnButton(s, VivarButtonGarde);
      } else if (s.shown[VivarButtonPass]) {
        VivarOnButton(s, VivarButtonPass);
      }
    } else if (phase == VivarPhaseDiscard) {
      for (int place = 0; place < 24 && s.table.selectionCount < 6; ++place)
        if (!cardSelection[place]) VivarOnCardPlace(s, place);
      if (s.shown[VivarButtonOk]) VivarOnButton(s, VivarButtonOk);
    } else if (phase == VivarPhasePlay) {
      for (int place = 0; place < 18; ++place) {
        uint8_t c = g_VivarGame.hands[g_LocalSeat][place];
        bool leading = g_VivarGame.leader == g_VivarGame.currentPlayer;
        if (c && (leading ? c != kExcuse || g_VivarGame.cardsLeft <= 1 : VivarIsLegalPlay(g_VivarRules, c, g_LocalSeat))) {
          VivarOnCardPlace(s, place);
          VivarOnCardPlace(s, place);
          break;
        }
      }
    } else if (phase == VivarPhaseShowPoignee) {
      for (int place = 0; place < 18 && !s.shown[VivarButtonOk]; ++place)
        if (!cardSelection[place]) VivarOnCardPlace(s, place);
      VivarOnButton(s, VivarButtonOk);
    } else if (s.shown[VivarButtonOk]) {
      VivarOnButton(s, VivarButtonOk);
    }
  }

  VivarDealScreen s;
  HookLog log;
  double now = 100.0;
  bool takeFirstDeal = true;
};

TEST_F(DealFrame, ASoloGameByClicksVisitsEveryPhaseAndEndsOnce) {
  SoloGame(s, log, 2);
  s.netEnabled = 1;
  GiveTrumpsToSeat0();
  bool visited[VivarPhaseCount] = {};
  double enteredCollect = -1.0;
  double longestWait = 0.0, shortestWait = 1e9;
  uint32_t lastPhase = g_VivarGame.phase;
  int frames = 0;
  for (; frames < 200000 && log.switches.empty(); ++frames) {
    Frame();
    uint32_t phase = g_VivarGame.phase;
    if (phase < VivarPhaseCount) visited[phase] = true;
    if (phase != lastPhase) {
      if (phase == VivarPhaseTrickCollected) enteredCollect = now;
      if (lastPhase == VivarPhaseTrickCollected && enteredCollect > 0) {
        longestWait = std::max(longestWait, now - enteredCollect);
        shortestWait = std::min(shortestWait, now - enteredCollect);
      }
      lastPhase = phase;
    }
    if (phase == VivarPhasePlay) {
      EXPECT_EQ(s.table.trickDelay, 100);
    }
    LocalMove();
    if (g_VivarGame.phase < VivarPhaseCount) visited[g_VivarGame.phase] = true;
  }
  for (int phase = 0; phase < VivarPhaseCount; ++phase) EXPECT_TRUE(visited[phase]) << "phase " << phase;
  // Collected 1.67 s after the last confirmation, not before.
  EXPECT_GT(shortestWait, 100.0 / 60.0);
  EXPECT_LT(longestWait, 100.0 / 60.0 + 3 * kFrame);
  ASSERT_EQ(log.switches.size(), 1u);
  EXPECT_EQ(log.switches[0], "MenuPrincipal");
  EXPECT_EQ(log.statistics, 1);
  EXPECT_GE(g_VivarGame.dealsPlayed + 1, 2u);
  // The leave that follows asks for no second switch.
  VivarOnButton(s, VivarButtonHome);
  Frame();
  Frame(true);
  Frame();
  EXPECT_EQ(log.switches.size(), 1u);
  EXPECT_EQ(log.statistics, 1);
}

TEST_F(DealFrame, EscapeLeavesOnceAndTheStatisticsGoOnce) {
  SoloGame(s, log);
  s.netEnabled = 1;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonHome], 1);
  Frame(true);
  EXPECT_EQ(s.leaveRequested, 1);
  Frame(true);  // the leave path
  Frame(true);
  Frame(true);
  ASSERT_EQ(log.switches.size(), 1u);
  EXPECT_EQ(log.switches[0], "MenuPrincipal");
  EXPECT_EQ(log.statistics, 1);
  // A new level goes to the promotion screen.
  SoloGame(s, log);
  log.switches.clear();
  log.level = 3;
  Frame();
  Frame(true);
  Frame();
  ASSERT_EQ(log.switches.size(), 1u);
  EXPECT_EQ(log.switches[0], "MenuPromo");
  EXPECT_EQ(log.promoted, 3);
}

// "Disk" when the store cannot be written: the notice says the game is not
// saved; the first leave (home or Escape) tries the store again and, when
// it still fails, is held while the screen says so; the next one goes. A
// store that works again by the leave lets it go at once.
TEST_F(DealFrame, AGameNotStoredHoldsTheFirstLeave) {
  struct Case {
    bool escape;         // leave by Escape, else by the home button
    int storedAtLeave;   // what the store answers when the leave tries again
    bool firstLeaveHeld;
  } cases[] = {{false, 0, true}, {true, 0, true}, {false, 1, false}, {true, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "escape " << c.escape << " stored at leave " << c.storedAtLeave);
    SoloGame(s, log);
    log = HookLog();
    Frame();
    ASSERT_EQ(s.shown[VivarButtonHome], 1);
    log.stored = 0;
    VivarOnButton(s, VivarButtonSave);
    EXPECT_EQ(log.saves, 1);
    EXPECT_EQ(s.saveFailed, 1);
    EXPECT_EQ(s.saveNoticeFrames, VivarSaveNoticeFrames);
    {
      // The "Disk" notice in the play, on the local player's turn.
      const uint32_t phase = g_VivarGame.phase, current = g_VivarGame.currentPlayer;
      g_VivarGame.phase = VivarPhasePlay;
      g_VivarGame.currentPlayer = 0;
      VivarDealTexts texts;
      VivarBuildDealTexts(s, KeyDico, nullptr, texts);
      EXPECT_STREQ(texts.partText2, "<SAVGAME>");
      g_VivarGame.phase = phase;
      g_VivarGame.currentPlayer = current;
    }
    log.stored = c.storedAtLeave;
    auto leave = [&] {
      if (c.escape)
        Frame(true);
      else
        VivarOnButton(s, VivarButtonHome);
    };
    leave();
    EXPECT_EQ(log.storesAgain, 1);
    EXPECT_EQ(s.leaveRequested, c.firstLeaveHeld ? 0 : 1);
    if (!c.firstLeaveHeld) {
      EXPECT_EQ(s.saveFailed, 0);
      continue;
    }
    VivarDealTexts texts;
    VivarBuildDealTexts(s, KeyDico, nullptr, texts);
    EXPECT_STREQ(texts.partText2, "<SAVGOUT>");
    Frame();
    leave();
    EXPECT_EQ(s.leaveRequested, 1);
    EXPECT_EQ(log.storesAgain, 1);  // the held leave was the one try
    Frame();
    ASSERT_EQ(log.switches.size(), 1u);
    EXPECT_EQ(log.switches[0], "MenuPrincipal");
  }
  // A save the store holds holds no leave.
  SoloGame(s, log);
  log = HookLog();
  Frame();
  VivarOnButton(s, VivarButtonSave);
  EXPECT_EQ(s.saveFailed, 0);
  VivarOnButton(s, VivarButtonHome);
  EXPECT_EQ(s.leaveRequested, 1);
  EXPECT_EQ(log.storesAgain, 0);
}

// "Delete" on a result when the store refuses the deletion: the result
// stays (no move on, no switch), the line at the table's foot says the saved
// game is not deleted and "Delete" is still offered. Pressed again once the
// store takes it, the deletion goes as "Ok"; "Ok" instead goes on without it
// and the notice goes with the result.
TEST_F(DealFrame, ADeletionNotStoredKeepsTheResultAndSaysSo) {
  for (const VivarDealButton then : {VivarButtonDelete, VivarButtonOk}) {
    SCOPED_TRACE(then == VivarButtonDelete ? "Delete again" : "Ok");
    SoloGame(s, log, 2);
    log = HookLog();
    for (int frames = 0; frames < 200000 && !s.shown[VivarButtonDelete]; ++frames) {
      Frame();
      if (!s.shown[VivarButtonDelete]) LocalMove();
    }
    ASSERT_EQ(s.shown[VivarButtonDelete], 1);
    const uint32_t phase = g_VivarGame.phase, dealsPlayed = g_VivarGame.dealsPlayed;
    log.stored = 0;
    VivarOnButton(s, VivarButtonDelete);
    EXPECT_EQ(log.deletes, 1);
    EXPECT_EQ(s.deleteFailed, 1);
    Frame();
    EXPECT_EQ(g_VivarGame.phase, phase);
    EXPECT_EQ(g_VivarGame.dealsPlayed, dealsPlayed);
    EXPECT_TRUE(log.switches.empty());
    EXPECT_EQ(s.shown[VivarButtonDelete], 1);
    EXPECT_EQ(s.shown[VivarButtonOk], 1);
    VivarDealTexts texts;
    VivarBuildDealTexts(s, KeyDico, nullptr, texts);
    EXPECT_STREQ(texts.partText2, "<SAVDEL>");
    EXPECT_EQ(texts.resultShown, 1);

    log.stored = 1;
    VivarOnButton(s, then);
    EXPECT_EQ(log.deletes, then == VivarButtonDelete ? 2 : 1);
    EXPECT_EQ(s.deleteFailed, 0);
    EXPECT_NE(g_VivarGame.phase, phase);
    VivarBuildDealTexts(s, KeyDico, nullptr, texts);
    EXPECT_STRNE(texts.partText2, "<SAVDEL>");
  }
}

TEST_F(DealFrame, EscapeNeedsTheHomeOrQuitButton) {
  SoloGame(s, log);
  g_GameSynced = 0;
  g_SoloGame = 0;  // a network game still waiting for its seats: "quit" is offered
  Frame();
  EXPECT_EQ(s.shown[VivarButtonQuit], 1);
  EXPECT_EQ(s.shown[VivarButtonHome], 0);
  g_GameSynced = 1;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonQuit], 0);
  // Neither button offered when the key comes: Escape does nothing; once
  // "quit" is offered it leaves.
  std::memset(s.shown, 0, sizeof s.shown);
  g_GameSynced = 0;
  Frame(true);
  EXPECT_EQ(s.leaveRequested, 0);
  EXPECT_EQ(s.shown[VivarButtonQuit], 1);
  Frame(true);
  EXPECT_EQ(s.leaveRequested, 1);
}

TEST_F(DealFrame, TrickDelaysOfANetworkGame) {
  struct Case {
    uint32_t cardsLeft;
    int delay;
  };
  for (Case c : {Case{5, 50}, Case{0, 200}}) {
    SoloGame(s, log);
    g_SoloGame = 0;
    for (int seat = 0; seat < 4; ++seat) std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "0x%x", 100 + seat);
    g_VivarGame.phase = VivarPhasePlay;
    g_VivarGame.leader = 1;
    g_VivarGame.currentPlayer = 1;
    g_VivarGame.cardsLeft = c.cardsLeft;
    Frame();
    EXPECT_EQ(s.table.trickDelay, c.delay);
    // The winner's program (seat 0 here) collects after delay / 60 s.
    SetTrick({Card(1, 14), Card(1, 3), Card(1, 4), Card(1, 5)});
    g_VivarGame.phase = VivarPhaseTrickCollected;
    g_VivarGame.leader = 0;
    g_VivarGame.currentPlayer = 0;
    g_VivarGame.cardsLeft = 5;
    s.table.stepTime = now;
    double start = now;
    while (g_VivarGame.phase == VivarPhaseTrickCollected && now - start < 10.0) Frame();
    EXPECT_GT(now - start, c.delay / 60.0) << c.delay;
    EXPECT_LT(now - start, c.delay / 60.0 + 2 * kFrame) << c.delay;
  }
  // Solo: 100 whatever is left.
  SoloGame(s, log);
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.cardsLeft = 0;
  Frame();
  EXPECT_EQ(s.table.trickDelay, 100);
}

TEST_F(DealFrame, APhaseAbove20MovesNothing) {
  SoloGame(s, log);
  g_VivarGame.phase = 21;
  g_VivarGame.currentPlayer = 2;
  VivarGameRecord before = g_VivarGame;
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(std::memcmp(&before, &g_VivarGame, sizeof before), 0);
}

TEST_F(DealFrame, BidButtonsAtOrBelowTheContractAreHidden) {
  SoloGame(s, log);
  g_VivarGame.phase = VivarPhaseBidding;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.contract = 2;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPass], 1);
  EXPECT_EQ(s.shown[VivarButtonPetite], 0);
  EXPECT_EQ(s.shown[VivarButtonGarde], 0);
  EXPECT_EQ(s.shown[VivarButtonGardeSans], 1);
  EXPECT_EQ(s.shown[VivarButtonChelem], 1);
  g_VivarGame.contract = 4;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPass], 1);
  EXPECT_EQ(s.shown[VivarButtonGardeContre], 0);
  EXPECT_EQ(s.shown[VivarButtonChelem], 0);
  // Another seat's turn: no bid button.
  g_VivarGame.currentPlayer = 1;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPass], 0);
}

TEST_F(DealFrame, TheStripCountsTheLocalSeatsHand) {
  SoloGame(s, log);
  g_LocalSeat = 2;
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.currentPlayer = 2;
  g_VivarGame.leader = 2;
  for (int i = 12; i < 18; ++i) g_VivarGame.hands[2][i] = 0;  // 12 cards here, 18 at seat 0
  s.strip.relayoutRequested = 1;
  Frame();
  EXPECT_EQ(s.strip.stripSpacing, (3072 - 150) / 12);
  EXPECT_EQ(s.shown[VivarButtonReorg], 0);  // at rest for its own hand
  s.strip.stripStart = 100;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonReorg], 1);
}

// The play begins after the local player passed and another seat's bid
// ended the bidding: the hand must be at rest at its base, every card inside
// the window, from the play's first frame on (the pass pushed the strip
// away, and the play's frames must not carry it off).
enum class PlayStart { HostRobotEnds, GuestRecordEnds, AfterADeclaration };
struct PlayStartCase {
  const char* name;
  PlayStart how;
  int orientation;
};
void PrintTo(const PlayStartCase& c, std::ostream* os) { *os << c.name; }

class DealFramePlayStart : public DealFrame, public ::testing::WithParamInterface<PlayStartCase> {
 protected:
  // Seat 0 is the host, seat 2 a guest that took a Garde sans, seats 1 and
  // 3 the host's robots; seat 3 has passed, seat 0 is on turn. A new deal
  // while a seat holds a petit sec (its bidding would end in a void deal).
  void HostOnTurnAfterAGardeSans(bool solo) {
    SoloGame(s, log);
    for (bool dealt = false; !dealt || VivarFindPetitSec(g_VivarRules) >= 0; dealt = true) {
      if (dealt) vivar_ShuffleAndDeal(g_VivarRules);
      if (GetParam().how == PlayStart::AfterADeclaration) GiveTrumpsToSeat0();
    }
    VivarDealScreenInit(s, GetParam().orientation);
    WireHooks(s, log);
    if (!solo) {
      g_SoloGame = 0;
      g_RobotsInGame = 1;
      std::snprintf(g_SeatNames[1], sizeof g_SeatNames[1], "0xfffffffe");
      std::snprintf(g_SeatNames[2], sizeof g_SeatNames[2], "P:guest");
      std::snprintf(g_SeatNames[3], sizeof g_SeatNames[3], "0xfffffffc");
    }
    g_VivarGame.phase = VivarPhaseBidding;
    g_VivarGame.leader = 2;
    g_VivarGame.contract = VivarGardeSans;
    g_VivarGame.taker = 2;
    g_VivarGame.currentPlayer = 0;
    Frame();
  }

  // Frames until the play; the local player does its part of the
  // declarations. False when it never comes.
  bool UntilPlay() {
    for (int i = 0; i < 2000; ++i) {
      if (g_VivarGame.phase == VivarPhasePlay) return true;
      Frame();
      if (g_VivarGame.phase != VivarPhasePlay) LocalMove();
    }
    return false;
  }

  void ExpectHandAtRest(const char* when) {
    EXPECT_EQ(s.strip.stripStart, s.strip.stripBase) << when;
    EXPECT_EQ(s.strip.motion.speed, 0.0f) << when;
    if (s.orientation != 0) return;
    VivarCardPlace places[VivarHandPlaces];
    int n = VivarLayoutStripPlaces(g_VivarGame.hands[g_LocalSeat], s.strip.stripStart, s.strip.stripSpacing,
                                   s.orientation, nullptr, false, places);
    EXPECT_GT(n, 0) << when;
    for (int k = 0; k < n; ++k) {
      EXPECT_GE(places[k].x, 0.0f) << when << ": card " << k << " left of the window";
      EXPECT_LE(places[k].x, static_cast<float>(VivarVirtualWidth)) << when << ": card " << k;
    }
  }
};

TEST_P(DealFramePlayStart, TheHandStaysAtRestInsideTheWindow) {
  const PlayStartCase& c = GetParam();
  if (c.how == PlayStart::GuestRecordEnds) {
    // The guest at seat 1 passes after the host's Garde sans; the host's
    // robots pass and their record, in play, arrives ten frames later.
    HostOnTurnAfterAGardeSans(false);
    g_LocalSeat = 1;
    g_VivarGame.leader = 0;
    g_VivarGame.taker = 0;
    g_VivarGame.currentPlayer = 1;
    Frame();
    ASSERT_EQ(s.shown[VivarButtonPass], 1);
    VivarOnButton(s, VivarButtonPass);
    ASSERT_EQ(g_VivarGame.currentPlayer, 2u);
    const VivarGameRecord afterPass = g_VivarGame;
    g_VivarGame.currentPlayer = g_VivarGame.leader;
    VivarEndOfBidding(g_VivarRules, s.table);
    ASSERT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhasePlay));
    VivarRecordToBytes(g_VivarGame, g_VivarGameIncoming);
    g_VivarGame = afterPass;
    for (int i = 0; i < 10; ++i) Frame();
    g_RecordReceived = 1;
    Frame();
    ASSERT_EQ(g_RecordReceived, 0);
  } else {
    // The host (or the solo player) passes, with a poignée declared in the
    // last case; its robot at seat 1 ends the bidding on the next frame.
    const bool declare = c.how == PlayStart::AfterADeclaration;
    HostOnTurnAfterAGardeSans(declare);
    if (declare) {
      ASSERT_EQ(s.shown[VivarButtonSimple], 1);
      VivarOnButton(s, VivarButtonSimple);
    }
    VivarOnButton(s, VivarButtonPass);
    Frame();
    ASSERT_EQ(g_VivarGame.phase, static_cast<uint32_t>(declare ? VivarPhaseShowPoignee : VivarPhasePlay));
  }
  ASSERT_TRUE(UntilPlay()) << "phase " << g_VivarGame.phase;
  Frame();
  ExpectHandAtRest("the play's first frame");
  for (int i = 0; i < 150 && g_VivarGame.phase == VivarPhasePlay; ++i) Frame();
  ExpectHandAtRest("150 frames on");
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheLocalPass, DealFramePlayStart,
    ::testing::Values(PlayStartCase{"HostRobotEndsPortrait", PlayStart::HostRobotEnds, 0},
                      PlayStartCase{"HostRobotEndsLandscape", PlayStart::HostRobotEnds, 1},
                      PlayStartCase{"GuestRecordEnds", PlayStart::GuestRecordEnds, 0},
                      PlayStartCase{"AfterADeclaration", PlayStart::AfterADeclaration, 0}),
    [](const ::testing::TestParamInfo<PlayStartCase>& info) { return std::string(info.param.name); });

TEST_F(DealFrame, SeatTextsStayUntilTheSeatsAreReady) {
  SoloGame(s, log);
  g_SoloGame = 0;
  g_GameSynced = 0;
  g_LocalSeat = 1;
  g_VivarGame.currentPlayer = 0;
  std::snprintf(g_SeatNames[2], sizeof g_SeatNames[2], "0x77");
  std::snprintf(g_VivarGame.seatIds[2], sizeof g_VivarGame.seatIds[2], "stale");
  Frame();
  EXPECT_STREQ(g_SeatNames[2], "0x77");
  EXPECT_EQ(s.shown[VivarButtonPass], 0);  // no bid before the seats are ready
}

TEST_F(DealFrame, PulseAndBlink) {
  float scale = 1.0f;
  uint8_t falling = 0;
  int turns = 0;
  for (int i = 0; i < 100; ++i) {
    uint8_t was = falling;
    VivarPulseStep(scale, falling);
    turns += was != falling;
    EXPECT_GE(scale, 0.985f);
    EXPECT_LE(scale, 1.215f);
  }
  EXPECT_GE(turns, 3);  // up, down, up again within 100 frames
  SoloGame(s, log);
  g_VivarGame.phase = 21;
  int toggles = 0;
  int32_t was = s.blinkOn;
  for (int i = 0; i < 64; ++i) {
    Frame();
    toggles += s.blinkOn != was;
    was = s.blinkOn;
  }
  EXPECT_EQ(toggles, 4);  // every 16 frames
  s.blinkOption = 1;
  Frame();
  EXPECT_EQ(s.blinkOn, 1);
}

}  // namespace

namespace {
// The tool buttons offered by phase and turn in a solo game: sort on a new
// deal's bidding turn, redeal when the local seat deals and bids first,
// "Disk" and the past tricks only in the play ("Disk" on the local turn
// against three robots), home while the seats are ready, quit before.
TEST_F(DealFrame, ToolButtonsByPhaseAndTurn) {
  struct Case {
    uint32_t phase;
    int current, dealer;
    uint8_t synced;
    uint8_t sort, redeal, save, home, quit, trick;
  };
  const Case cases[] = {
      {VivarPhaseBidding, 0, 0, 1, 1, 1, 0, 1, 0, 0},
      {VivarPhaseBidding, 0, 1, 1, 1, 0, 0, 1, 0, 0},
      {VivarPhaseBidding, 2, 2, 1, 0, 0, 0, 1, 0, 0},
      {VivarPhasePlay, 0, 0, 1, 0, 0, 1, 1, 0, 1},
      {VivarPhasePlay, 1, 0, 1, 0, 0, 0, 1, 0, 1},
      {VivarPhaseResult, 0, 0, 1, 0, 0, 0, 1, 0, 0},
      {VivarPhaseDiscard, 0, 0, 0, 0, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SoloGame(s, log);
    g_VivarGame.phase = c.phase;
    g_VivarGame.currentPlayer = static_cast<uint32_t>(c.current);
    g_VivarGame.leader = static_cast<uint8_t>(c.current);
    g_VivarGame.dealer = static_cast<uint32_t>(c.dealer);
    g_GameSynced = c.synced;
    g_SoloGame = c.synced;  // a solo game is ready at once
    s.table.evalDone = 1;
    Frame();
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " turn " << c.current << " dealer " << c.dealer);
    EXPECT_EQ(s.shown[VivarButtonSort], c.sort);
    EXPECT_EQ(s.shown[VivarButtonRedeal], c.redeal);
    EXPECT_EQ(s.shown[VivarButtonSave], c.save);
    EXPECT_EQ(s.shown[VivarButtonHome], c.home);
    EXPECT_EQ(s.shown[VivarButtonQuit], c.quit);
    EXPECT_EQ(s.shown[VivarButtonTrick0], c.trick);
    EXPECT_EQ(s.shown[VivarButtonTrick2], c.trick);
  }
}
}  // namespace

namespace {
// The error screen's "Error" after a network failure: 3 without the
// service, else nothing; the first reason raised wins over both.
TEST_F(DealFrame, FailureSwitchCarriesTheFirstReason) {
  struct Case {
    uint8_t net, unreadable, idle, silent;
    int error;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 3}, {1, 0, 0, 0, -1}, {1, 1, 1, 1, 8}, {0, 0, 1, 1, 9}, {1, 0, 0, 1, 10},
  };
  for (const Case& c : cases) {
    SoloGame(s, log);
    s.netEnabled = c.net;
    g_RecordUnreadable = c.unreadable;
    g_LocalPlayerIdle = c.idle;
    g_SeatSilent = c.silent;
    s.pingFailed = 1;
    Frame();
    Frame();  // once only
    ASSERT_EQ(log.switches.size(), 1u);
    EXPECT_EQ(log.switches[0], "MenuError");
    EXPECT_EQ(log.promoted, c.error) << int(c.net) << int(c.unreadable) << int(c.idle) << int(c.silent);
    EXPECT_EQ(log.statistics, 1);
    log = HookLog();
  }
  g_RecordUnreadable = g_LocalPlayerIdle = g_SeatSilent = 0;
}

// "Jouer" is offered when a departed seat may go to a robot, only 10 s
// after the screen opened and not when the others are robots already.
TEST_F(DealFrame, TakeoverOfferedForADepartedSeat) {
  SoloGame(s, log);
  g_SoloGame = 0;  // a network game of four people
  for (int seat = 0; seat < 4; ++seat) std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "player%d", seat);
  s.createTime = now;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPlay], 0);
  g_DepartedSeat[VivarDepartedSilent] = {2, 1};
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPlay], 0);  // too soon
  now += 10.0;
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPlay], 1);
  g_DepartedSeat[VivarDepartedSilent] = {2, 0};
  g_DepartedSeat[VivarDepartedIdle] = {3, 1};
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPlay], 1);
  for (int seat = 1; seat < 4; ++seat) std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "0xfffffff%d", seat);
  Frame();
  EXPECT_EQ(s.shown[VivarButtonPlay], 0);  // the others are robots
}
}  // namespace

namespace {
// Once the seats are ready: the host writes the seats' texts into the
// record; a guest whose seat no longer names its player fails the game; a
// record received from another program replaces the live one when it is
// not the local turn. Nothing of this before the seats are ready.
TEST_F(DealFrame, SeatsReadyWriteCheckAndApply) {
  SoloGame(s, log);
  g_SoloGame = 0;
  g_GameSynced = 0;
  std::snprintf(g_SeatNames[3], sizeof g_SeatNames[3], "0xfffffffd");
  Frame();
  EXPECT_STRNE(g_VivarGame.seatIds[3], "0xfffffffd");
  g_GameSynced = 1;
  Frame();
  EXPECT_STREQ(g_VivarGame.seatIds[3], "0xfffffffd");
  // A guest at seat 2.
  g_LocalSeat = 2;
  s.playerId = "guest-id";
  std::snprintf(g_VivarGame.seatIds[2], sizeof g_VivarGame.seatIds[2], "P:guest-id");
  Frame();
  EXPECT_EQ(g_PingFailed.load(), 0);
  // A received record waits; applied when it is not the guest's turn.
  VivarGameRecord other = g_VivarGame;
  other.dealsPlayed = 7;
  other.currentPlayer = 1;
  VivarRecordToBytes(other, g_VivarGameIncoming);
  g_RecordReceived = 1;
  g_VivarGame.currentPlayer = 2;
  Frame();
  EXPECT_EQ(g_RecordReceived, 1);  // its own turn: kept waiting
  g_VivarGame.currentPlayer = 3;
  Frame();
  EXPECT_EQ(g_RecordReceived, 0);
  EXPECT_EQ(g_VivarGame.dealsPlayed, 7u);
  // The seat handed to somebody else.
  std::snprintf(g_VivarGame.seatIds[2], sizeof g_VivarGame.seatIds[2], "0xfffffffe");
  Frame();
  EXPECT_EQ(g_PingFailed.load(), 1);
  g_PingFailed = 0;
}
}  // namespace
