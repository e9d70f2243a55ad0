// The robots' card play on fixed tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "game/rules/card_rules.h"
#include "game/rules/game_setup.h"
#include "game/rules/robot_play.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

class RobotPlay : public RulesTest {
 protected:
  void SetUp() override {
    ResetGame();
    rules.soloGame = 1;
    game.phase = 6;
    game.contract = 2;
    game.cardsLeft = 10;
    t = VivarTable();
    t.now = 50.0;
  }
  // Lets `seat` play once, the trick having been led by `leader`.
  int Play(int seat, int leader) {
    game.leader = static_cast<uint8_t>(leader);
    game.currentPlayer = static_cast<uint32_t>(seat);
    t.actingSeat = seat;
    t.now += 1.0;
    VivarRobotPlayTurn(rules, t);
    return game.trick[seat];
  }
  VivarTable t;
};

TEST_F(RobotPlay, TakerLeadsAMasterKingBeforeAnyTrump) {
  game.taker = 0;
  SetHand(0, {Card(1, 14), Trump(5), Trump(10), Trump(15), Trump(16)});
  SetHand(1, {Card(1, 2), Card(2, 5), Trump(2)});
  SetHand(2, {Card(1, 3), Card(1, 13), Card(3, 4)});
  SetHand(3, {Card(1, 4), Card(4, 4)});
  EXPECT_EQ(Play(0, 0), Card(1, 14));
  EXPECT_EQ(game.leadSuit, 1);
  EXPECT_EQ(game.currentPlayer, 1u);
}

TEST_F(RobotPlay, TakerPlayingLastSavesItsExcuseOnAPoorTrick) {
  game.taker = 3;
  game.leadSuit = 1;
  SetTrick({Card(1, 2), Card(1, 5), Card(1, 7), 79});
  SetHand(3, {Card(2, 3), Card(2, 4), Trump(5), Trump(8), kExcuse});
  EXPECT_EQ(Play(3, 0), kExcuse);
  // The trick is complete: the winner leads and the phase moves on.
  EXPECT_EQ(game.phase, 7u);
  EXPECT_EQ(game.leader, 2);
  EXPECT_EQ(game.currentPlayer, 2u);
}

TEST_F(RobotPlay, DefenderLastPutsItsHighestHonourOnItsPartnersTrick) {
  game.taker = 1;
  game.leadSuit = 1;
  SetTrick({79, Card(1, 3), Card(1, 14), Card(1, 5)});
  SetHand(0, {Card(2, 2), Card(2, 13), Card(3, 12), Card(3, 4)});
  EXPECT_EQ(Play(0, 1), Card(3, 12));
}

TEST_F(RobotPlay, DefenderNeverGivesThePetitToTheTaker) {
  // Seat 1 plays second, the taker (seat 2) still to play with the suit:
  // the rule offers the Petit, the guard keeps it back.
  game.taker = 2;
  game.leadSuit = 1;
  SetTrick({Card(1, 3), 79, 79, 79});
  SetHand(1, {Card(2, 4), Trump(1), Trump(6)});
  SetHand(2, {Card(1, 9), Trump(20)});
  SetHand(3, {Card(1, 2)});
  EXPECT_EQ(Play(1, 0), Trump(6));
  // With the Petit as its only trump it must still trump with it.
  SetUp();
  game.taker = 2;
  game.leadSuit = 1;
  SetTrick({Card(1, 3), 79, 79, 79});
  SetHand(1, {Card(2, 4), Trump(1)});
  SetHand(2, {Card(1, 9), Trump(20)});
  EXPECT_EQ(Play(1, 0), Trump(1));
}

TEST_F(RobotPlay, DefenderFollowsWithALegalCard) {
  // Whatever the rules choose, the card is legal: must overtrump.
  game.taker = 0;
  game.leadSuit = 5;
  SetTrick({Trump(12), 79, 79, 79});
  SetHand(1, {Card(2, 4), Trump(3), Trump(14)});
  SetHand(0, {Trump(2)});
  EXPECT_EQ(Play(1, 0), Trump(14));
}

TEST_F(RobotPlay, AnIllegalChoiceFallsBackToTheFirstLegalCard) {
  game.taker = 0;
  game.leadSuit = 2;
  game.leader = 0;
  game.currentPlayer = 1;
  SetTrick({Card(2, 9), 79, 79, 79});
  SetHand(1, {Card(1, 1), Card(2, 3), Card(2, 12)});
  EXPECT_EQ(VivarRobotPlayCard(rules, t, Card(1, 1)), Card(2, 3));
  EXPECT_EQ(game.trick[1], Card(2, 3));
  EXPECT_EQ(game.hands[1][0], Card(1, 1));
  EXPECT_EQ(game.hands[1][1], Card(2, 12));
  EXPECT_EQ(game.hands[1][2], 0);
  EXPECT_EQ(game.cardsLeft, 2u);
  // A card not in the hand is never played either.
  game.currentPlayer = 2;
  SetHand(2, {Card(3, 3)});
  EXPECT_EQ(VivarRobotPlayCard(rules, t, Card(2, 14)), Card(3, 3));
}

// Random tables: hands dealt from a shuffled deck (some full, with no empty
// slot), one to three cards in the trick, any suit asked (also none and the
// Excuse), the taker's declared chelem and the last card. A robot's card is
// played when the rules find it legal on the table as it was, else the first
// legal card of the hand.
TEST_F(RobotPlay, ARobotsCardIsJudgedAsTheRulesJudgeIt) {
  std::mt19937 random(2024);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int judged = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> deck(78);
    for (int c = 0; c < 78; ++c) deck[c] = static_cast<uint8_t>(c + 1);
    std::shuffle(deck.begin(), deck.end(), random);
    const int seat = pick(4), leader = (seat + 1 + pick(3)) & 3;
    const int handSize = round % 5 == 0 ? 18 : 1 + pick(18);
    std::vector<uint8_t> hand(deck.begin(), deck.begin() + handSize);
    std::sort(hand.begin(), hand.end());
    uint8_t trick[4] = {79, 79, 79, 79};
    for (int s = leader, k = 0; s != seat; s = (s + 1) & 3, ++k) trick[s] = deck[20 + k];
    const uint8_t leadSuit = static_cast<uint8_t>(round % 7 == 0 ? pick(7) : VivarCardSuit(trick[leader]));
    auto setTable = [&] {
      ResetGame();
      game.phase = 6;
      game.taker = static_cast<uint8_t>(round % 3 == 0 ? seat : leader);
      game.chelemDeclared = static_cast<uint8_t>(round % 4 == 0);
      game.defenceTricks = static_cast<uint8_t>(round % 8 == 0 ? 0 : 2);
      game.cardsLeft = static_cast<uint32_t>(round % 16 == 0 ? 1 : handSize);
      game.leader = static_cast<uint8_t>(leader);
      game.currentPlayer = static_cast<uint32_t>(seat);
      game.leadSuit = leadSuit;
      std::memcpy(game.trick, trick, 4);
      for (int s = 0; s < 4; ++s) SetHand(s, std::vector<uint8_t>(deck.begin() + 30 + s, deck.begin() + 31 + s));
      SetHand(seat, hand);
      t = VivarTable();
    };
    for (uint8_t card : hand) {
      setTable();
      bool legal = VivarIsLegalPlay(rules, card, seat);
      int expected = card;
      for (size_t i = 0; !legal && i < hand.size() && expected == card; ++i)
        if (VivarIsLegalPlay(rules, hand[i], seat)) expected = hand[i];
      if (!legal && expected == card) expected = 0;
      ASSERT_EQ(VivarRobotPlayCard(rules, t, card), expected)
          << "round " << round << ", card " << int(card) << ", suit asked " << int(leadSuit) << ", " << handSize
          << " cards";
      ++judged;
      refused += !legal;
    }
  }
  // Both verdicts were put to the test many times.
  EXPECT_GT(refused, 1000);
  EXPECT_GT(judged - refused, 1000);
}

TEST_F(RobotPlay, RobotCardsFollowTheDelay) {
  game.taker = 0;
  SetHand(0, {Card(1, 5), Card(2, 6)});
  SetHand(1, {Card(1, 2)});
  game.leader = 0;
  game.currentPlayer = 0;
  t.actingSeat = 0;
  t.stepTime = 50.0;
  t.now = 50.2;
  VivarRobotPlayTurn(rules, t);
  EXPECT_EQ(game.trick[0], 79);
  t.now = 50.27;
  VivarRobotPlayTurn(rules, t);
  EXPECT_NE(game.trick[0], 79);
  EXPECT_EQ(t.stepTime, 50.27);
  // Never for a seat that is not on turn.
  t.actingSeat = 2;
  t.now = 60;
  VivarRobotPlayTurn(rules, t);
  EXPECT_EQ(game.trick[2], 79);
}

TEST_F(RobotPlay, LikelyWinnerAndRiskySuits) {
  game.taker = 2;
  game.leadSuit = 1;
  SetTrick({Card(1, 3), Card(1, 13), 79, 79});
  int played[] = {0, 1};
  EXPECT_EQ(VivarLikelyTrickWinner(rules, played, 2), 2) << "the taker still to play";
  SetTrick({Card(1, 3), Card(1, 13), Card(1, 9), 79});
  int three[] = {0, 1, 2};
  EXPECT_EQ(VivarLikelyTrickWinner(rules, three, 3), 1);
  SetTrick({Card(1, 3), Card(1, 13), Trump(2), 79});
  EXPECT_EQ(VivarLikelyTrickWinner(rules, three, 3), 2);

  SetHand(2, {Card(1, 4), Trump(3)});
  SetHand(0, {Card(3, 2)});
  SetHand(1, {Card(3, 12)});
  SetHand(3, {Card(3, 5)});
  EXPECT_FALSE(VivarSuitRiskyForDefence(rules, 1));  // the taker holds the suit
  EXPECT_TRUE(VivarSuitRiskyForDefence(rules, 3));   // seat 1 has no low card of it
  SetHand(1, {Card(3, 1)});
  EXPECT_FALSE(VivarSuitRiskyForDefence(rules, 3));

  t.pastTricks[2] = Trump(4);
  EXPECT_TRUE(VivarOldTrickHadTrump(t));
  t.pastTricks[2] = 79;
  t.pastTricks[6] = Trump(4);  // not the oldest trick
  EXPECT_FALSE(VivarOldTrickHadTrump(t));
}

// The robot taker, seat 3, to play last on a trick of suit 1 (seats 0 to 2
// played 2, 5 and 14 of it), seat 0 and the taker holding these cards, seats
// 1 and 2 one card of suit 2 each.
void TakerLastOnSuit1(VivarGameRecord& game, const std::vector<uint8_t>& seat0, const std::vector<uint8_t>& taker) {
  game.phase = 6;
  game.taker = 3;
  game.leadSuit = 1;
  game.cardsLeft = 3;
  game.excuseDebtor = 255;
  SetTrick(game, {Card(1, 2), Card(1, 5), Card(1, 14), 79});
  SetHand(game, 0, seat0);
  SetHand(game, 1, {Card(2, 1)});
  SetHand(game, 2, {Card(2, 2)});
  SetHand(game, 3, taker);
}

TEST_F(RobotPlay, EachDecisionReadsTheHandsAsTheyStandThen) {
  // The robot taker plays last on suit 1, void in it, with the Petit and
  // trump 2: the Petit is ruff-safe while another seat holds more trumps.
  // The hands change between decisions (seat 0's trumps, an order other than
  // rising as the bidding leaves it), and each decision sees them as they are:
  // an out-of-order hand is read slot by slot.
  struct Case {
    std::vector<uint8_t> seat0, taker;
    int played;
  };
  const Case cases[] = {
      {{Trump(5), Trump(6), Trump(7)}, {Card(2, 3), Trump(1), Trump(2)}, Trump(1)},
      {{Trump(5)}, {Card(2, 3), Trump(1), Trump(2)}, Trump(2)},  // the taker holds the most trumps
      {{Trump(7), Trump(5), Trump(6)}, {Card(2, 3), Trump(1), Trump(2)}, Trump(1)},
      {{Trump(5)}, {Card(2, 3), Trump(1), Trump(2)}, Trump(2)},
      {{Trump(5), Trump(6), Trump(7)}, {Card(2, 3), Trump(2), Trump(1)}, Trump(2)},  // first trump by slot
      {{Trump(5), Trump(6), Trump(7)}, {Card(2, 3), Trump(1), Trump(2)}, Trump(1)},
  };
  for (const Case& c : cases) {
    TakerLastOnSuit1(game, c.seat0, c.taker);
    EXPECT_EQ(Play(3, 0), c.played) << &c - cases;
  }
}

uint32_t NextGameSeed() { return 777; }

TEST_F(RobotPlay, RuffedSuitsAreForgottenAtTheFirstDealOfANewGame) {
  // The robot taker plays last on suit 1, void in it, with the Petit and one
  // other trump, seat 0 holding more trumps: the Petit is ruff-safe unless
  // suit 1 was ruffed against the taker in this deal.
  auto takerLast = [&] {
    game.contract = 2;
    TakerLastOnSuit1(game, {Trump(5), Trump(6), Trump(7)}, {Card(2, 3), Trump(1), Trump(2)});
    t = VivarTable();
    t.now = 50.0;
    return Play(3, 0);
  };
  rules.ruffedSuits[1] = 1;  // ruffed in this deal: the Petit is kept back
  EXPECT_EQ(takerLast(), Trump(2));

  // The next game's first deal starts with a clean memory.
  vivar_SetDealSeedSource(rules, NextGameSeed);
  VivarRecordClear(&game);
  vivar_ShuffleAndDeal(rules);
  vivar_SetDealSeedSource(rules, nullptr);
  for (int s = 0; s < 7; ++s) EXPECT_EQ(rules.ruffedSuits[s], 0) << s;
  EXPECT_EQ(takerLast(), Trump(1));
}

}  // namespace
