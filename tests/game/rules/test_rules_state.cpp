// The rules' state of a game: its reset, and a card taken out of a hand.
// Each case runs on instances of its own: this binary links the rules and
// the core only, so no rule can reach the program's instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/rules/deal_phases.h"
#include "game/rules/game_setup.h"
#include "game/rules/robot_play.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

bool AllZero(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

int g_SeedsDrawn = 0;
uint32_t CountedSeed() { return static_cast<uint32_t>(++g_SeedsDrawn); }

TEST(RulesState, ResetPutsEveryPartBack) {
  VivarRules rules;
  // Everything a game leaves behind.
  std::memset(&rules.game, 0x5a, sizeof rules.game);
  rules.localSeat = 2;
  std::strcpy(rules.seatNames[1], "xffffffff");
  rules.soloGame = rules.robotsInGame = rules.gameSynced = rules.netGameOver = 1;
  rules.restoredGame = rules.replayRequested = 1;
  std::memset(rules.cardSelection, 1, sizeof rules.cardSelection);
  rules.scoreGain = 40;
  rules.ratioA = 2.5f;
  rules.ratioD = 0.5f;
  rules.cardPlayed = rules.cardsRedealt = rules.sendPending = 1;
  std::memset(rules.seatHasPlayed, 1, sizeof rules.seatHasPlayed);
  std::memset(rules.ruffedSuits, 1, sizeof rules.ruffedSuits);
  g_SeedsDrawn = 0;
  vivar_SetDealSeedSource(rules, CountedSeed);
  vivar_SetDealAhead(rules, 8);
  vivar_ShuffleAndDeal(rules);
  ASSERT_EQ(g_SeedsDrawn, 8);  // eight deals shuffled ahead
  ASSERT_GT(vivar_DealsDealt(rules), 0u);

  vivar_ResetRules(rules);

  const VivarGameRecord empty = VivarEmptyRecord();
  EXPECT_EQ(std::memcmp(&rules.game, &empty, sizeof empty), 0);
  EXPECT_EQ(rules.game.endMarker, VivarEndMarker);
  EXPECT_EQ(rules.localSeat, 0);
  EXPECT_TRUE(AllZero(rules.seatNames, sizeof rules.seatNames));
  EXPECT_EQ(rules.soloGame + rules.robotsInGame + rules.gameSynced + rules.netGameOver, 0);
  EXPECT_EQ(rules.restoredGame + rules.replayRequested, 0u);
  EXPECT_TRUE(AllZero(rules.cardSelection, sizeof rules.cardSelection));
  EXPECT_EQ(rules.scoreGain, 0);
  EXPECT_EQ(rules.ratioA, 1.0f);
  EXPECT_EQ(rules.ratioD, 1.0f);
  EXPECT_EQ(rules.cardPlayed + rules.cardsRedealt + rules.sendPending, 0);
  EXPECT_TRUE(AllZero(rules.seatHasPlayed, sizeof rules.seatHasPlayed));
  EXPECT_TRUE(AllZero(rules.ruffedSuits, sizeof rules.ruffedSuits));
  EXPECT_EQ(vivar_DealsDealt(rules), 0u);
  // No copy of the last deal is left for "Rejouer".
  VivarSortHands(rules);
  EXPECT_TRUE(AllZero(rules.game.hands, sizeof rules.game.hands));
  EXPECT_TRUE(AllZero(rules.game.chien, sizeof rules.game.chien));
  // The seed source is gone: the calendar time seeds.
  vivar_SeedDealRandom(rules);
  EXPECT_EQ(g_SeedsDrawn, 8);
  // Deals one at a time again.
  vivar_SetDealSeedSource(rules, CountedSeed);
  vivar_ShuffleAndDeal(rules);
  EXPECT_EQ(g_SeedsDrawn, 9);
}

uint32_t SeedOne() { return 1; }
uint32_t SeedTwo() { return 2; }

TEST(RulesState, TwoGamesKeepTheirOwnState) {
  // Two games dealt and played side by side, each on its own instance: what
  // one deals, plays and remembers leaves the other as it was.
  VivarRules a, b;
  StartGame(a);
  StartGame(b);
  vivar_SetDealSeedSource(a, SeedOne);
  vivar_SetDealSeedSource(b, SeedTwo);
  vivar_ShuffleAndDeal(a);
  vivar_ShuffleAndDeal(b);
  const VivarGameRecord dealtA = a.game, dealtB = b.game;
  ASSERT_NE(std::memcmp(dealtA.hands, dealtB.hands, sizeof dealtA.hands), 0);

  // A robot leads in game a.
  a.soloGame = 1;
  a.game.phase = VivarPhasePlay;
  a.game.taker = 1;
  a.game.contract = 1;
  VivarTable table;
  table.now = 10.0;
  VivarRobotPlayTurn(a, table);
  EXPECT_NE(a.game.trick[0], VivarTrickEmpty);
  EXPECT_EQ(a.seatHasPlayed[0], 1);
  EXPECT_EQ(a.sendPending, 1);
  EXPECT_TRUE(a.robots.hands.valid);

  EXPECT_EQ(std::memcmp(&b.game, &dealtB, sizeof dealtB), 0);
  EXPECT_EQ(b.seatHasPlayed[0], 0);
  EXPECT_EQ(b.sendPending, 0);
  EXPECT_FALSE(b.robots.hands.valid);
  EXPECT_EQ(vivar_DealsDealt(a), 1u);
  EXPECT_EQ(vivar_DealsDealt(b), 1u);
  // "Rejouer" in game b gives b's own deal back.
  VivarSortHands(b);
  EXPECT_EQ(std::memcmp(b.game.hands, dealtB.hands, sizeof dealtB.hands), 0);
}

}  // namespace

namespace {
// A card taken out of a hand: in the play the slot is closed up (an empty
// slot last), then the cards held stand sorted in the first slots; outside
// the play, or for a slot out of range, only the count and the sort.
uint8_t RemoveAsTheRulesSay(uint8_t* hand, int slot, bool inPlay) {
  if (inPlay && slot >= 0 && slot < 18) {
    std::memmove(hand + slot, hand + slot + 1, 17 - slot);
    hand[17] = 0;
  }
  int n = 0;
  for (int i = 0; i < 18; ++i) n += hand[i] != 0;
  std::sort(hand, hand + n);
  return static_cast<uint8_t>(n);
}
}  // namespace

TEST(RulesState, RemoveCardFromHandClosesTheSlotAndKeepsTheCardsSorted) {
  VivarRules rules;
  uint32_t x = 99;
  auto next = [&x](uint32_t n) { return ((x = x * 1103515245u + 12345u) >> 16 & 0x7FFF) % n; };
  for (int round = 0; round < 3000; ++round) {
    uint8_t hand[18] = {};
    int cards = static_cast<int>(next(19));
    for (int i = 0; i < cards; ++i) hand[i] = static_cast<uint8_t>(1 + next(78));
    if (round % 2) std::sort(hand, hand + cards);        // as the play keeps it
    if (round % 7 == 0) hand[next(18)] = 0;               // an empty slot inside
    if (round % 11 == 0) hand[next(18)] = static_cast<uint8_t>(128 + next(128));
    const int slot = static_cast<int>(next(22)) - 2;      // a few out of range
    const bool inPlay = round % 5 != 0;
    uint8_t want[18];
    std::memcpy(want, hand, 18);
    const uint8_t wantLeft = RemoveAsTheRulesSay(want, slot, inPlay);
    const int seat = round & 3;
    rules.game.phase = inPlay ? VivarPhasePlay : VivarPhasePlay + 1;
    std::memcpy(rules.game.hands[seat], hand, 18);
    ASSERT_EQ(VivarRemoveCardFromHand(rules, slot, seat), wantLeft) << round;
    ASSERT_EQ(std::memcmp(rules.game.hands[seat], want, 18), 0) << round;
  }
  EXPECT_EQ(VivarRemoveCardFromHand(rules, 0, 4), 0);  // no such seat
}
