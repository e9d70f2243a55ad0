// Adding cards to a won pile: the Excuse exchange, the Petit au bout, and
// cards put aside before the first trick.
#include <gtest/gtest.h>

#include "game/rules/card_rules.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

class WonPile : public RulesTest {
 protected:
  void SetUp() override {
    ResetGame();
    game.phase = 6;
    game.contract = 2;
    game.taker = 0;
    game.cardsLeft = 9;
    SetPile(0, {Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6), Card(1, 7)});
  }
  void Add(std::initializer_list<uint8_t> cards, int winner) {
    uint8_t buffer[8];
    int n = 0;
    for (uint8_t c : cards) buffer[n++] = c;
    VivarAddToWonPile(rules, buffer, n, winner);
  }
};

TEST_F(WonPile, DefenceTricksCountOnlyTricksOfTheDefence) {
  Add({Card(2, 1), Card(2, 2), Card(2, 3), Card(2, 4)}, 0);
  EXPECT_EQ(game.defenceTricks, 0u);
  Add({Card(3, 1), Card(3, 2), Card(3, 3), Card(3, 4)}, 2);
  EXPECT_EQ(game.defenceTricks, 1u);
  EXPECT_EQ(game.pileCounts[2], 4);
}

TEST_F(WonPile, TheExcuseGoesBackForALowCardOnly) {
  // The defender at seat 1 holds the Excuse; its pile starts with a jack, then
  // a low card. The Excuse must take the low card's place, not the jack's.
  game.excuseHolder[1] = 1;
  SetPile(1, {Card(3, 11), Trump(6), Card(3, 2)});
  Add({Card(2, 5), kExcuse, Card(2, 9), Card(2, 6)}, 0);
  EXPECT_EQ(game.wonPiles[0][7], 1);  // the substitute low card for the taker
  EXPECT_EQ(game.pileCounts[0], 10);
  EXPECT_EQ(game.wonPiles[1][0], Card(3, 11));  // the jack stays
  EXPECT_EQ(game.wonPiles[1][2], kExcuse);
  EXPECT_EQ(game.excuseDebtor, 255);
}

TEST_F(WonPile, AHolderWithoutALowCardOwesOneUntilItWinsOne) {
  game.excuseHolder[1] = 1;
  SetPile(1, {Card(3, 11), Trump(6)});
  Add({Card(2, 5), kExcuse, Card(2, 9), Card(2, 6)}, 0);
  EXPECT_EQ(game.excuseDebtor, 1);
  // A trick of honours and a jack pays nothing; the first low card pays.
  Add({Card(4, 11), Card(4, 12), Trump(8), Card(4, 13)}, 1);
  EXPECT_EQ(game.excuseDebtor, 1);
  Add({Card(4, 9), Card(4, 1), Trump(9), Card(4, 14)}, 1);
  EXPECT_EQ(game.excuseDebtor, 255);
  EXPECT_EQ(game.wonPiles[1][6], kExcuse);
  EXPECT_EQ(game.wonPiles[1][7], Card(4, 1));
}

TEST_F(WonPile, TheHoldersOwnTrickKeepsTheExcuse) {
  game.excuseHolder[2] = 1;
  game.chelemDeclared = 1;
  Add({kExcuse, Card(2, 5), Card(2, 9), Card(2, 6)}, 2);
  EXPECT_EQ(game.wonPiles[2][0], kExcuse);
}

TEST_F(WonPile, PetitAuBoutOnlyInTheLastTrick) {
  Add({Trump(1), Trump(2), Trump(3), Trump(4)}, 0);
  EXPECT_EQ(game.petitAuBoutTaker, 0u);
  game.cardsLeft = 0;
  Add({Trump(1), Trump(2), Trump(3), Trump(4)}, 0);
  EXPECT_EQ(game.petitAuBoutTaker, 1u);
  Add({Trump(1), Trump(2), Trump(3), Trump(4)}, 3);
  EXPECT_EQ(game.petitAuBoutDefence, 1u);
}

TEST_F(WonPile, TheExcuseInTheLastTrickStaysInTheDeal) {
  // A defender's Excuse in the last trick won by the taker: the taker gets a
  // low card and an empty entry, the Excuse stays with the defence.
  game.cardsLeft = 0;
  game.excuseHolder[3] = 1;
  SetPile(3, {Card(4, 2), Card(4, 3)});
  Add({Card(2, 14), Card(2, 5), Card(2, 9), kExcuse}, 0);
  EXPECT_EQ(game.pileCounts[0], 11);
  EXPECT_EQ(game.wonPiles[0][9], 1);
  EXPECT_EQ(game.wonPiles[0][10], 0);
  EXPECT_EQ(game.wonPiles[3][0], kExcuse);

  // The taker's Excuse in the last trick won by the defence goes to the defence.
  SetUp();
  game.cardsLeft = 0;
  game.excuseHolder[0] = 1;
  Add({kExcuse, Card(2, 5), Card(2, 9), Card(2, 14)}, 3);
  EXPECT_EQ(game.wonPiles[3][0], kExcuse);
  EXPECT_EQ(game.excuseHolder[0], 0);
  EXPECT_EQ(game.pileCounts[0], 6);
}

TEST_F(WonPile, CardsPutAsideBeforeThePlayAreNoTrick) {
  // A Garde contre's chien goes to the defence before the first card: it is
  // not a trick of the defence (an unannounced chelem stays possible), its
  // Petit is not au bout and its Excuse is stored as it is.
  game.phase = 0;
  game.contract = 4;
  game.cardsLeft = 0;
  std::memset(game.pileCounts, 0, 4);
  Add({Trump(1), kExcuse, Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4)}, 1);
  EXPECT_EQ(game.defenceTricks, 0u);
  EXPECT_EQ(game.petitAuBoutDefence, 0u);
  EXPECT_EQ(game.pileCounts[1], 6);
  EXPECT_EQ(game.wonPiles[1][0], Trump(1));
  EXPECT_EQ(game.wonPiles[1][1], kExcuse);
}

TEST_F(WonPile, APileNeverGrowsPastItsEntries) {
  game.pileCounts[2] = 77;
  Add({Card(2, 1), Card(2, 2), Card(2, 3), Card(2, 4)}, 2);
  EXPECT_EQ(game.pileCounts[2], 78);
  EXPECT_EQ(game.wonPiles[2][77], Card(2, 1));
  EXPECT_EQ(game.pileCounts[3], 0);  // nothing spilt into the next pile
}

}  // namespace
