// The local player's hand evaluation and the rating of a finished deal.
#include <gtest/gtest.h>

#include <cmath>

#include "game/rules/hand_rating.h"
#include "game_fixture.h"

namespace {

class Rating : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    t = VivarTable();
    g_LocalSeat = 0;
    g_VivarGame.contract = 2;
    std::strcpy(g_SeatNames[1], "xffffffff");
  }
  // The local taker: 2 oudlers (21 and the Excuse), 4 kings, a queen and a
  // knight with 16 low cards over hand and chien: 37 + 4 low pairs = 41 points.
  void LocalTaker() {
    g_VivarGame.taker = 0;
    SetHand(0, {Trump(21), kExcuse, Card(1, 14), Card(2, 14), Card(3, 14), Card(4, 14), Card(1, 13), Card(2, 12),
                Card(1, 1), Card(1, 2), Card(1, 3), Card(2, 1), Card(2, 2), Card(2, 3), Card(3, 1), Card(3, 2),
                Card(4, 1), Card(4, 2)});
    uint8_t chien[6] = {Card(1, 4), Card(2, 4), Card(3, 3), Card(3, 4), Card(4, 3), Card(4, 4)};
    std::memcpy(g_VivarGame.chien, chien, 6);
    SetHand(2, {Trump(2), Trump(3)});  // most trumps elsewhere
  }
  VivarTable t;
};

TEST_F(Rating, TakerEvaluation) {
  LocalTaker();
  VivarRobotEvaluateHand(g_VivarRules, t);
  EXPECT_EQ(t.evalDone, 1);
  EXPECT_FLOAT_EQ(t.evalPoints, 41.0f);
  EXPECT_FLOAT_EQ(t.evalRatio, 1.0f);
  EXPECT_EQ(t.evalHands[0][0], Trump(21));
  // The Petit in hand, most trumps and a long suit weigh in.
  SetUp();
  LocalTaker();
  g_VivarGame.hands[0][17] = Trump(1);  // the Petit for a low card
  SetHand(2, {});
  VivarRobotEvaluateHand(g_VivarRules, t);
  EXPECT_NEAR(t.evalRatio * t.evalPoints / 36.0f, 1.1f * 0.9f, 1e-4f);
}

TEST_F(Rating, TakerRatingScalesTheDealPoints) {
  LocalTaker();
  VivarRobotEvaluateHand(g_VivarRules, t);
  SetPile(0, {Trump(21), kExcuse, Card(1, 14), Card(2, 14), Card(3, 14), Card(4, 14), Card(1, 13), Card(2, 12),
              Card(1, 1), Card(1, 2), Card(1, 3), Card(2, 1), Card(2, 2), Card(2, 3), Card(3, 1), Card(3, 2)});
  g_VivarGame.dealPoints[0] = 174;
  VivarEvaluateDealEnd(g_VivarRules, t);
  // r = (37 / 41) x 1.0; the contract failed by 4 (37 < 41), so the deal's
  // points are divided by r.
  float r = 37.0f / 41.0f;
  EXPECT_EQ(g_ScoreGain, VivarFloatToInt(174 / r));
  EXPECT_FLOAT_EQ(g_RatioA, r);
  // A made contract multiplies them.
  g_ScoreGain = 0;
  g_RatioA = 1.0f;
  VivarRobotEvaluateHand(g_VivarRules, t);
  SetPile(0, {Trump(21), kExcuse, Card(1, 14), Card(2, 14), Card(3, 14), Card(4, 14), Card(1, 13), Card(2, 12),
              Card(2, 13), Card(1, 1), Card(1, 2), Card(1, 3), Card(2, 1), Card(2, 2), Card(2, 3), Card(3, 1),
              Card(3, 2), Card(4, 5)});
  VivarEvaluateDealEnd(g_VivarRules, t);
  r = 41.0f / 41.0f;
  EXPECT_EQ(g_ScoreGain, VivarFloatToInt(174 * r));
  EXPECT_FLOAT_EQ(g_RatioA, r);
  EXPECT_FLOAT_EQ(g_RatioD, 1.0f);
  EXPECT_EQ(t.evalDone, 0);
}

TEST_F(Rating, SoloGamesWeighATenth) {
  LocalTaker();
  VivarRobotEvaluateHand(g_VivarRules, t);
  SetPile(0, {Trump(21), kExcuse, Card(1, 14), Card(1, 1), Card(1, 2), Card(1, 3)});
  g_VivarGame.dealPoints[0] = 300;
  g_SoloGame = 1;
  float before = g_RatioA;
  VivarEvaluateDealEnd(g_VivarRules, t);
  float points = 15.0f;  // three honours with a low card each
  EXPECT_FLOAT_EQ(g_RatioA, before * (points / 41.0f) * 0.1f);
}

TEST_F(Rating, ReplaysRedealsAndRestoredGamesAreNotRated) {
  for (int which = 0; which < 3; ++which) {
    SetUp();
    LocalTaker();
    VivarRobotEvaluateHand(g_VivarRules, t);
    SetPile(0, {Trump(21), kExcuse, Card(1, 1), Card(1, 2)});
    g_VivarGame.dealPoints[0] = 500;
    g_ReplayRequested = which == 0;
    g_CardsRedealt = which == 1;
    g_RestoredGame = which == 2;
    VivarEvaluateDealEnd(g_VivarRules, t);
    EXPECT_EQ(g_ScoreGain, 0);
    EXPECT_FLOAT_EQ(g_RatioA, 1.0f);
  }
}

TEST_F(Rating, TheScoreGainNeverGoesBelowZero) {
  LocalTaker();
  VivarRobotEvaluateHand(g_VivarRules, t);
  SetPile(0, {Card(1, 1), Card(1, 2), Card(1, 3), Card(1, 4), Card(1, 5), Card(1, 6)});
  g_VivarGame.dealPoints[0] = -468;
  VivarEvaluateDealEnd(g_VivarRules, t);
  EXPECT_EQ(g_ScoreGain, 0);
}

TEST_F(Rating, DefenderEvaluationAndRating) {
  g_VivarGame.taker = 1;
  SetHand(0, {Card(1, 14), Card(2, 13), Card(3, 2), Card(3, 3)});
  SetHand(1, {Trump(21), Card(4, 14), Card(4, 1), Card(4, 2)});
  VivarRobotEvaluateHand(g_VivarRules, t);
  EXPECT_FLOAT_EQ(t.evalPoints, 9.0f);  // king 5 + queen 4, each with a low card
  EXPECT_GT(t.evalRatio, 0.0f);
  // The king ended in the partner's pile: it counts for the local defender.
  SetPile(0, {Card(2, 13), Card(3, 2)});
  SetPile(2, {Card(1, 14), Card(3, 3)});
  SetPile(1, {Trump(21), Card(4, 1)});
  g_VivarGame.dealPoints[0] = 58;
  float ratio = t.evalRatio;
  VivarEvaluateDealEnd(g_VivarRules, t);
  float r = (9.0f / 9.0f) * (1.0f / ratio);
  EXPECT_FLOAT_EQ(g_RatioD, r);
  EXPECT_EQ(g_ScoreGain, static_cast<int>(58 * r));
}

TEST_F(Rating, AHandWorthNothingLeavesTheRatingAlone) {
  g_VivarGame.taker = 1;
  SetHand(0, {Card(3, 2), Card(3, 3)});  // a defender without honours
  SetHand(1, {Trump(21), Card(4, 14)});
  VivarRobotEvaluateHand(g_VivarRules, t);
  EXPECT_EQ(t.evalPoints, 0.0f);
  g_VivarGame.dealPoints[0] = 58;
  VivarEvaluateDealEnd(g_VivarRules, t);
  EXPECT_EQ(g_ScoreGain, 0);
  EXPECT_TRUE(std::isfinite(g_RatioD));
  EXPECT_FLOAT_EQ(g_RatioD, 1.0f);
}

TEST(FloatToInt, TruncatesAndFloorsNegatives) {
  EXPECT_EQ(VivarFloatToInt(2.9f), 2);
  EXPECT_EQ(VivarFloatToInt(0.0f), 0);
  EXPECT_EQ(VivarFloatToInt(-2.5f), -3);
  EXPECT_EQ(VivarFloatToInt(77.99f), 77);
}

}  // namespace
