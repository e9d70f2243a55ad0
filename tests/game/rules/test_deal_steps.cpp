// Bids, the end of the bidding, redeals, the petit sec, the robots' discard,
// the poignée and "Rejouer".
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/util/random.h"
#include "game/rules/card_rules.h"
#include "game/rules/deal_steps.h"
#include "game/rules/game_setup.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

// Low cards not used as honours below: ace..10 of suits 3 and 4.
std::vector<uint8_t> Lows(int n, int from = 0) {
  // Index 0 to 9 gives suit 3 and 10 to 19 gives suit 4, so from + n must not exceed 20. For
  // example, 17 cards from 2 run from Card(3, 3) to Card(4, 9).
  std::vector<uint8_t> out;
  for (int i = from; i < from + n; ++i) out.push_back(static_cast<uint8_t>(i < 10 ? Card(3, 1 + i) : Card(4, i - 9)));
  return out;
}

// Honours and lows together must not exceed the 18 slots of a hand, or the copy runs into the next
// seat's cards. With fewer, the remaining slots stay 0, which means empty. Nothing checks that two
// seats hold different cards.
void Give(VivarGameRecord& game, int seat, std::vector<uint8_t> honours, int lows, int lowFrom = 0) {
  std::vector<uint8_t> hand = honours;
  for (uint8_t c : Lows(lows, lowFrom)) hand.push_back(c);
  std::memset(game.hands[seat], 0, 18);
  std::copy(hand.begin(), hand.end(), game.hands[seat]);
}

// Overwrites only as many slots as there are cards given, so a test passes six to replace the
// whole chien.
void Chien(VivarGameRecord& game, std::vector<uint8_t> cards) { std::copy(cards.begin(), cards.end(), game.chien); }

class Steps : public RulesTest {
 protected:
  // Seat 1 is dealer, leader and on turn, and also the seat acting at the table. The table is made
  // anew along with the game because the rows of a test call this again, and notices or times left
  // from the row before must not count.
  void SetUp() override {
    ResetGame();
    rules.soloGame = 1;
    rules.localSeat = 0;
    t = VivarTable();
    t.now = 100.0;
    t.actingSeat = 1;
    game.currentPlayer = 1;
    game.leader = 1;
    game.dealer = 1;
    game.dealsToPlay = 4;
  }
  VivarTable t;
};

TEST_F(Steps, RobotBidsOnFixedHands) {
  struct Row {
    const char* what;
    std::vector<uint8_t> honours;
    int lows;
    std::vector<uint8_t> chien;
    int contract;  // 0: the robot passes
  };
  // The first chien is worth 2.5 + 1.5 + 4 * 0.5 = 6 points, the second 6 * 0.5 = 3. Neither uses
  // ace or 2 of suit 4, which the longest hand below, with 12 lows, already holds.
  const std::vector<uint8_t> chien6 = {Card(1, 12), Card(1, 11), Card(4, 5), Card(4, 6), Card(4, 7), Card(4, 8)};
  const std::vector<uint8_t> chien3 = {Card(4, 3), Card(4, 4), Card(4, 5), Card(4, 6), Card(4, 7), Card(4, 8)};
  // The goals 56, 51, 41 and 36 for no to three oudlers decide these rows. The second has 41
  // points and 6 in the chien, 47 in all, under 51. In the last, 41 and 7 make 48, which would
  // also miss 51, but the Excuse in the chien is a second oudler and lowers the goal to 41.
  const Row rows[] = {
      {"no oudler", {K1, K2, K3, K4, Q1, Q2, Q3, Q4}, 10, chien6, 0},
      {"one oudler, under 51 with the chien", {Trump(1), K1, K2, K3, K4, Q1, Q2, Q3, Q4}, 9, chien6, 0},
      {"two oudlers, 41 and a chien of 6", {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, Card(2, 12)}, 9, chien6, 1},
      {"two oudlers, 42", {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, Q3}, 9, chien6, 2},
      {"three oudlers, 39 and a poor chien", {Trump(1), Trump(21), kExcuse, K1, K2, K3, K4, Q1}, 10, chien3, 2},
      {"three oudlers, 33 and a chien of 6", {Trump(1), Trump(21), kExcuse, K1, K2, K3}, 12, chien6, 1},
      {"an oudler in the chien counts", {K1, K2, K3, K4, Q1, Q2, Q3, Q4, Trump(21)}, 9,
       {kExcuse, Card(4, 3), Card(4, 4), Card(4, 5), Card(4, 6), Card(4, 7)}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    Give(game, 1, r.honours, r.lows);
    Chien(game, r.chien);
    VivarRobotChooseBid(rules, t);
    EXPECT_EQ(game.contract, r.contract);
    EXPECT_EQ(game.currentPlayer, 2u);
    // On a pass the contract stays 0 and the taker means nothing, so it is checked only after a
    // bid.
    if (r.contract) { EXPECT_EQ(game.taker, 1); }
  }
}

TEST_F(Steps, RobotsNeverOverbidAndBidAtMostOncePerSecond) {
  // These honours and lows bid 2 on a free table in the test above; with a bid of 1 already made
  // by seat 3 the robot passes, and both contract and taker stay.
  Give(game, 1, {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, Q3}, 9);
  game.contract = 1;
  game.taker = 3;
  VivarRobotChooseBid(rules, t);
  EXPECT_EQ(game.contract, 1);
  EXPECT_EQ(game.taker, 3);
  t.actingSeat = 2;
  // Half a second after the last bid the call does nothing; 0.6 more makes 1.1 s and the bid goes
  // through.
  t.now += 0.5;
  VivarRobotChooseBid(rules, t);
  EXPECT_EQ(game.currentPlayer, 2u) << "throttled";
  t.now += 0.6;
  VivarRobotChooseBid(rules, t);
  EXPECT_EQ(game.currentPlayer, 3u);
  // Here the time would allow a bid, so it is the turn alone that stops seat 0.
  t.actingSeat = 0;  // not on turn
  t.now += 5;
  VivarRobotChooseBid(rules, t);
  EXPECT_EQ(game.currentPlayer, 3u);
}

TEST_F(Steps, EveryonePassingDealsAgainFromTheNextDealer) {
  vrRandSeed(77);
  vivar_DealFromRandom(rules);
  // Emptying the hands makes each robot pass, and it also means that the full deck counted at the
  // end must come from the new deal.
  for (int s = 0; s < 4; ++s) std::memset(game.hands[s], 0, 18);  // nobody has an oudler
  std::memset(game.chien, 0, 6);
  for (int k = 0; k < 4; ++k) {
    t.actingSeat = static_cast<int>(game.currentPlayer);
    // More than the one second between bids, otherwise the turn would not move and the loop would
    // ask the same seat again.
    t.now += 1.5;
    VivarRobotChooseBid(rules, t);
  }
  EXPECT_EQ(game.dealer, 2u);
  EXPECT_EQ(game.leader, 2);
  EXPECT_EQ(game.currentPlayer, 2u);
  EXPECT_EQ(game.phase, 0u);
  EXPECT_EQ(t.allPassedNotice, 1);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(game.redealNotice[s], 1);
  // Indexed by card number, with slot 0 for empty places. Four hands of 18 and a chien of 6 are 78
  // cards, so a count of 1 for each number means none is missing or doubled.
  int count[79] = {};
  for (auto& hand : game.hands)
    for (uint8_t c : hand) ++count[c];
  for (uint8_t c : game.chien) ++count[c];
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(count[c], 1);
}

TEST_F(Steps, APetiteGoesToTheDeclarationTurns) {
  game.contract = 1;
  game.taker = 2;
  game.leader = 0;
  // Seat 3 is the last to speak, since the turn after it belongs to leader 0. That closes the
  // bidding.
  game.currentPlayer = 3;
  t.actingSeat = 3;
  VivarRobotChooseBid(rules, t);  // passes; the turn is back at the leader
  EXPECT_EQ(game.phase, 1u);
  EXPECT_EQ(game.currentPlayer, 3u);  // the seat after the taker
  // The three defenders come first, starting after the taker, and only then the taker in phase 4.
  // The time stays the same throughout: these turns do not wait a second as bids do.
  for (uint32_t seat : {3u, 0u, 1u}) {
    t.actingSeat = static_cast<int>(seat);
    VivarDeclarationTurn(rules, t);
  }
  EXPECT_EQ(game.phase, 4u);
  EXPECT_EQ(game.currentPlayer, 2u);
  Give(game, 2, {K1}, 17);
  Chien(game, {Q1, Q2, Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4)});
  t.actingSeat = 2;
  VivarDeclarationTurn(rules, t);
  EXPECT_EQ(game.phase, 5u);
  // The list is the taker's 18 cards and the 6 of the chien, merged in order; Q2 was only in the
  // chien, so finding it shows that the chien was taken in.
  EXPECT_TRUE(std::is_sorted(t.discardList, t.discardList + 24));
  EXPECT_TRUE(std::find(t.discardList, t.discardList + 24, Q2) != t.discardList + 24);
}

TEST_F(Steps, GardeSansAndGardeContrePutTheChienAside) {
  for (int contract : {3, 4}) {
    SCOPED_TRACE(contract);
    SetUp();
    game.contract = static_cast<uint8_t>(contract);
    game.taker = 2;
    game.leader = 0;
    game.currentPlayer = 3;
    game.dealer = 0;
    // The chien holds the petit on purpose: setting it aside must not count as a petit au bout.
    Chien(game, {Trump(1), Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5)});
    SetHand(1, {kExcuse});
    t.actingSeat = 3;
    VivarRobotChooseBid(rules, t);
    // Under contract 3 the chien goes to the taker, seat 2; under contract 4 to the next seat, a
    // defender. It is no trick there either, so defenceTricks stays 0 and a chelem remains
    // possible.
    int pile = contract == 3 ? 2 : 3;
    EXPECT_EQ(game.pileCounts[pile], 6);
    EXPECT_EQ(game.wonPiles[pile][0], Trump(1));
    EXPECT_EQ(game.defenceTricks, 0u);
    EXPECT_EQ(game.petitAuBoutDefence + game.petitAuBoutTaker, 0u);
    // Neither contract has a declaration or discard phase here: the game goes straight to play,
    // the dealer moves from 0 to 1 and leads.
    EXPECT_EQ(game.phase, 6u);
    EXPECT_EQ(game.dealer, 1u);
    EXPECT_EQ(game.leader, 1);
    EXPECT_EQ(game.excuseHolder[1], 1);
  }
}

TEST_F(Steps, APetitSecCancelsTheDealAtTheTakersTurn) {
  game.contract = 1;
  game.taker = 0;
  game.phase = 4;
  game.currentPlayer = 0;
  game.dealer = 3;
  t.actingSeat = 0;
  Give(game, 0, {Trump(5), Trump(6)}, 16);
  // The petit is this seat's only trump, and the seat is not the taker. Its lows overlap those of
  // seat 0, so the count of one per card below can hold only after a new deal.
  Give(game, 2, {Trump(1)}, 17, 2);
  VivarDeclarationTurn(rules, t);
  EXPECT_EQ(game.phase, 0u);
  EXPECT_EQ(game.contract, 0);
  // The dealer still moves on after a cancelled deal, wrapping from seat 3 to 0.
  EXPECT_EQ(game.dealer, 0u);
  EXPECT_EQ(game.currentPlayer, 0u);
  int count[79] = {};
  for (auto& hand : game.hands)
    for (uint8_t c : hand) ++count[c];
  for (uint8_t c : game.chien) ++count[c];
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(count[c], 1) << "dealt again";
}

TEST_F(Steps, RobotDiscardKeepsALongGuardedSuit) {
  // 24 cards: 7 of suit 2 with its king (count 7 - 1 = 6: kept whole), 4 of
  // suit 3 without its king (discarded first), trumps and the rest.
  std::vector<uint8_t> cards = {Card(2, 1), Card(2, 2), Card(2, 3), Card(2, 4), Card(2, 5), Card(2, 6), K2,
                                Card(3, 2), Card(3, 3), Card(3, 4), Card(3, 12),
                                Card(4, 1), Card(4, 2), K4, Card(1, 5), K1,
                                Trump(2), Trump(3), Trump(4), Trump(5), Trump(6), Trump(7), Trump(8), Trump(9)};
  // VivarDeclarationTurn leaves the list sorted, so the discard gets it in the same order here.
  std::sort(cards.begin(), cards.end());
  std::copy(cards.begin(), cards.end(), t.discardList);
  game.taker = 1;
  game.phase = 5;
  game.dealer = 0;
  VivarRobotChooseDiscard(rules, t);
  std::vector<uint8_t> pile(game.wonPiles[1], game.wonPiles[1] + game.pileCounts[1]);
  ASSERT_EQ(pile.size(), 6u);
  for (uint8_t c : pile) {
    EXPECT_NE(VivarCardSuit(c), 2) << int(c);
    EXPECT_TRUE(VivarCardIsNotKing(c));
  }
  // Suit 3 goes first (its 4 cards), then suit 4 without its king.
  EXPECT_EQ(std::count_if(pile.begin(), pile.end(), [](uint8_t c) { return VivarCardSuit(c) == 3; }), 4);
  EXPECT_EQ(std::count_if(pile.begin(), pile.end(), [](uint8_t c) { return VivarCardSuit(c) == 4; }), 2);
  // Of the 24 cards, six are in the pile and the other 18 fill the hand again; 0 would be an empty
  // slot.
  int inHand = 0;
  for (uint8_t c : game.hands[1]) inHand += c != 0;
  EXPECT_EQ(inHand, 18);
  EXPECT_EQ(t.robotLongSuit, 2);
  // Eight trumps are too few for a poignée, so play starts at once, unlike in the next test.
  EXPECT_EQ(game.phase, 6u);
  EXPECT_EQ(game.dealer, 1u);
  EXPECT_EQ(game.leader, 1);
}

TEST_F(Steps, ARobotTakerWithTenTrumpsShowsAPoignee) {
  std::vector<uint8_t> cards;
  for (int n = 2; n <= 13; ++n) cards.push_back(Trump(n));
  for (int r = 1; r <= 12; ++r) cards.push_back(Card(2, r));
  std::sort(cards.begin(), cards.end());
  std::copy(cards.begin(), cards.end(), t.discardList);
  game.taker = 1;
  game.phase = 5;
  VivarRobotChooseDiscard(rules, t);
  EXPECT_EQ(game.declarationCount, 1);
  EXPECT_EQ(game.poigneeDeclared[1], 1);
  EXPECT_EQ(game.declarationSeats[0], 1);
  EXPECT_EQ(game.phase, 16u);
  EXPECT_EQ(game.currentPlayer, 1u);
  std::vector<uint8_t> shown(game.shownCards, game.shownCards + 15);
  // The taker holds twelve trumps but shows ten. Trumps are numbered from 57, so the five
  // remaining slots hold none.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](uint8_t c) { return c >= 57; }), 10);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.begin() + 10));
  // After the four confirmations the play starts with the leader.
  game.declarationDone[0] = 1;
  game.phase = 17;
  // Each call must come from the seat on turn, so the acting seat follows currentPlayer; the
  // fourth one opens the play.
  for (int k = 0; k < 4; ++k) {
    t.actingSeat = static_cast<int>(game.currentPlayer);
    VivarEndDeclarations(rules, t);
  }
  EXPECT_EQ(game.phase, 6u);
  EXPECT_EQ(game.currentPlayer, game.leader);
}

TEST_F(Steps, RejouerDealsTheSameCardsAndKeepsTheDealer) {
  vrRandSeed(31);
  vivar_DealFromRandom(rules);
  uint8_t hands[4][18];
  std::memcpy(hands, game.hands, sizeof hands);
  game.phase = 15;
  game.dealer = 2;
  t.actingSeat = 1;
  // With the request set, the same cards are dealt again and the dealer stays at 2, but the replay
  // still counts as a deal played.
  rules.replayRequested = 1;
  VivarRedeal(rules, t);
  EXPECT_EQ(game.dealer, 2u);
  EXPECT_EQ(game.phase, 0u);
  EXPECT_EQ(game.dealsPlayed, 1u);
  EXPECT_EQ(std::memcmp(hands, game.hands, sizeof hands), 0);
  // Without it the dealer moves on.
  rules.replayRequested = 0;
  game.phase = 15;
  game.currentPlayer = 2;
  t.actingSeat = 2;
  t.now += 3;
  VivarRedeal(rules, t);
  EXPECT_EQ(game.dealer, 3u);
  EXPECT_EQ(game.currentPlayer, 3u);
}

TEST_F(Steps, TheNetworkGameEndsWhenTheGameIsOver) {
  // Three of four deals are played and this call ends the fourth. The phase stays at 15 because no
  // further deal follows; netGameOver reports the end instead.
  rules.soloGame = 0;
  game.phase = 15;
  game.dealsPlayed = 3;
  VivarRedeal(rules, t);
  EXPECT_EQ(rules.netGameOver, 1);
  EXPECT_EQ(game.phase, 15u);
}

class Predicates : public RulesTest {};

TEST_F(Predicates, CanBeatMostTrumpsAndOnlyTrumps) {
  // Three cases meet in these hands: seat 0 can follow suit 1, seat 1 has none of it but holds
  // trumps, and seat 2 has three trumps beside the Excuse.
  SetHand(0, {Card(1, 3), Card(1, 12), Trump(4)});
  SetHand(1, {Card(2, 3), Trump(2), Trump(9)});
  SetHand(2, {Trump(3), Trump(5), Trump(6), kExcuse});
  EXPECT_TRUE(VivarCanBeat(rules, 0, Card(1, 11)));   // the knight beats the jack
  EXPECT_FALSE(VivarCanBeat(rules, 0, Card(1, 13)));  // holds the suit, nothing higher
  EXPECT_FALSE(VivarCanBeat(rules, 1, Card(2, 2)));   // low cards are all worth 1
  EXPECT_TRUE(VivarCanBeat(rules, 1, Card(1, 13)));   // void in the suit, holds a trump
  EXPECT_TRUE(VivarCanBeat(rules, 1, Trump(8)));
  EXPECT_FALSE(VivarCanBeat(rules, 1, Trump(10)));
  EXPECT_EQ(VivarSeatWithMostTrumps(rules), 2);
  EXPECT_FALSE(VivarHasOnlyTrumps(rules, 1));
  EXPECT_FALSE(VivarHasOnlyTrumps(rules, 2));  // the Excuse is no trump
  // The hand is replaced as a whole: seat 2 drops from three trumps to one, which leaves seat 1
  // with the most, two.
  SetHand(2, {Trump(3)});
  EXPECT_TRUE(VivarHasOnlyTrumps(rules, 2));
  EXPECT_EQ(VivarSeatWithMostTrumps(rules), 1);
  uint8_t cards[] = {Card(1, 3), Trump(2), kExcuse};
  // Suit 5 is the trumps and suit 6 the Excuse, so the Excuse does not add to the count of trumps.
  EXPECT_EQ(VivarCountSuit(cards, 3, 5), 1);
  EXPECT_TRUE(VivarHasSuit(cards, 3, 6));
  EXPECT_FALSE(VivarHasCard(cards, 3, Trump(3)));
}

}  // namespace
