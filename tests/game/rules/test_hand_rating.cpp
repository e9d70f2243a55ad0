// The local player's hand evaluation and the rating of a finished deal.
#include <gtest/gtest.h>

#include <cmath>

#include "game/rules/hand_rating.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

class Rating : public RulesTest {
 protected:
  void SetUp() override {
    ResetGame();
    t = VivarTable();
    rules.localSeat = 0;
    game.contract = 2;
    std::strcpy(rules.seatNames[1], "xffffffff");
  }
  // The local taker: 2 oudlers (21 and the Excuse), 4 kings, a queen and a
  // knight with 16 low cards over hand and chien: 37 + 4 low pairs = 41 points.
  void LocalTaker() {
    game.taker = 0;
    SetHand(0, {Trump(21), kExcuse, Card(1, 14), Card(2, 14), Card(3, 14), Card(4, 14), Card(1, 13), Card(2, 12),
                Card(1, 1), Card(1, 2), Card(1, 3), Card(2, 1), Card(2, 2), Card(2, 3), Card(3, 1), Card(3, 2),
                Card(4, 1), Card(4, 2)});
    uint8_t chien[6] = {Card(1, 4), Card(2, 4), Card(3, 3), Card(3, 4), Card(4, 3), Card(4, 4)};
    std::memcpy(game.chien, chien, 6);
    SetHand(2, {Trump(2), Trump(3)});  // most trumps elsewhere
  }
  VivarTable t;
};

TEST_F(Rating, TakerEvaluation) {
  LocalTaker();
  VivarRobotEvaluateHand(rules, t);
  EXPECT_EQ(t.evalDone, 1);
  EXPECT_FLOAT_EQ(t.evalPoints, 41.0f);
  EXPECT_FLOAT_EQ(t.evalRatio, 1.0f);
  EXPECT_EQ(t.evalHands[0][0], Trump(21));
  // The Petit in hand, most trumps and a long suit weigh in.
  SetUp();
  LocalTaker();
  game.hands[0][17] = Trump(1);  // the Petit for a low card
  SetHand(2, {});
  VivarRobotEvaluateHand(rules, t);
  EXPECT_NEAR(t.evalRatio * t.evalPoints / 36.0f, 1.1f * 0.9f, 1e-4f);
}

TEST_F(Rating, TakerRatingScalesTheDealPoints) {
  LocalTaker();
  VivarRobotEvaluateHand(rules, t);
  SetPile(0, {Trump(21), kExcuse, Card(1, 14), Card(2, 14), Card(3, 14), Card(4, 14), Card(1, 13), Card(2, 12),
              Card(1, 1), Card(1, 2), Card(1, 3), Card(2, 1), Card(2, 2), Card(2, 3), Card(3, 1), Card(3, 2)});
  game.dealPoints[0] = 174;
  VivarEvaluateDealEnd(rules, t);
  // r = (37 / 41) x 1.0; the contract failed by 4 (37 < 41), so the deal's
  // points are divided by r.
  float r = 37.0f / 41.0f;
  EXPECT_EQ(rules.scoreGain, VivarFloatToInt(174 / r));
  EXPECT_FLOAT_EQ(rules.ratioA, r);
  // A made contract multiplies them.
  rules.scoreGain = 0;
  rules.ratioA = 1.0f;
  VivarRobotEvaluateHand(rules, t);
  SetPile(0, {Trump(21), kExcuse, Card(1, 14), Card(2, 14), Card(3, 14), Card(4, 14), Card(1, 13), Card(2, 12),
              Card(2, 13), Card(1, 1), Card(1, 2), Card(1, 3), Card(2, 1), Card(2, 2), Card(2, 3), Card(3, 1),
              Card(3, 2), Card(4, 5)});
  VivarEvaluateDealEnd(rules, t);
  r = 41.0f / 41.0f;
  EXPECT_EQ(rules.scoreGain, VivarFloatToInt(174 * r));
  EXPECT_FLOAT_EQ(rules.ratioA, r);
  EXPECT_FLOAT_EQ(rules.ratioD, 1.0f);
  EXPECT_EQ(t.evalDone, 0);
}

TEST_F(Rating, SoloGamesWeighATenth) {
  LocalTaker();
  VivarRobotEvaluateHand(rules, t);
  SetPile(0, {Trump(21), kExcuse, Card(1, 14), Card(1, 1), Card(1, 2), Card(1, 3)});
  game.dealPoints[0] = 300;
  rules.soloGame = 1;
  float before = rules.ratioA;
  VivarEvaluateDealEnd(rules, t);
  float points = 15.0f;  // three honours with a low card each
  EXPECT_FLOAT_EQ(rules.ratioA, before * (points / 41.0f) * 0.1f);
}

TEST_F(Rating, ReplaysRedealsAndRestoredGamesAreNotRated) {
  for (int which = 0; which < 3; ++which) {
    SetUp();
    LocalTaker();
    VivarRobotEvaluateHand(rules, t);
    SetPile(0, {Trump(21), kExcuse, Card(1, 1), Card(1, 2)});
    game.dealPoints[0] = 500;
    rules.replayRequested = which == 0;
    rules.cardsRedealt = which == 1;
    rules.restoredGame = which == 2;
    VivarEvaluateDealEnd(rules, t);
    EXPECT_EQ(rules.scoreGain, 0);
    EXPECT_FLOAT_EQ(rules.ratioA, 1.0f);
  }
}

TEST_F(Rating, TheScoreGainNeverGoesBelowZero) {
  LocalTaker();
  VivarRobotEvaluateHand(rules, t);
  SetPile(0, {Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  game.dealPoints[0] = -468;
  VivarEvaluateDealEnd(rules, t);
  EXPECT_EQ(rules.scoreGain, 0);
}

TEST_F(Rating, DefenderEvaluationAndRating) {
  game.taker = 1;
  SetHand(0, {Card(1, 14), Card(2, 13), Card(3, 2), Card(3, 3)});
  SetHand(1, {Trump(21), Card(4, 14), Card(4, 1), Card(4, 2)});
  VivarRobotEvaluateHand(rules, t);
  EXPECT_FLOAT_EQ(t.evalPoints, 9.0f);  // king 5 + queen 4, each with a low card
  EXPECT_GT(t.evalRatio, 0.0f);
  // The king ended in the partner's pile: it counts for the local defender.
  SetPile(0, {Card(2, 13), Card(3, 2)});
  SetPile(2, {Card(1, 14), Card(3, 3)});
  SetPile(1, {Trump(21), Card(4, 1)});
  game.dealPoints[0] = 58;
  float ratio = t.evalRatio;
  VivarEvaluateDealEnd(rules, t);
  float r = (9.0f / 9.0f) * (1.0f / ratio);
  EXPECT_FLOAT_EQ(rules.ratioD, r);
  EXPECT_EQ(rules.scoreGain, static_cast<int>(58 * r));
}

TEST_F(Rating, AHandWorthNothingLeavesTheRatingAlone) {
  game.taker = 1;
  SetHand(0, {Card(3, 2), Card(3, 3)});  // a defender without honours
  SetHand(1, {Trump(21), Card(4, 14)});
  VivarRobotEvaluateHand(rules, t);
  EXPECT_EQ(t.evalPoints, 0.0f);
  game.dealPoints[0] = 58;
  VivarEvaluateDealEnd(rules, t);
  EXPECT_EQ(rules.scoreGain, 0);
  EXPECT_TRUE(std::isfinite(rules.ratioD));
  EXPECT_FLOAT_EQ(rules.ratioD, 1.0f);
}

TEST(FloatToInt, TruncatesAndFloorsNegatives) {
  EXPECT_EQ(VivarFloatToInt(2.9f), 2);
  EXPECT_EQ(VivarFloatToInt(0.0f), 0);
  EXPECT_EQ(VivarFloatToInt(-2.5f), -3);
  EXPECT_EQ(VivarFloatToInt(77.99f), 77);
}

}  // namespace
