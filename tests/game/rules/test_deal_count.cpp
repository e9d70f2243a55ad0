// The count of a deal with the worked figures, and the result text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/rules/card_rules.h"
#include "game/rules/deal_count.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

// A taker's pile with the given honours and as many low cards (ace to 10 of
// suits 1 and 2): each pair of an honour and a low card counts the honour.
void TakerPile(VivarGameRecord& game, std::vector<uint8_t> honours) {
  // The low cards are numbers 1 to 10, then 15 onwards, so ten honours bring in 1 to 10 and
  // thirteen bring in 1 to 10 and 15 to 17. The honours passed in must not be among them, or a
  // card would lie in the pile twice. The pile holds twice as many cards as there are honours.
  std::vector<uint8_t> pile = honours;
  for (size_t i = 0; i < honours.size(); ++i) pile.push_back(static_cast<uint8_t>(i < 10 ? 1 + i : 15 + (i - 10)));
  // The taker picks the pile, so game.taker must be set before this helper runs.
  int taker = game.taker;
  std::copy(pile.begin(), pile.end(), game.wonPiles[taker]);
  game.pileCounts[taker] = static_cast<uint8_t>(pile.size());
}

class DealCount : public RulesTest {
 protected:
  // Five defence tricks keep the chelem bonuses out of a test unless it sets the count to 0
  // itself. The table test below calls this again for each row, so that flags and scores of one
  // row do not reach the next.
  void SetUp() override {
    ResetGame();
    game.phase = 11;
    game.taker = 1;
    game.defenceTricks = 5;
    std::strcpy(game.seatNames[0], "Ace");
    std::strcpy(game.seatNames[1], "ROBOT0");
    std::strcpy(game.seatNames[2], "ROBOT1");
    std::strcpy(game.seatNames[3], "ROBOT2");
  }
  // The returned string ends at the first zero byte of the buffer.
  std::string Text() {
    char text[4096];
    VivarFormatResultText(rules, text, sizeof text);
    return text;
  }
};

TEST_F(DealCount, GardeMadeByFour) {
  game.contract = 2;
  // Two oudlers put the goal at 41, so the margin is 45 - 41 = 4. The deal is worth (4 + 25) * 2 =
  // 58 under contract 2; each of the three defenders loses 58 and the taker wins 3 * 58 = 174.
  TakerPile(game, {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, Q3, C2});  // 2 oudlers, 45 points
  VivarCountDeal(rules);
  EXPECT_EQ(game.takerPoints, 45u);
  EXPECT_EQ(game.takerOudlers, 2u);
  EXPECT_EQ(game.takerMargin, 4);
  EXPECT_EQ(game.dealPoints[1], 174);
  for (int s : {0, 2, 3}) EXPECT_EQ(game.dealPoints[s], -58);
  EXPECT_EQ(game.scores[1], 174);
  std::string text = Text();
  // The line break at the start of a searched text ties the match to the beginning of a line, and
  // a miss prints the whole text.
  EXPECT_NE(text.find("\nTR060 2 TR061 45 / 41."), std::string::npos) << text;
  EXPECT_NE(text.find("\nTR059 TR010 TR055 4.\n4 + 25 = 29\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTR071 29*2 = 58"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\n 58 * 3 = 174 TR074!\n"), std::string::npos) << text;
  // Seats by score, highest first.
  EXPECT_NE(text.find("\nTR018 2: ROBOT0\nTR056: 174 Pts\nTR057: 174 Pts\n\nTR018 1: Ace\nTR056: -58 Pts"),
            std::string::npos)
      << text;
}

TEST_F(DealCount, PetiteFailedBySix) {
  game.contract = 1;
  // Without an oudler the goal is 56, so the margin is 50 - 56 = -6. On a failed contract the 25
  // is subtracted: -6 - 25 = -31, which contract 1 leaves as it is. The taker loses 3 * 31 = 93.
  TakerPile(game, {K1, K2, K3, K4, Q1, Q2, Q3, Q4, C1, C2, C3, C4, Card(3, 11)});  // 0 oudlers, 50 points
  VivarCountDeal(rules);
  EXPECT_EQ(game.takerMargin, -6);
  EXPECT_EQ(game.dealPoints[1], -93);
  for (int s : {0, 2, 3}) EXPECT_EQ(game.dealPoints[s], 31);
  std::string text = Text();
  EXPECT_NE(text.find("\nTR060 0 TR149 50 / 56."), std::string::npos) << text;
  EXPECT_NE(text.find("\nTR059 TR009 TR058 6.\n-6 - 25 = -31\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTR070..."), std::string::npos) << text;
}

TEST_F(DealCount, AMarginOfZeroIsMadeButPaysThePoignee) {
  game.contract = 1;
  // Exactly the 41 points that two oudlers ask for. The 25 still counts for the taker, while the
  // 20 of the poignée declared by seat 2 goes against him: 25 - 20 = 5 from each defender, 15 in
  // all.
  TakerPile(game, {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, C2});  // 2 oudlers, 41 points
  game.declarationCount = 1;
  game.declarationSeats[0] = 2;
  game.poigneeDeclared[2] = 1;
  VivarCountDeal(rules);
  EXPECT_EQ(game.takerMargin, 0);
  EXPECT_EQ(game.dealPoints[1], 3 * (25 - 20));
  std::string text = Text();
  EXPECT_NE(text.find("\n20 pts TR075 1 TR076 TR077!\n 25 - 20 = 5"), std::string::npos) << text;
}

TEST_F(DealCount, DeclaredChelemMadeUnderGardeSans) {
  game.contract = 3;
  game.chelemDeclared = 1;
  // No trick for the defence is what marks the chelem, so the 5 from SetUp has to go.
  game.defenceTricks = 0;
  for (int c = 1; c <= 78; ++c) game.wonPiles[1][c - 1] = static_cast<uint8_t>(c);
  game.pileCounts[1] = 78;
  VivarCountDeal(rules);
  // The full deck is worth 91 and holds all three oudlers, whose goal is 36: 91 - 36 = 55. Then 55
  // + 25 = 80, plus 400 for the declared chelem is 480, times 4 for contract 3 is 1920 per
  // defender, and 5760 for the taker.
  EXPECT_EQ(game.takerPoints, 91u);
  EXPECT_EQ(game.takerMargin, 55);
  EXPECT_EQ(game.dealPoints[1], 5760);
  EXPECT_EQ(game.dealPoints[0], -1920);
  std::string text = Text();
  EXPECT_NE(text.find("\nTR062 TR063! 80 + 400 = 480"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTR072 480*4 = 1920"), std::string::npos) << text;
}

TEST_F(DealCount, ChelemBonusesAndPetitAuBout) {
  struct Row {
    int contract;
    bool declared;
    int defenceTricks;
    bool petitTaker, petitDefence;
    int takerTotal;  // 3v
  };
  // A Garde made by 4 (v before bonuses 29).
  const Row rows[] = {
      {2, false, 0, false, false, 3 * 2 * (29 + 200)},   // unannounced chelem
      {2, true, 0, false, false, 3 * 2 * (29 + 400)},    // announced and made
      {2, true, 3, false, false, 3 * 2 * (29 - 200)},    // announced and failed
      {2, false, 3, true, false, 3 * 2 * (29 + 10)},     // petit au bout for the taker
      {2, false, 3, false, true, 3 * 2 * (29 - 10)},     // ... for the defence
      {4, false, 0, false, false, 3 * 6 * (29 + 200)},   // a Garde contre chelem: the chien is no trick
  };
  // Bonuses join the 29 before the contract's factor is applied. The first row gives 3 * 2 * (29 +
  // 200) = 1374; adding the 200 after the factor would give 774.
  for (const Row& r : rows) {
    SetUp();
    game.contract = static_cast<uint8_t>(r.contract);
    game.chelemDeclared = r.declared;
    game.defenceTricks = static_cast<uint32_t>(r.defenceTricks);
    game.petitAuBoutTaker = r.petitTaker;
    game.petitAuBoutDefence = r.petitDefence;
    TakerPile(game, {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, Q3, C2});
    VivarCountDeal(rules);
    EXPECT_EQ(game.dealPoints[1], r.takerTotal) << r.contract << r.declared << r.defenceTricks;
    int sum = 0;
    for (int s = 0; s < 4; ++s) sum += game.dealPoints[s];
    // What the taker wins the defenders lose, so the four seats cancel out in each of these rows.
    EXPECT_EQ(sum, 0);
  }
}

TEST_F(DealCount, DefenceTakingEveryTrickGetsTwoHundredEach) {
  game.contract = 2;
  int taker = game.taker;
  // Cards 2 to 7 are six low cards worth 3 points together, with no oudler among them.
  for (int i = 0; i < 6; ++i) game.wonPiles[taker][i] = static_cast<uint8_t>(2 + i);
  game.pileCounts[taker] = 6;  // only the discard
  VivarCountDeal(rules);
  // The goal is 56, so v = 2 * (3 - 56 - 25) = -156. The taker gets 3 * -156 = -468 and each
  // defender 200 + 156 = 356, hence the sum 1068 - 468 = 600.
  int v = 2 * (3 - 56 - 25);
  EXPECT_EQ(game.dealPoints[1], 3 * v);
  for (int s : {0, 2, 3}) EXPECT_EQ(game.dealPoints[s], 200 - v);
  int sum = 0;
  for (int s = 0; s < 4; ++s) sum += game.dealPoints[s];
  EXPECT_EQ(sum, 600);  // the defenders' 200 are not taken from the taker
  EXPECT_NE(Text().find("\nTR078 TR077! +200 pts"), std::string::npos);
}

TEST_F(DealCount, AnExcuseStillOwedEndsInItsHoldersPile) {
  game.contract = 2;
  TakerPile(game, {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, Q3, C2});
  // The pile above has two oudlers; the third one expected below can only be the Excuse that the
  // count puts there. The debt is then cleared to 255, which stands for no seat.
  game.excuseDebtor = 1;  // the taker
  VivarCountDeal(rules);
  EXPECT_EQ(game.takerOudlers, 3u);
  EXPECT_EQ(game.excuseDebtor, 255);
}

TEST_F(DealCount, Heading) {
  char text[128];
  game.dealsToPlay = 4;
  game.dealsPlayed = 4;
  VivarFormatResultHeading(rules, text, sizeof text);
  EXPECT_STREQ(text, "TR027 4\n");
  // The deals played are still 4, yet the heading now shows 5, and a second line sets the highest
  // score, 321 of seat 2, against the target.
  game.endByScore = 1;
  game.targetScore = 500;
  game.scores[2] = 321;
  game.scores[0] = -50;
  VivarFormatResultHeading(rules, text, sizeof text);
  EXPECT_STREQ(text, "TR027 5\n321 / 500 pts");
}

class TrickStep : public RulesTest {};

TEST_F(TrickStep, ConfirmationsRunFromTheLeaderAndTheWinnerCollects) {
  VivarTable t;
  game.phase = 7;
  game.leader = 2;
  game.currentPlayer = 2;
  game.cardsLeft = 5;
  // The trick is indexed by seat, not by order of play: the 9, its highest card, lies at index 2
  // and seat 2 wins.
  SetTrick({Card(1, 2), Card(1, 3), Card(1, 9), Card(1, 4)});
  std::vector<int> order;
  for (int frame = 0; frame < 4; ++frame) {
    // Read the seat before the step, because the step moves currentPlayer on.
    int seat = static_cast<int>(game.currentPlayer);
    order.push_back(seat);
    t.now += 0.1;
    VivarCountTrickStep(rules, t, seat);
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 0, 1}));
  EXPECT_EQ(game.phase, 11u);
  EXPECT_EQ(game.currentPlayer, 2u);
  EXPECT_EQ(std::vector<uint8_t>(t.pastTricks + 8, t.pastTricks + 12),
            (std::vector<uint8_t>{Card(1, 2), Card(1, 3), Card(1, 9), Card(1, 4)}));
  // The trick waits for its delay (100/60 s), then goes.
  t.now += 1.0;
  // One second after the last confirmation is short of 100/60 = 1.67 s, so nothing moves; the next
  // call comes after two seconds and clears the trick, with 79 as the empty slot.
  VivarCountTrickStep(rules, t, 2);
  EXPECT_EQ(game.phase, 11u);
  t.now += 1.0;
  VivarCountTrickStep(rules, t, 2);
  EXPECT_EQ(game.phase, 6u);
  EXPECT_EQ(game.trick[0], 79);
  EXPECT_EQ(game.leadSuit, 0);
}

}  // namespace

// A short buffer holds the start of the whole text, cut at every length as
// snprintf cuts; extreme scores are written in full.
TEST_F(DealCount, ResultTextCutsAtAnyBufferSizeAndWritesExtremeScores) {
  game.contract = 2;
  TakerPile(game, {Trump(1), Trump(21), K1, K2, K3, K4, Q1, Q2, Q3, C2});
  VivarCountDeal(rules);
  // Set after the count, which adds the deal to the scores: seat 0's -58 on top of INT32_MIN would
  // overflow.
  game.scores[0] = INT32_MIN;
  game.scores[2] = INT32_MAX;
  std::string whole = Text();
  EXPECT_NE(whole.find("TR057: -2147483648 Pts\n"), std::string::npos) << whole;
  EXPECT_NE(whole.find("TR057: 2147483647 Pts\n"), std::string::npos) << whole;
  char text[4096];
  // Size 1 leaves room for the closing zero alone, and the last size fits the whole text with its
  // zero.
  for (size_t size = 1; size <= whole.size() + 1; ++size) {
    // The filler makes a write beyond the given size show up at text[size].
    std::memset(text, 'x', sizeof text);
    VivarFormatResultText(rules, text, size);
    ASSERT_EQ(std::string(text), whole.substr(0, size - 1)) << size;
    ASSERT_EQ(text[size], 'x') << "written past the buffer at size " << size;
  }
  // With size 0 not even the closing zero may be written.
  text[0] = 'x';
  VivarFormatResultText(rules, text, 0);
  EXPECT_EQ(text[0], 'x');
}
