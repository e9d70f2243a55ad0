// The human's clicks over scripted records: the discard's selection, the
// poignée's trumps, the chelem's Excuse, everybody passing, "Rejouer".
#include <gtest/gtest.h>

#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/input/deal_input.h"
#include "game/netsync/net_game_sync.h"
#include "tests/game/screen/deal_screen_fixture.h"

namespace {

// Feeds clicks to VivarOnCardPlace and VivarOnButton and checks what they change in the shared
// record g_VivarGame, in the screen and in the hook log. SoloGame prepares the screen and log
// first; a test then overwrites the fields that make up its situation. Which cards a place number
// refers to depends on the phase: the discard list, the shown hand or the slots of the seat's
// hand. TearDown takes the seed source off g_VivarRules, which outlives the test.
class DealInput : public ::testing::Test {
 protected:
  void SetUp() override { SoloGame(s, log); }
  void TearDown() override { vivar_SetDealSeedSource(g_VivarRules, nullptr); }
  VivarDealScreen s;
  HookLog log;
};

TEST_F(DealInput, DiscardTakesSixCardsAtMostAndNoKingOrOudler) {
  g_VivarGame.phase = VivarPhaseDiscard;
  g_VivarGame.taker = 0;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.contract = 2;
  // Places 0..7 low cards, 8 a king, 9 the Petit, the rest the taker's others.
  const uint8_t list[24] = {1, 2, 3, 4, 5, 6, 7, 8, K1, Trump(1), Trump(2), Trump(3), Trump(4), Trump(5),
                            Trump(6), Trump(7), Trump(8), Trump(9), Trump(10), Trump(11), Trump(12),
                            Trump(13), Trump(14), Trump(15)};
  std::memcpy(s.table.discardList, list, 24);
  // The king and the Petit are clicked while nothing is selected, so their refusal cannot come
  // from the limit of six.
  VivarOnCardPlace(s, 8);
  VivarOnCardPlace(s, 9);
  EXPECT_EQ(cardSelection[8] + cardSelection[9], 0);
  for (int place = 0; place < 5; ++place) VivarOnCardPlace(s, place);
  EXPECT_EQ(s.shown[VivarButtonOk], 0);
  VivarOnCardPlace(s, 5);
  EXPECT_EQ(s.shown[VivarButtonOk], 1);  // exactly at six
  VivarOnCardPlace(s, 6);                // the seventh is ignored
  EXPECT_EQ(cardSelection[6], 0);
  EXPECT_EQ(s.table.selectionCount, 6);
  VivarOnCardPlace(s, 5);  // unselected: "Ok" goes again
  EXPECT_EQ(s.shown[VivarButtonOk], 0);
  VivarOnButton(s, VivarButtonOk);  // five selected: refused
  EXPECT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhaseDiscard));
  // Place 7 takes the slot freed by place 5, so the six discarded are the cards 1 to 5 and 8.
  VivarOnCardPlace(s, 7);
  VivarOnButton(s, VivarButtonOk);
  EXPECT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhasePlay));
  EXPECT_EQ(g_VivarGame.pileCounts[0], 6);
  // Cards 6 and 7 stay with the taker, and 6, the first kept in list order, lands in slot 0.
  EXPECT_EQ(g_VivarGame.hands[0][0], 6);  // the low card left unselected
  EXPECT_EQ(g_VivarGame.dealer, 1u);      // the play starts after the dealer
  EXPECT_EQ(g_VivarGame.currentPlayer, 1u);
  EXPECT_EQ(s.shown[VivarButtonOk], 0);
}

TEST_F(DealInput, PoigneeExcuseOnlyOnceNoTrumpIsLeft) {
  g_VivarGame.phase = VivarPhaseShowPoignee;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.declarationSeats[0] = 0;
  g_VivarGame.declarationIndex = 0;
  g_VivarGame.poigneeDeclared[0] = 1;  // ten to show
  // Nine trumps against ten to show: only the Excuse can complete the count, so both sides of the
  // rule can be tried on one hand.
  const uint8_t hand[18] = {Trump(1), Trump(2), Trump(3), Trump(4), Trump(5), Trump(6), Trump(7), Trump(8),
                            Trump(9), kExcuse, 1, 2, 3, 4, 5, 6, 7, 8};
  std::memcpy(s.table.shownHand, hand, 18);
  VivarOnCardPlace(s, 9);  // the Excuse while nine trumps are unselected
  EXPECT_EQ(cardSelection[9], 0);
  EXPECT_EQ(log.refusals, 9);  // one refusal sound per trump found
  VivarOnCardPlace(s, 10);     // a suit card: nothing, no sound
  EXPECT_EQ(cardSelection[10], 0);
  EXPECT_EQ(log.refusals, 9);
  // Nine selected is still one short of the ten declared, so "Ok" stays hidden.
  for (int place = 0; place < 9; ++place) VivarOnCardPlace(s, place);
  EXPECT_EQ(s.shown[VivarButtonOk], 0);
  VivarOnCardPlace(s, 9);  // no trump left: the Excuse completes the ten
  EXPECT_EQ(cardSelection[9], 1);
  EXPECT_EQ(s.shown[VivarButtonOk], 1);
  VivarOnButton(s, VivarButtonOk);
  EXPECT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhasePoigneeSeen));
  EXPECT_EQ(g_VivarGame.shownCards[9], kExcuse);
  EXPECT_EQ(g_VivarGame.currentPlayer, 1u);
}

TEST_F(DealInput, ChelemTakerMayNotLeadTheExcuseBeforeTheLastCard) {
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.taker = 0;
  g_VivarGame.leader = 0;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.chelemDeclared = 1;
  g_VivarGame.defenceTricks = 0;
  g_VivarGame.cardsLeft = 5;
  SetHand(0, {1, 2, 3, 4, kExcuse});
  // Cleared so that the checks below see only what these clicks send.
  g_SendPending = 0;
  // Two clicks, since a second click on a selected card would play it; here each one is refused at
  // the selection, which gives two refusals and an empty trick.
  VivarOnCardPlace(s, 4);
  VivarOnCardPlace(s, 4);
  EXPECT_EQ(log.refusals, 2);
  EXPECT_EQ(cardSelection[4], 0);
  EXPECT_EQ(g_VivarGame.trick[0], VivarTrickEmpty);
  EXPECT_EQ(g_SendPending, 0);  // the refusal sends nothing
  // Its last card: the Excuse may lead.
  g_VivarGame.cardsLeft = 1;
  SetHand(0, {kExcuse});
  VivarOnCardPlace(s, 0);
  EXPECT_EQ(cardSelection[0], 1);  // first click selects
  VivarOnCardPlace(s, 0);
  EXPECT_EQ(g_VivarGame.trick[0], kExcuse);
  EXPECT_EQ(g_VivarGame.currentPlayer, 1u);
  EXPECT_EQ(s.lastPlayedIndex, 0);
  EXPECT_EQ(g_SendPending, 1);
}

TEST_F(DealInput, FollowingAnIllegalCardIsRefusedTheFourthCardEndsTheTrick) {
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.leader = 1;
  g_VivarGame.currentPlayer = 0;  // the last to play
  g_VivarGame.leadSuit = 1;
  // Seat 1 led and seats 2 and 3 have followed, so only seat 0's place is empty and its card
  // closes the trick.
  SetTrick({VivarTrickEmpty, Card(1, 5), Card(1, 9), Card(1, 2)});
  SetHand(0, {Card(1, 14), Card(2, 3)});
  VivarOnCardPlace(s, 1);  // suit 2 while holding suit 1
  EXPECT_EQ(log.refusals, 1);
  EXPECT_EQ(cardSelection[1], 0);
  VivarOnCardPlace(s, 0);
  VivarOnCardPlace(s, 0);
  EXPECT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhaseTrickSeen));
  EXPECT_EQ(g_VivarGame.leader, 0u);  // the king wins
  EXPECT_EQ(g_VivarGame.currentPlayer, 0u);
  // One of the two cards given to the hand is left after the king is played.
  EXPECT_EQ(g_VivarGame.cardsLeft, 1u);
}

TEST_F(DealInput, EverybodyPassesTheDealerMovesOnAndANewDealIsShown) {
  g_VivarGame.dealer = 0;
  // With seat 0 opening the bidding, seat 3 speaks last, so its pass is the one that ends the
  // round with no contract.
  g_VivarGame.leader = 0;
  g_VivarGame.currentPlayer = 3;  // seats 0..2 passed; the local player is last
  g_LocalSeat = 3;
  // This button and the strip offset below are leftovers of the old deal; the new deal must reset
  // both.
  s.table.poigneeButtons[1] = 1;
  uint8_t before[18];
  // Copied because the new deal overwrites the hands in place.
  std::memcpy(before, g_VivarGame.hands[3], 18);
  s.strip.stripStart = -500;
  VivarOnButton(s, VivarButtonPass);
  EXPECT_EQ(g_VivarGame.dealer, 1u);
  EXPECT_EQ(g_VivarGame.currentPlayer, 1u);
  EXPECT_EQ(g_VivarGame.leader, 1u);
  EXPECT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhaseBidding));
  EXPECT_EQ(s.table.poigneeButtons[1], 0);
  EXPECT_EQ(s.redealShown, 1);
  EXPECT_EQ(s.table.newDealShown, 1);
  EXPECT_EQ(s.strip.stripStart, s.strip.stripBase);
  EXPECT_NE(std::memcmp(before, g_VivarGame.hands[3], 18), 0);  // new cards
  // A bid off turn does nothing.
  VivarOnButton(s, VivarButtonGarde);
  EXPECT_EQ(g_VivarGame.contract, 0u);
}

TEST_F(DealInput, RejouerAtTheLastAcknowledgementReplaysTheSameCards) {
  uint8_t dealt[4][18];
  std::memcpy(dealt, g_VivarGame.hands, sizeof dealt);
  g_VivarGame.dealer = 2;
  g_VivarGame.phase = VivarPhaseResultLast;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.dealsToPlay = 5;
  // Emptied so that the comparison below can only succeed if the cards are dealt again, not
  // because the old hands were left untouched.
  std::memset(g_VivarGame.hands, 0, sizeof g_VivarGame.hands);  // played out
  // The points sum to zero, 174 against three times 58. The scores become 274 and 42, and the
  // replay must take the points off again to reach 100 for every seat.
  const int32_t deal[4] = {174, -58, -58, -58};
  for (int seat = 0; seat < 4; ++seat) {
    g_VivarGame.dealPoints[seat] = deal[seat];
    g_VivarGame.scores[seat] = 100 + deal[seat];
  }
  s.shown[VivarButtonReplay] = 1;
  VivarOnButton(s, VivarButtonReplay);
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(g_VivarGame.scores[seat], 100) << seat;
  EXPECT_EQ(std::memcmp(dealt, g_VivarGame.hands, sizeof dealt), 0);
  // Unlike a deal everybody passes, a replay keeps the dealer, and the bidding opens at that same
  // seat.
  EXPECT_EQ(g_VivarGame.dealer, 2u);
  EXPECT_EQ(g_VivarGame.currentPlayer, 2u);
  EXPECT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhaseBidding));
  EXPECT_EQ(g_ReplayRequested, 1u);
  EXPECT_EQ(s.shown[VivarButtonReplay], 0);
  // Four deals or more remain to be played, so the acknowledgement must not leave the screen.
  EXPECT_TRUE(log.switches.empty());
}

TEST_F(DealInput, LastAcknowledgementOfTheLastDealEndsTheGameOnce) {
  g_VivarGame.phase = VivarPhaseResultLast;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.dealsToPlay = 2;
  // One deal counted out of two: the one being acknowledged is the second and ends the game.
  g_VivarGame.dealsPlayed = 1;
  log.level = 4;  // a new level was reached
  VivarOnButton(s, VivarButtonOk);
  // The single switch goes to the promotion screen because a new level is logged, and the
  // statistics are counted once.
  ASSERT_EQ(log.switches.size(), 1u);
  EXPECT_EQ(log.switches[0], "MenuPromo");
  EXPECT_EQ(log.promoted, 4);
  EXPECT_EQ(log.statistics, 1);
  EXPECT_EQ(s.screenSwitchRequested, 1);
}

TEST_F(DealInput, ToolButtons) {
  VivarOnButton(s, VivarButtonTrick1);
  EXPECT_EQ(s.pastTrickShown, 1);
  EXPECT_EQ(s.pastTrickIndex, 1);
  EXPECT_EQ(s.pastTrickTimer, 200);
  VivarOnButton(s, VivarButtonSave);
  EXPECT_EQ(log.saves, 1);
  EXPECT_EQ(s.saveNoticeFrames, 200);
  // Any spacing other than 154 would do; the button must put it back to 154 and ask for a new
  // layout.
  s.strip.stripSpacing = 250;
  VivarOnButton(s, VivarButtonReorg);
  EXPECT_EQ(s.strip.stripSpacing, 154);
  EXPECT_EQ(s.strip.relayoutRequested, 1);
  // The two choices exclude each other: pressing Simple after Double must leave only index 0 set.
  VivarOnButton(s, VivarButtonDouble);
  VivarOnButton(s, VivarButtonSimple);
  EXPECT_EQ(s.table.poigneeButtons[0], 1);
  EXPECT_EQ(s.table.poigneeButtons[1], 0);
  VivarOnButton(s, VivarButtonHome);
  EXPECT_EQ(s.leaveRequested, 1);
  // The discard list has places 0 to 23, so 24 and -1 lie just outside it at either end and must
  // return 0.
  EXPECT_EQ(VivarOnCardPlace(s, 24), 0);
  EXPECT_EQ(VivarOnCardPlace(s, -1), 0);
}

}  // namespace

namespace {
// "Jouer": a robot takes the idle seat (else the silent one), named as the
// robots are, in the seats' texts and in the record; both departed seats
// are forgotten and the record goes out.
TEST_F(DealInput, JouerHandsTheDepartedSeatToARobot) {
  struct Case {
    int idle, silent, seat;
    const char* name;
  };
  // The idle seat goes first when both are set, and -1 means that nobody left that way. The
  // expected name is minus the seat number in 32 bits: seat 1 gives 0xffffffff, seat 2 0xfffffffe,
  // seat 3 0xfffffffd. In the last case no seat changes hands.
  const Case cases[] = {{2, 3, 2, "0xfffffffe"}, {-1, 3, 3, "0xfffffffd"}, {1, -1, 1, "0xffffffff"}, {-1, -1, -1, ""}};
  for (const Case& c : cases) {
    SoloGame(s, log);
    // SoloGame has set up a game against robots; these two lines turn it into one between people,
    // so the count of 1 checked below comes from the click alone.
    g_SoloGame = 0;
    g_RobotsInGame = 0;
    for (int seat = 0; seat < 4; ++seat) {
      // Every seat gets a person's name in both places, so a seat that reads as a robot afterwards
      // was changed by the button.
      std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "player%d", seat);
      std::snprintf(g_VivarGame.seatIds[seat], sizeof g_VivarGame.seatIds[seat], "player%d", seat);
    }
    g_DepartedSeat[VivarDepartedIdle] = {c.idle, 1};
    g_DepartedSeat[VivarDepartedSilent] = {c.silent, 1};
    s.shown[VivarButtonPlay] = 1;
    s.table.now = 42.0;
    g_SendPending = 0;
    VivarOnButton(s, VivarButtonPlay);
    SCOPED_TRACE(testing::Message() << "idle " << c.idle << " silent " << c.silent);
    // Expected in the last case too, where no seat is named.
    EXPECT_EQ(g_RobotsInGame, 1);
    for (int seat = 0; seat < 4; ++seat) {
      const char* expected = seat == c.seat ? c.name : nullptr;
      if (expected) {
        EXPECT_STREQ(g_SeatNames[seat], expected);
        EXPECT_STREQ(g_VivarGame.seatIds[seat], expected);
        EXPECT_EQ(VivarSeatIsRobot(g_VivarRules, seat), 1);
      } else {
        EXPECT_EQ(VivarSeatIsRobot(g_VivarRules, seat), 0) << seat;
      }
    }
    // Both entries are cleared even when only one seat was taken over: in the first case seat 3
    // keeps its player's name but is no longer listed as departed.
    for (const VivarDepartedSeat& d : g_DepartedSeat) {
      EXPECT_EQ(d.seat, VivarNoSeat);
      EXPECT_EQ(d.replace, 0);
    }
    EXPECT_EQ(s.shown[VivarButtonPlay], 0);
    // The takeover is stamped with the table's clock, set to 42 above.
    EXPECT_DOUBLE_EQ(s.takeoverTime, 42.0);
    EXPECT_EQ(g_SendPending, 1);
  }
}
}  // namespace
